/*
 * Gives the machine classes the rules that several of them share: one PaySchedule per named
 * accessor, and small tests on reel stops. Each accessor builds its schedule inside a
 * function-local static, so the object exists from the first call to the end of the program, and
 * later calls return a reference to the same one. The stop helpers keep no state and answer from
 * their arguments alone; the LINE_PAY and WILD macros of the header build their method bodies on
 * them.
 */
#include "MachineHelpers.h"

#include "Schedules.h"
#include "SymbolTables.h"

namespace machine_helpers {

// Schedules are read once, on first use.
#define SCHEDULE(fn, text, table, order)                                                           \
    const PaySchedule& fn() {                                                                      \
        static const PaySchedule s(text, table, order);                                            \
        return s;                                                                                  \
    }

// Each row pairs a schedule text with the symbol table it is read against, and the two must belong
// together. Several texts may share a table: plum3, plum5 and slp5 all use kPLUM, so a change to
// that table reaches all three.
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
    // All three stops must be set, since they are read without a null test, unlike in the helpers
    // below. The array order is kept, which matters to a schedule built with InOrder.
    int s[3] = {stops[0]->symbol, stops[1]->symbol, stops[2]->symbol};
    return schedule.pay(s, 1);
}

// A null stop counts as not wild, so IsWild methods made by WILD can be asked about an empty
// position.
bool symbolIsOne(const zReelSymbol* stop) {
    return stop && stop->symbol == 1;
}

// Over stops move up onto their bar, under stops down onto theirs.
std::uint8_t overUnderNudge(const zReelSymbol* stop, bool over, bool under) {
    // This test has to come first because the lines below read the first letter of the name. An
    // empty name passes it but matches neither letter, so it also ends in 0.
    if (!stop || !stop->name)
        return 0;
    // The letter alone is not enough: with over false, a name starting with O falls through to 0.
    // The comparison is case-sensitive.
    if (over && stop->name[0] == 'O')
        return 0x0F;
    // The value is the other half of the byte from the over case, so the two directions share no
    // bits.
    if (under && stop->name[0] == 'U')
        return 0xF0;
    // Zero means no nudge, for ordinary stops as well as for a kind the caller switched off.
    return 0;
}

} // namespace machine_helpers
