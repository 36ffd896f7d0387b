#include "Machines.h"

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "GameRandom.h"
#include "PaySchedule.h"
#include "Schedules.h"
#include "SymbolTables.h"
#include "zLogWindow.h"
#include "zRandom.h"

namespace {

using Order = PaySchedule::Order;

// Schedules are read once, on first use.
#define SCHEDULE(fn, text, table, order)                                                           \
    const PaySchedule& fn() {                                                                      \
        static const PaySchedule s(text, table, order);                                            \
        return s;                                                                                  \
    }

SCHEDULE(skye2, schedules::kSKYE2CM, symbols::kSKYE, PaySchedule::InOrder)
SCHEDULE(skye3, schedules::kSKYE3CM, symbols::kSKYE, PaySchedule::InOrder)
SCHEDULE(jmbk2, schedules::kJMBK2CM, symbols::kJMBK, PaySchedule::InOrder)
SCHEDULE(jmbk3, schedules::kJMBK3CM, symbols::kJMBK, PaySchedule::InOrder)
SCHEDULE(whrl, schedules::kWHRL3CM, symbols::kWHRL, PaySchedule::InOrder)
SCHEDULE(dbo3, schedules::kDBO3CM, symbols::kDBO, PaySchedule::AnyOrder)
SCHEDULE(dbo5, schedules::kDBO5CM, symbols::kDBO, PaySchedule::AnyOrder)
SCHEDULE(plum3, schedules::kLPLM3CM, symbols::kPLUM, PaySchedule::AnyOrder)
SCHEDULE(plum5, schedules::kLPLM5CM, symbols::kPLUM, PaySchedule::AnyOrder)
SCHEDULE(slp5, schedules::kSLP5CM, symbols::kPLUM, PaySchedule::AnyOrder)
SCHEDULE(opnq, schedules::kOPNQ3CM, symbols::kOPNQ, PaySchedule::AnyOrder)
SCHEDULE(spc3, schedules::kSPC3CM, symbols::kSPC, PaySchedule::InOrder)
SCHEDULE(emb72, schedules::kEMB72BP, symbols::kEMB, PaySchedule::AnyOrder)
SCHEDULE(pb5, schedules::kPB5CM, symbols::kPB, PaySchedule::AnyOrder)
SCHEDULE(qt1, schedules::kQT1CM, symbols::kQT, PaySchedule::InOrder)
SCHEDULE(wqud, schedules::kWQUD3CM, symbols::kWQUD, PaySchedule::AnyOrder)
SCHEDULE(scpd, schedules::kSCPD3CM, symbols::kSCPD, PaySchedule::InOrder)
SCHEDULE(foxh, schedules::kFOXH2CM, symbols::kFOXH, PaySchedule::InOrder)
SCHEDULE(wopl3, schedules::kWOPL3CM, symbols::kWOPL, PaySchedule::AnyOrder)
SCHEDULE(pufr2, schedules::kPUFR2CM, symbols::kPUFR, PaySchedule::AnyOrder)
SCHEDULE(pufr3, schedules::kPUFR3CM, symbols::kPUFR, PaySchedule::AnyOrder)
SCHEDULE(pufr5, schedules::kPUFR5CM, symbols::kPUFR, PaySchedule::AnyOrder)
SCHEDULE(tafr, schedules::kTAFR3CM, symbols::kTAFR, PaySchedule::AnyOrder)
SCHEDULE(bmhp, schedules::kBMHP3CM, symbols::kBMHP, PaySchedule::AnyOrder)
SCHEDULE(ltl, schedules::kLTL3CM, symbols::kLTL, PaySchedule::AnyOrder)
SCHEDULE(tmbl2, schedules::kTMBL2CM, symbols::kTMBL, PaySchedule::AnyOrder)
SCHEDULE(tmbl3, schedules::kTMBL3CM, symbols::kTMBL, PaySchedule::AnyOrder)
SCHEDULE(copl2, schedules::kCOPL2CM, symbols::kCOPL, PaySchedule::AnyOrder)
SCHEDULE(lnrw2, schedules::kLNRW2CM, symbols::kLNRW, PaySchedule::AnyOrder)
SCHEDULE(lnrw3, schedules::kLNRW3CM, symbols::kLNRW, PaySchedule::AnyOrder)
SCHEDULE(spc3Line, schedules::kSPC3LnLine, symbols::kSPC3Ln, PaySchedule::InOrder)
SCHEDULE(copl5Line, schedules::kCOPL5LnLine, symbols::kCOPL, PaySchedule::AnyOrder)
SCHEDULE(copl9Line, schedules::kCOPLLine, symbols::kCOPL, PaySchedule::AnyOrder)
SCHEDULE(pb5Line, schedules::kPB5LnLine, symbols::kPB, PaySchedule::AnyOrder)
SCHEDULE(ccopLine, schedules::kCCOP3LnLine, symbols::kCCOP, PaySchedule::AnyOrder)
SCHEDULE(bnztLine, schedules::kBNZT3LnLine, symbols::kBNZT, PaySchedule::AnyOrder)
SCHEDULE(wwopLine, schedules::kWWOP3LnLine, symbols::kWWOP, PaySchedule::AnyOrder)

#undef SCHEDULE

// A line's own schedule on its three symbols (the line schedules pay alike on every line).
std::int32_t lineSchedulePay(const PaySchedule& schedule, zReelSymbol* stops[3]) {
    int s[3] = {stops[0]->symbol, stops[1]->symbol, stops[2]->symbol};
    return schedule.pay(s, 1);
}

bool symbolIsOne(const zReelSymbol* stop) {
    return stop && stop->symbol == 1;
}

// Over stops move up onto their bar, under stops down onto theirs.
std::uint8_t overUnderNudge(const zReelSymbol* stop, bool over, bool under) {
    if (!stop || !stop->name)
        return 0;
    if (over && stop->name[0] == 'O')
        return 0x0F;
    if (under && stop->name[0] == 'U')
        return 0xF0;
    return 0;
}

// Picture number of an over or under token ("O1" 5 ... "U3" 10), else -1.
int overUnderImage(const zReelSymbol* stop) {
    static const char* const kTokens[] = {"O1", "O2", "O3", "U1", "U2", "U3"};
    if (!stop || !stop->name)
        return -1;
    for (int i = 0; i < 6; ++i)
        if (std::strncmp(stop->name, kTokens[i], 2) == 0)
            return 5 + i;
    return -1;
}

} // namespace

// ---- constructors ----

SKYE2CM::SKYE2CM(zSlotMainWnd* w) : zMachineModule(w, 1) {
    remarkOverUnder(true);
}
SKYE3CM::SKYE3CM(zSlotMainWnd* w) : zMachineModule(w, 2) {
    remarkOverUnder(true);
}
JMBK2CM::JMBK2CM(zSlotMainWnd* w) : zMachineModule(w, 3) {}
JMBK3CM::JMBK3CM(zSlotMainWnd* w) : zMachineModule(w, 4) {}
WHRL2CM::WHRL2CM(zSlotMainWnd* w) : zMachineModule(w, 5) {}
WHRL3CM::WHRL3CM(zSlotMainWnd* w) : zMachineModule(w, 6) {}
DBO5CM::DBO5CM(zSlotMainWnd* w) : zMachineModule(w, 7) {}
SPC3Ln::SPC3Ln(zSlotMainWnd* w) : zMachineModule(w, 8) {
    keepSymbolOrder = 1;
}
EMB73BP::EMB73BP(zSlotMainWnd* w) : zMachineModule(w, 9) {}
COPL5Ln::COPL5Ln(zSlotMainWnd* w) : zMachineModule(w, 10) {
    wildSubstitutesShown = 1;
}
LPLM3CM::LPLM3CM(zSlotMainWnd* w) : zMachineModule(w, 11) {
    wildAsOwnSymbol = 1;
}
OPNQ3CM::OPNQ3CM(zSlotMainWnd* w) : zMachineModule(w, 12) {
    wildAsOwnSymbol = 1;
}
SPC3CM::SPC3CM(zSlotMainWnd* w) : zMachineModule(w, 13) {}
SPC3BP::SPC3BP(zSlotMainWnd* w) : zMachineModule(w, 14) {}
DBO3CM::DBO3CM(zSlotMainWnd* w) : zMachineModule(w, 15) {
    wildSubstitutesShown = 1;
}
EMB72BP::EMB72BP(zSlotMainWnd* w) : zMachineModule(w, 16) {}
LPLM5CM::LPLM5CM(zSlotMainWnd* w) : zMachineModule(w, 17) {
    wildAsOwnSymbol = 1;
}
PB5CM::PB5CM(zSlotMainWnd* w) : zMachineModule(w, 18) {}
PB5Ln::PB5Ln(zSlotMainWnd* w) : zMachineModule(w, 19) {
    wildSubstitutesShown = 1;
}
QT1CM::QT1CM(zSlotMainWnd* w) : zMachineModule(w, 20) {
    wildAsOwnSymbol = 1;
}
WQUD3CM::WQUD3CM(zSlotMainWnd* w) : zMachineModule(w, 21) {}
SCPD3CM::SCPD3CM(zSlotMainWnd* w) : zMachineModule(w, 22) {}
FOXH2CM::FOXH2CM(zSlotMainWnd* w) : zMachineModule(w, 23) {}
WOPL3CM::WOPL3CM(zSlotMainWnd* w) : zMachineModule(w, 24) {}
PUFR2CM::PUFR2CM(zSlotMainWnd* w) : zMachineModule(w, 25) {}
PUFR3CM::PUFR3CM(zSlotMainWnd* w) : zMachineModule(w, 26) {}
PUFR5CM::PUFR5CM(zSlotMainWnd* w) : zMachineModule(w, 27) {}
TAFR2CM::TAFR2CM(zSlotMainWnd* w) : zMachineModule(w, 28) {
    remarkOverUnder(true);
}
TAFR3CM::TAFR3CM(zSlotMainWnd* w) : zMachineModule(w, 29) {
    remarkOverUnder(true);
}
BMHP2CM::BMHP2CM(zSlotMainWnd* w) : zMachineModule(w, 30) {
    remarkOverUnder(false);
}
BMHP3CM::BMHP3CM(zSlotMainWnd* w) : zMachineModule(w, 31) {
    remarkOverUnder(false);
}
HOPN2CM::HOPN2CM(zSlotMainWnd* w) : zMachineModule(w, 32) {}
HOPN3CM::HOPN3CM(zSlotMainWnd* w) : zMachineModule(w, 33) {}
CCOP3CM::CCOP3CM(zSlotMainWnd* w) : zMachineModule(w, 34) {
    wildSubstitutesShown = 1;
}
CCOP3Ln::CCOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 35) {
    wildSubstitutesShown = 1;
}
SLP3CM::SLP3CM(zSlotMainWnd* w) : zMachineModule(w, 36) {
    wildAsOwnSymbol = 1;
}
SLP5CM::SLP5CM(zSlotMainWnd* w) : zMachineModule(w, 37) {
    wildAsOwnSymbol = 1;
}
LTL3CM::LTL3CM(zSlotMainWnd* w) : zMachineModule(w, 38) {}
TMBL2CM::TMBL2CM(zSlotMainWnd* w) : zMachineModule(w, 39) {}
TMBL3CM::TMBL3CM(zSlotMainWnd* w) : zMachineModule(w, 40) {}
WOPL5Ln::WOPL5Ln(zSlotMainWnd* w) : zMachineModule(w, 41) {
    wildSubstitutesShown = 1;
}
COPL2CM::COPL2CM(zSlotMainWnd* w) : zMachineModule(w, 42) {
    wildAsOwnSymbol = 1;
}
VLFT2CM::VLFT2CM(zSlotMainWnd* w) : zMachineModule(w, 43) {}
VLFT3CM::VLFT3CM(zSlotMainWnd* w) : zMachineModule(w, 44) {}
BNZT3Ln::BNZT3Ln(zSlotMainWnd* w) : zMachineModule(w, 45) {}
WOPLG5CM::WOPLG5CM(zSlotMainWnd* w) : zMachineModule(w, 46) {
    wildSubstitutesShown = 1;
    remarkOverUnder(true);
}
WWOP3Ln::WWOP3Ln(zSlotMainWnd* w) : zMachineModule(w, 47) {
    wildSubstitutesShown = 1;
}
LNRW2CM::LNRW2CM(zSlotMainWnd* w) : zMachineModule(w, 48) {}
LNRW3CM::LNRW3CM(zSlotMainWnd* w) : zMachineModule(w, 49) {}
COPL9Ln::COPL9Ln(zSlotMainWnd* w) : zMachineModule(w, 50) {}

// ---- pay schedules ----

std::int32_t SKYE2CM::CalcPay() {
    return schedulePay(skye2());
}
std::int32_t SKYE3CM::CalcPay() {
    return schedulePay(skye3());
}
std::int32_t WHRL2CM::CalcPay() {
    return schedulePay(whrl());
}
std::int32_t WHRL3CM::CalcPay() {
    return schedulePay(whrl());
}
std::int32_t DBO5CM::CalcPay() {
    return schedulePay(dbo5());
}
std::int32_t LPLM3CM::CalcPay() {
    return schedulePay(plum3());
}
std::int32_t OPNQ3CM::CalcPay() {
    return schedulePay(opnq());
}
std::int32_t SPC3CM::CalcPay() {
    return schedulePay(spc3());
}
std::int32_t DBO3CM::CalcPay() {
    return schedulePay(dbo3());
}
std::int32_t EMB72BP::CalcPay() {
    return schedulePay(emb72());
}
std::int32_t LPLM5CM::CalcPay() {
    return schedulePay(plum5());
}
std::int32_t PB5CM::CalcPay() {
    return schedulePay(pb5());
}
std::int32_t QT1CM::CalcPay() {
    return schedulePay(qt1());
}
std::int32_t WQUD3CM::CalcPay() {
    return schedulePay(wqud());
}
std::int32_t SCPD3CM::CalcPay() {
    return schedulePay(scpd());
}
std::int32_t FOXH2CM::CalcPay() {
    return schedulePay(foxh());
}
std::int32_t WOPL3CM::CalcPay() {
    return schedulePay(wopl3());
}
std::int32_t PUFR2CM::CalcPay() {
    return schedulePay(pufr2());
}
std::int32_t PUFR3CM::CalcPay() {
    return schedulePay(pufr3());
}
std::int32_t PUFR5CM::CalcPay() {
    return schedulePay(pufr5());
}
std::int32_t TAFR2CM::CalcPay() {
    return schedulePay(tafr());
}
std::int32_t TAFR3CM::CalcPay() {
    return schedulePay(tafr());
}
std::int32_t BMHP2CM::CalcPay() {
    return schedulePay(bmhp());
}
std::int32_t BMHP3CM::CalcPay() {
    return schedulePay(bmhp());
}
std::int32_t HOPN2CM::CalcPay() {
    return schedulePay(pufr2());
}
std::int32_t HOPN3CM::CalcPay() {
    return schedulePay(pufr3());
}
std::int32_t SLP3CM::CalcPay() {
    return schedulePay(plum3());
}
std::int32_t SLP5CM::CalcPay() {
    return schedulePay(slp5());
}
std::int32_t LTL3CM::CalcPay() {
    return schedulePay(ltl());
}
std::int32_t TMBL2CM::CalcPay() {
    return schedulePay(tmbl2());
}
std::int32_t TMBL3CM::CalcPay() {
    return schedulePay(tmbl3());
}
std::int32_t COPL2CM::CalcPay() {
    return schedulePay(copl2());
}
std::int32_t VLFT2CM::CalcPay() {
    return schedulePay(wopl3());
}
std::int32_t VLFT3CM::CalcPay() {
    return schedulePay(wopl3());
}
std::int32_t LNRW2CM::CalcPay() {
    return schedulePay(lnrw2());
}
std::int32_t LNRW3CM::CalcPay() {
    return schedulePay(lnrw3());
}

std::int32_t EMB73BP::CalcPay() {
    std::int32_t pay = zSlotMachine::CalcPay();
    if (pay != 0)
        return pay;
    int s[3];
    centreSymbols(s);
    for (int r = 0; r < 3; ++r)
        if (!reelSet.getStop(r) || s[r] != -1)
            return 0;
    return 2;
}

std::int32_t SPC3BP::CalcPay() {
    for (int r = 0; r < 3; ++r)
        if (!reelSet.getStop(r))
            return 0;
    int s[3];
    centreSymbols(s);
    const int C = lastBet;
    enum { RB = 1, HB = 2, BB = 3, R7 = 4, H7 = 5, B7 = 6 };
    auto count = [&](std::initializer_list<int> of) {
        int n = 0;
        for (int v : s)
            for (int o : of)
                n += v == o;
        return n;
    };
    auto every = [&](std::initializer_list<int> of) { return count(of) == 3; };
    auto reels = [&](int a, int b, int c) { return s[0] == a && s[1] == b && s[2] == c; };
    const bool three = C >= 3;
    const bool two = C >= 2;
    if (three && reels(R7, H7, B7))
        return 10000;
    if (three && count({B7}) == 3)
        return 1000;
    if (two && count({H7}) == 3)
        return 500;
    if (count({R7}) == 3)
        return 100;
    if (two && every({R7, H7}))
        return 50;
    if (three && reels(RB, HB, BB))
        return 50;
    if (three && every({R7, H7, B7}))
        return 50;
    if (three && count({BB}) == 3)
        return 40;
    if (two && count({HB}) == 3)
        return 20;
    if (three && (s[0] == RB || s[0] == R7) && (s[1] == HB || s[1] == H7) &&
        (s[2] == BB || s[2] == B7))
        return 20;
    if (three && count({B7}) == 2)
        return 12;
    if (count({RB}) == 3)
        return 10;
    if (three && every({BB, B7}))
        return 8;
    if (two && count({H7}) == 2)
        return 8;
    if (three && count({B7}) >= 1)
        return 6;
    if (three && every({RB, HB, BB}))
        return 5;
    if (three && count({R7, H7, B7}) == 2)
        return 5;
    if (two && every({RB, HB}))
        return 5;
    if (two && count({R7, H7}) == 2)
        return 5;
    if (two && every({HB, H7}))
        return 5;
    if (count({R7}) == 2)
        return 5;
    if (two && count({H7}) >= 1)
        return 4;
    if (every({RB, R7}))
        return 3;
    if (count({R7}) >= 1)
        return 2;
    if (count({-1}) == 3)
        return 2;
    return 0;
}

// ---- hold-and-respin ----

namespace {

// Hold combinations (reel 1, reel 2, reel 3) and their counts on machines 3 and 4.
struct HoldGroup {
    int count3;
    int count4;
    const char* combinations;
};

const HoldGroup kHoldGroups[] = {
    {9, 9, "3P JP 7; JP ~P 2P"},
    {8, 8, "2P 7 JW"},
    {7, 7, "1B JP JW"},
    {6, 6, "1P 1P JP; 7P 1P JP"},
    {5, 5, "7P 2P JW; JW 1B JP"},
    {4, 4,
     "1P 1P 1P; 3P 7P JP; 7 ~P JW; JP 7 1B; JP 7 1P; JP 7 2B; JP 7 2P; JP 7 3B; JP 7 3P; "
     "JP 7 blank; JP 7 ~P; JW JP 2P; ~P 1B JP; ~P JP 2P; ~P JW 3P"},
    {4, 1, "JW 1B ~P"},
    {3, 3,
     "1P 2P 1P; 2P 1B 2P; 2P JP 2P; 2P ~P JW; 3B ~P JP; 3P 1P 3P; JP 3B ~P; JP 7P 1B; JP 7P 1P; "
     "JP 7P 2B; JP 7P 2P; JP 7P 3B; JP 7P 3P; JP 7P blank; JP 7P ~P; JP JP ~P; JP ~P JP; "
     "JW 1B 1P; JW 7P 1B; JW 7P 1P; JW 7P 2B; JW 7P 2P; JW 7P 3B; JW 7P 3P; JW 7P blank; "
     "JW 7P ~P; JW ~P JW; ~P 3P JW; ~P JW 3B"},
    {2, 2,
     "1B 2P 1P; 1P 1B 3B; 1P JP 1P; 1P JW ~P; 1P ~P JP; 1P ~P JW; 2P 2P 3B; 2P JP ~P; "
     "3B 3P 2B; 3P 1P 2P; 7P JW ~P; JP 2P ~P; JP JW 2P; JP ~P JW; JW 2P JP; JW 2P ~P; "
     "JW JP ~P; ~P 1P JP; ~P 2B JP; ~P 2P JP; ~P 2P JW; ~P 3B JP; ~P 3P JP; ~P 7 JP; "
     "~P 7P JP; ~P JP JP; ~P JP ~P; ~P JW JP; ~P blank JP; ~P ~P JP"},
    {1, 1,
     "1B 3B 1P; 1B JW ~P; 1B ~P JP; 1B ~P JW; 1P 1B 1P; 1P 1B 2B; 1P 2B 1P; 2B 2P 1B; "
     "2B 2P JW; 2B 3B 2B; 2B JW ~P; 2B ~P JP; 2B ~P JW; 2P 2P 2B; 2P JW 2B; 2P JW ~P; "
     "2P ~P JP; 3B 3B 3P; 3B 3P 3B; 3B 3P JP; 3B JW ~P; 3B ~P JW; 3P 1B 2P; 3P 2P 3B; "
     "3P 3B 1B; 3P JP JW; 3P JW 3P; 3P JW ~P; 3P ~P JP; 3P ~P JW; 7 JW ~P; 7 ~P JP; "
     "7P ~P JP; 7P ~P JW; JP 1B ~P; JP 1P ~P; JP 2B ~P; JP 2P 2B; JP 3P JW; JP 3P ~P; "
     "JP JW ~P; JP blank ~P; JP ~P 1B; JP ~P 1P; JP ~P 2B; JP ~P 3B; JP ~P 3P; JP ~P 7; "
     "JP ~P 7P; JP ~P blank; JP ~P ~P; JW 1P ~P; JW 2B ~P; JW 3B 3P; JW 3B ~P; JW 3P ~P; "
     "JW 7 ~P; JW JP 1B; JW JP 3P; JW blank ~P; JW ~P 1B; JW ~P 1P; JW ~P 2B; JW ~P 2P; "
     "JW ~P 3B; JW ~P 3P; JW ~P 7; JW ~P 7P; JW ~P JP; JW ~P blank; JW ~P ~P; blank JW ~P; "
     "blank ~P JP; blank ~P JW; ~P 1B JW; ~P 1P JW; ~P 2B JW; ~P 3B JW; ~P 7 JW; ~P 7P JW; "
     "~P JP 1B; ~P JP 1P; ~P JP 2B; ~P JP 3B; ~P JP 3P; ~P JP 7; ~P JP 7P; ~P JP blank; "
     "~P JW JW; ~P JW ~P; ~P blank JW; ~P ~P JW"},
};

int holdSymbol(const std::string& token) {
    if (token == "blank")
        return -1;
    for (const zSymbolEntry* e = symbols::kJMBK; e->token; ++e)
        if (token == e->token)
            return e->symbol;
    return -2;
}

using HoldKey = std::array<int, 3>;

std::map<HoldKey, int> buildHoldTable(bool machine4) {
    std::map<HoldKey, int> table;
    for (const HoldGroup& g : kHoldGroups) {
        std::string list = g.combinations;
        std::size_t start = 0;
        while (start < list.size()) {
            std::size_t end = list.find(';', start);
            std::string combo =
                list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? list.size() : end + 1;
            HoldKey key{};
            std::size_t p = 0;
            for (std::size_t i = 0; i < 3; ++i) {
                while (p < combo.size() && combo[p] == ' ')
                    ++p;
                std::size_t q = combo.find(' ', p);
                key[i] = holdSymbol(combo.substr(p, q == std::string::npos ? q : q - p));
                p = q;
            }
            table[key] = machine4 ? g.count4 : g.count3;
        }
    }
    return table;
}

} // namespace

int holdCount(int machineId, const int symbols[3]) {
    static const std::map<HoldKey, int> machine3 = buildHoldTable(false);
    static const std::map<HoldKey, int> machine4 = buildHoldTable(true);
    const std::map<HoldKey, int>& table = machineId == 4 ? machine4 : machine3;
    auto it = table.find({symbols[0], symbols[1], symbols[2]});
    return it == table.end() ? 0 : it->second;
}

namespace {

// The pay of the centre stops; a hold combination starts a hold run, or counts the running
// one down.
template <class Machine>
std::int32_t holdPay(Machine& m, const PaySchedule& schedule) {
    for (int r = 0; r < 3; ++r)
        if (!m.reelSet.getStop(r))
            return 0;
    int s[3];
    m.centreSymbols(s);
    std::int32_t pay = schedule.pay(s, m.lastBet);
    int count = holdCount(m.row().id, s);
    if (count > 0) {
        if (m.holdPending == 0) {
            m.holdPending = count;
            for (int r = 0; r < 3; ++r)
                m.heldStops[r] = m.reelSet.getStop(r);
        } else {
            --m.holdPending;
        }
    }
    return pay;
}

// During a hold run the held stops come back and nothing is drawn. Otherwise the ordinary
// draw runs; its search for a paying re-draw asks CalcPay about stops that are never shown,
// so the hold state is put back afterwards and only the settlement counts.
template <class Machine>
void holdSpin(Machine& m) {
    if (m.holdPending != 0) {
        m.forcedTopAward = 0;
        for (int r = 0; r < 3; ++r)
            m.reelSet.setStop(r, m.heldStops[r]);
        return;
    }
    std::int32_t pending = m.holdPending;
    zReelSymbol* held[3] = {m.heldStops[0], m.heldStops[1], m.heldStops[2]};
    m.zSlotMachine::SpinReelEngine();
    m.holdPending = pending;
    for (int r = 0; r < 3; ++r)
        m.heldStops[r] = held[r];
}

} // namespace

std::int32_t JMBK2CM::CalcPay() {
    return holdPay(*this, jmbk2());
}
std::int32_t JMBK3CM::CalcPay() {
    return holdPay(*this, jmbk3());
}
bool JMBK2CM::FeaturePending() {
    return holdPending != 0;
}
bool JMBK3CM::FeaturePending() {
    return holdPending != 0;
}
void JMBK2CM::SpinReelEngine() {
    holdSpin(*this);
}
void JMBK3CM::SpinReelEngine() {
    holdSpin(*this);
}

// ---- multi-line machines: the table first, then the line's own schedule ----

std::int32_t SPC3Ln::TablePay(zReelSymbol* stops[3], const zPayTableEntry* table) {
    std::int32_t pay = zSlotMachine::TablePay(stops, table);
    return pay != 0 ? pay : lineSchedulePay(spc3Line(), stops);
}

#define LINE_PAY(Class, schedule)                                                                  \
    std::int32_t Class::LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,                \
                                const std::vector<std::int16_t>& shown) {                          \
        std::int32_t pay = zSlotMachine::LinePay(stops, table, shown);                             \
        return pay != 0 ? pay : lineSchedulePay(schedule(), stops);                                \
    }

LINE_PAY(COPL5Ln, copl5Line)
LINE_PAY(PB5Ln, pb5Line)
LINE_PAY(CCOP3Ln, ccopLine)
LINE_PAY(BNZT3Ln, bnztLine)
LINE_PAY(WWOP3Ln, wwopLine)
LINE_PAY(COPL9Ln, copl9Line)

#undef LINE_PAY

// ---- wilds ----

#define WILD(Class, one, two)                                                                      \
    bool Class::IsWild(zReelSymbol* stop) {                                                        \
        return symbolIsOne(stop);                                                                  \
    }                                                                                              \
    std::int32_t Class::WildMultiplier(int wilds) {                                                \
        return wilds == 2 ? (two) : (one);                                                         \
    }

WILD(DBO5CM, 10, 100)
WILD(DBO3CM, 10, 100)
WILD(COPL5Ln, 3, 9)
WILD(OPNQ3CM, 5, 25)
WILD(PB5CM, 5, 25)
WILD(PB5Ln, 5, 25)
WILD(QT1CM, 3, 9)
WILD(CCOP3CM, 9, 81)
WILD(CCOP3Ln, 9, 81)
WILD(WOPL5Ln, 2, 4)
WILD(WOPLG5CM, 2, 4)
WILD(WWOP3Ln, 4, 16)

#undef WILD

bool LPLM3CM::IsWild(zReelSymbol* stop) {
    return symbolIsOne(stop);
}

// ---- resting stops and nudges ----

bool SKYE2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}
bool SKYE3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}
bool TAFR2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}
bool TAFR3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O') && !tokenBegins(s, 'U');
}
bool WOPLG5CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'U') && !tokenBegins(s, 'O');
}
bool PUFR2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool PUFR3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool PUFR5CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool BMHP2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool BMHP3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool HOPN2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool HOPN3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'O');
}
bool TMBL2CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'U');
}
bool TMBL3CM::IsRestingStop(zReelSymbol* s) {
    return !tokenBegins(s, 'U');
}

std::uint8_t SKYE2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}
std::uint8_t SKYE3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}
std::uint8_t TAFR2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}
std::uint8_t TAFR3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, true);
}
std::uint8_t PUFR2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t PUFR3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t PUFR5CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t BMHP2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t BMHP3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t HOPN2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t HOPN3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), true, false);
}
std::uint8_t TMBL2CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), false, true);
}
std::uint8_t TMBL3CM::NudgeDirection(int r) {
    return overUnderNudge(reelSet.getStop(r), false, true);
}

std::uint8_t WOPLG5CM::NudgeDirection(int r) {
    int image = overUnderImage(reelSet.getStop(r));
    if (image >= 5 && image <= 7)
        return 0x0F;
    if (image >= 8 && image <= 10)
        return 0xF0;
    return 0;
}

namespace {

// Symbol 1 on the centre row nudges one way or the other, at random.
std::uint8_t randomNudge(const zReelSymbol* stop) {
    if (!symbolIsOne(stop))
        return 0;
    return gameRandom().rand(2) != 0 ? 0x0F : 0xF0;
}

} // namespace

std::uint8_t WHRL2CM::NudgeDirection(int r) {
    return randomNudge(reelSet.getStop(r));
}
std::uint8_t WHRL3CM::NudgeDirection(int r) {
    return randomNudge(reelSet.getStop(r));
}

// ---- re-spins ----

namespace {

// Symbol 1 on reel 3 re-spins until something pays.
std::int32_t reel3RespinTotal(zSlotMachine& m) {
    bool respin = symbolIsOne(m.reelSet.getStop(2));
    while (true) {
        std::int32_t pay = m.CalcPay();
        if (pay != 0 || !respin)
            return pay;
        m.reelSet.spin();
    }
}

// A winning spin with symbol 1 on reel 3 starts a run that ends with the first winning spin
// without it; every win of the run counts.
std::int32_t whirlTotal(zSlotMachine& m) {
    std::int32_t total = 0;
    bool first = true;
    while (true) {
        std::int32_t pay = m.CalcPay();
        if (pay != 0) {
            total += pay;
            first = false;
            if (!symbolIsOne(m.reelSet.getStop(2)))
                return total;
        } else if (first) {
            return total;
        }
        m.reelSet.spin();
    }
}

bool anyReelShowsOne(zSlotMachine& m) {
    for (int r = 0; r < 3; ++r)
        if (symbolIsOne(m.reelSet.getStop(r)))
            return true;
    return false;
}

} // namespace

std::int32_t SKYE2CM::TotalPay() {
    return reel3RespinTotal(*this);
}
std::int32_t SKYE3CM::TotalPay() {
    return reel3RespinTotal(*this);
}
bool SKYE2CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}
bool SKYE3CM::FeaturePending() {
    return symbolIsOne(reelSet.getStop(2));
}
std::int32_t WHRL2CM::TotalPay() {
    return whirlTotal(*this);
}
std::int32_t WHRL3CM::TotalPay() {
    return whirlTotal(*this);
}
bool WHRL2CM::FeaturePending() {
    return anyReelShowsOne(*this);
}
bool WHRL3CM::FeaturePending() {
    return anyReelShowsOne(*this);
}

// ---- forced wins with logging of their own ----

void SPC3BP::MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) {
    zLogWindow::logit("-->SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=%i",
                      static_cast<int>(leastWin));
    if (leastWin != -1 && leastWin != 85 && leastWin != 175) {
        zLogWindow::logit("<--SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3])");
        return;
    }
    zMachineModule::MakeWin(leastWin, syms);
}

void SPC3Ln::MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) {
    static const char kEntry[] =
        "-->SPC3Ln::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=%i";
    zLogWindow::logit(kEntry, static_cast<int>(leastWin));
    if (leastWin == -1) {
        int k = gameRandom().rand(3);
        zLogWindow::logit("    OK1, ran=%i", k);
        static const char* const kTokens[3] = {"R7", "H7", "B7"};
        static const char* const kLogs[3][4] = {{"    OK3.1", "    OK3.1", "    OK3.2", "    OK4"},
                                                {"    OK2.1", "    OK2.2", "    OK2.3", "    OK3"},
                                                {"    OK1.1", "    OK1.2", "    OK1.3", "    OK2"}};
        for (int r = 0; r < 3; ++r) {
            zLogWindow::logit("%s", kLogs[k][r]);
            syms[r] = k == 0   ? reelSet.findStopByTokens(r, kTokens[r], "", "")
                      : k == 1 ? reelSet.findStopByTokens(r, "", kTokens[r], "")
                               : reelSet.findStopByTokens(r, "", "", kTokens[r]);
        }
        zLogWindow::logit("%s", kLogs[k][3]);
        return;
    }
    if (leastWin == 85) {
        zLogWindow::logit("    OK6");
        zMachineModule::MakeWin(leastWin, syms);
        return;
    }
    if (leastWin == 175) {
        zLogWindow::logit("    OK7");
        zMachineModule::MakeWin(leastWin, syms);
        return;
    }
    zLogWindow::logit("    OK8");
    zLogWindow::logit("    OK9");
    zLogWindow::logit(kEntry, static_cast<int>(leastWin));
}

// ---- factory ----

zSlotMachine* createMachine(int id, zSlotMainWnd* w) {
    switch (id) {
    case 1:
        return new SKYE2CM(w);
    case 2:
        return new SKYE3CM(w);
    case 3:
        return new JMBK2CM(w);
    case 4:
        return new JMBK3CM(w);
    case 5:
        return new WHRL2CM(w);
    case 6:
        return new WHRL3CM(w);
    case 7:
        return new DBO5CM(w);
    case 8:
        return new SPC3Ln(w);
    case 9:
        return new EMB73BP(w);
    case 10:
        return new COPL5Ln(w);
    case 11:
        return new LPLM3CM(w);
    case 12:
        return new OPNQ3CM(w);
    case 13:
        return new SPC3CM(w);
    case 14:
        return new SPC3BP(w);
    case 15:
        return new DBO3CM(w);
    case 16:
        return new EMB72BP(w);
    case 17:
        return new LPLM5CM(w);
    case 18:
        return new PB5CM(w);
    case 19:
        return new PB5Ln(w);
    case 20:
        return new QT1CM(w);
    case 21:
        return new WQUD3CM(w);
    case 22:
        return new SCPD3CM(w);
    case 23:
        return new FOXH2CM(w);
    case 24:
        return new WOPL3CM(w);
    case 25:
        return new PUFR2CM(w);
    case 26:
        return new PUFR3CM(w);
    case 27:
        return new PUFR5CM(w);
    case 28:
        return new TAFR2CM(w);
    case 29:
        return new TAFR3CM(w);
    case 30:
        return new BMHP2CM(w);
    case 31:
        return new BMHP3CM(w);
    case 32:
        return new HOPN2CM(w);
    case 33:
        return new HOPN3CM(w);
    case 34:
        return new CCOP3CM(w);
    case 35:
        return new CCOP3Ln(w);
    case 36:
        return new SLP3CM(w);
    case 37:
        return new SLP5CM(w);
    case 38:
        return new LTL3CM(w);
    case 39:
        return new TMBL2CM(w);
    case 40:
        return new TMBL3CM(w);
    case 41:
        return new WOPL5Ln(w);
    case 42:
        return new COPL2CM(w);
    case 43:
        return new VLFT2CM(w);
    case 44:
        return new VLFT3CM(w);
    case 45:
        return new BNZT3Ln(w);
    case 46:
        return new WOPLG5CM(w);
    case 47:
        return new WWOP3Ln(w);
    case 48:
        return new LNRW2CM(w);
    case 49:
        return new LNRW3CM(w);
    case 50:
        return new COPL9Ln(w);
    default:
        return nullptr;
    }
}
