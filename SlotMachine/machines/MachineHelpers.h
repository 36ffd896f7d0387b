#pragma once
// Helpers that several machine families share: the pay schedules, read once on first use,
// the line machines' own schedule pay, wild symbol 1 and over/under nudges. Internal to the
// machine sources; the game includes Machines.h.
#include <cstdint>

#include "PaySchedule.h"
#include "zMachineModule.h"

namespace machine_helpers {

const PaySchedule& skye2();
const PaySchedule& skye3();
const PaySchedule& jmbk2();
const PaySchedule& jmbk3();
const PaySchedule& whrl();
const PaySchedule& dbo3();
const PaySchedule& dbo5();
const PaySchedule& plum3();
const PaySchedule& plum5();
const PaySchedule& slp5();
const PaySchedule& opnq();
const PaySchedule& spc3();
const PaySchedule& emb72();
const PaySchedule& pb5();
const PaySchedule& qt1();
const PaySchedule& wqud();
const PaySchedule& scpd();
const PaySchedule& foxh();
const PaySchedule& wopl3();
const PaySchedule& pufr2();
const PaySchedule& pufr3();
const PaySchedule& pufr5();
const PaySchedule& tafr();
const PaySchedule& bmhp();
const PaySchedule& ltl();
const PaySchedule& tmbl2();
const PaySchedule& tmbl3();
const PaySchedule& copl2();
const PaySchedule& lnrw2();
const PaySchedule& lnrw3();
const PaySchedule& spc3Line();
const PaySchedule& copl5Line();
const PaySchedule& copl9Line();
const PaySchedule& pb5Line();
const PaySchedule& ccopLine();
const PaySchedule& bnztLine();
const PaySchedule& wwopLine();

// A line's own schedule on its three symbols (the line schedules pay alike on every line).
std::int32_t lineSchedulePay(const PaySchedule& schedule, zReelSymbol* stops[3]);

bool symbolIsOne(const zReelSymbol* stop);

// Over stops move up onto their bar, under stops down onto theirs.
std::uint8_t overUnderNudge(const zReelSymbol* stop, bool over, bool under);

} // namespace machine_helpers

// A line machine pays by the table first, then by the line's own schedule.
#define LINE_PAY(Class, schedule)                                                                  \
    std::int32_t Class::LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,                \
                                const std::vector<std::int16_t>& shown) {                          \
        std::int32_t pay = zSlotMachine::LinePay(stops, table, shown);                             \
        return pay != 0 ? pay : lineSchedulePay(schedule(), stops);                                \
    }

// Symbol 1 is wild; one wild multiplies the pay by `one`, two by `two`.
#define WILD(Class, one, two)                                                                      \
    bool Class::IsWild(zReelSymbol* stop) {                                                        \
        return symbolIsOne(stop);                                                                  \
    }                                                                                              \
    std::int32_t Class::WildMultiplier(int wilds) {                                                \
        return wilds == 2 ? (two) : (one);                                                         \
    }
