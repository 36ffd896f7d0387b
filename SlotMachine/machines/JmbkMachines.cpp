/*
 * Pays the centre stops of machines 3 and 4 from their schedules and runs their hold feature, in
 * which certain symbol trios earn re-spins of the same stops. CalcPay and SpinReelEngine of both
 * classes forward to the templates holdPay and holdSpin, which share holdPending and heldStops on
 * the machine object. A settlement starts a run or counts it down, and the next spin reads
 * holdPending to choose between restoring the held stops and drawing new ones. The counts come
 * from maps built once from the text groups below.
 */
#include "JmbkMachines.h"

#include <array>
#include <map>
#include <string>

#include "PaySchedule.h"
#include "SymbolTables.h"

namespace {

// Hold combinations (reel 1, reel 2, reel 3) and their counts on machines 3 and 4.
struct HoldGroup {
    // The two counts usually agree, but JW 1B ~P earns 4 on machine 3 and 1 on machine 4.
    int count3;
    int count4;
    const char* combinations;
};

// Semicolons part the combinations and spaces the tokens. Order matters, since the three symbols
// form the lookup key reel by reel. A trio listed twice would keep the count of the later group.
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
    // -2 keeps an unknown token apart from blank, which is -1.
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
            // After the last combination there is no semicolon, so start jumps to the end of the
            // list and the loop stops.
            start = end == std::string::npos ? list.size() : end + 1;
            HoldKey key{};
            std::size_t p = 0;
            for (std::size_t i = 0; i < 3; ++i) {
                // Skips the space left by "; " as well as the one between tokens.
                while (p < combo.size() && combo[p] == ' ')
                    ++p;
                // For "3P JP 7", q is 2, then 5, then npos, so the last token takes the rest of
                // the text. Each combination needs three tokens: with only two, p is npos on the
                // third pass and substr throws std::out_of_range.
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
    // Both maps are built on the first call, whichever machine asks. An id other than 4 is
    // answered from machine 3's map.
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
    // With a stop missing there is no trio to judge, so the hold state is left untouched.
    for (int r = 0; r < 3; ++r)
        if (!m.reelSet.getStop(r))
            return 0;
    int s[3];
    m.centreSymbols(s);
    std::int32_t pay = schedule.pay(s, m.lastBet);
    int count = holdCount(m.row().id, s);
    if (count > 0) {
        // The replayed stops form the same trio, so its count is positive again at every
        // settlement of the run; that is what leads to the countdown. A count of 9 sets
        // holdPending to 9, and nine re-spins bring it to 0, after which the next spin draws. This
        // relies on one CalcPay call per settled spin, as another would use up a re-spin.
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
        // No draw takes place on a replay, so a forced top award is cleared here and not carried
        // into a later spin.
        m.forcedTopAward = 0;
        for (int r = 0; r < 3; ++r)
            m.reelSet.setStop(r, m.heldStops[r]);
        return;
    }
    // holdPending is 0 here, since the branch above returns otherwise. A trial trio with a hold
    // count would set it and overwrite heldStops, so both are saved.
    std::int32_t pending = m.holdPending;
    zReelSymbol* held[3] = {m.heldStops[0], m.heldStops[1], m.heldStops[2]};
    // The qualified name bypasses virtual dispatch. A plain call would reach the machine's
    // override, which calls holdSpin again without end.
    m.zSlotMachine::SpinReelEngine();
    m.holdPending = pending;
    for (int r = 0; r < 3; ++r)
        m.heldStops[r] = held[r];
}

} // namespace

JMBK2CM::JMBK2CM(zSlotMainWnd* w) : zMachineModule(w, 3) {}

JMBK3CM::JMBK3CM(zSlotMainWnd* w) : zMachineModule(w, 4) {}

std::int32_t JMBK2CM::CalcPay() {
    // The dereference requires the machine to have a schedule; rows 3 and 4 of the catalogue each
    // name one.
    return holdPay(*this, *schedule());
}

std::int32_t JMBK3CM::CalcPay() {
    return holdPay(*this, *schedule());
}

// True from the settlement that starts a run until the one that takes the count to 0.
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
