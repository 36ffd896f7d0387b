/*
 * Keeps a row of fixed data for each machine and derives from it the info record and parsed
 * schedules that callers ask for by machine number. The first valid request to machineInfo,
 * paySchedule or lineSchedule builds a Module for every row, which parses the row's schedule
 * texts, fills its sprite definitions and looks up stop weights and pay tables by number. The
 * modules stay in a static list and the accessors return pointers into it, so callers own nothing.
 * machineRow reads the rows directly and builds nothing. Rows are found by position, so a row's
 * number has to be its index plus one.
 */
#include "MachineCatalogue.h"

#include <memory>
#include <optional>
#include <vector>

#include "PaySchedule.h"
#include "Schedules.h"
#include "SymbolTables.h"
#include "zMachineInfo.h"
#include "zPayTableEntry.h"
#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

using namespace schedules;
using namespace symbols;
using enum OverUnder;

// clang-format off
const MachineRow kRows[kMachineCount] = {
    {1, "SKYE2CM", "Skyburst Eve  - 2 Coin", 2, 1, "slots/skye_2cm.txt", "skye2cm.obl", 71, kSKYE,
     &kSKYE2CM, nullptr, {0, 0}, Both, Both,
     "11.12.13", "234", "all{11,12,13} but 11.12.13", nullptr, nullptr},
    {2, "SKYE3CM", "Skyburst Eve - 3 Coin", 3, 1, "slots/skye_3cm.txt", "skye3cm.obl", 72, kSKYE,
     &kSKYE3CM, nullptr, {0, 0}, Both, Both,
     "11.12.13", "234", "all{11,12,13} but 11.12.13", nullptr, nullptr},
    {3, "JMBK2CM", "Jumbleknot - 2 Coin", 2, 1, "slots/jmbk_2cm.txt", "jmbk2cm.obl", 85, kJMBK,
     &kJMBK2CM, nullptr, {0, 0}, None, None,
     "all{1,101}",
     "101.104.1 104.101.1 1.101.104 4.104.101 104.1.104 1.4.104 4.104.4 4.4.104 1.101.103",
     "all{1,5,101,105} with 5; all{1,101,105} with 105", nullptr, nullptr},
    {4, "JMBK3CM", "Jumbleknot - 3 Coin", 3, 1, "slots/jmbk_3cm.txt", "jmbk3cm.obl", 85, kJMBK,
     &kJMBK3CM, nullptr, {0, 0}, None, None,
     "all{1,101}",
     "101.104.1 104.101.1 1.101.104 4.104.101 104.1.104 1.4.104 4.104.4 4.4.104 1.101.103",
     "all{1,5,101,105} with 5; all{1,101,105} with 105", nullptr, nullptr},
    {5, "WHRL2CM", "Whirl Onward - 2 Coin", 2, 1, "slots/whrl_2cm.txt", "whrl2cm.obl", 98, kWHRL,
     &kWHRL3CM, nullptr, {0, 0}, None, None,
     "772", "662", "773 777", nullptr, nullptr},
    {6, "WHRL3CM", "Whirl Onward - 3 Coin", 3, 1, "slots/whrl_3cm.txt", "whrl3cm.obl", 98, kWHRL,
     &kWHRL3CM, nullptr, {0, 0}, None, None,
     "772", "663 666 552", "773 777 662", nullptr, nullptr},
    {7, "DBO5CM", "Decima Boost - 5 Coin", 5, 1, "slots/dboos5cm.txt", "dbo5cm.obl", 70, kDBO,
     &kDBO5CM, nullptr, {10, 100}, None, None,
     "111", "444 666", "*122 *112 *133 *113 *144 *114 *155 *115 *166 *116", nullptr, nullptr},
    {8, "SPC3Ln", "Scarlet, Pearl & Cobalt", 3, 3, "slots/spc_3l.txt", "spc3ln.obl", 96, kSPC3Ln,
     nullptr, &kSPC3LnLine, {0, 0}, None, None,
     nullptr, "666", "555 444", "R7 H7 B7", "1 2 3"},
    {9, "EMB73BP", "Ember 7 - 3 Coin", 3, 1, "slots/emb73cbp.txt", "emb73bp.obl", 97, kEMB,
     nullptr, nullptr, {0, 0}, None, None,
     "111", "155", "115 555", nullptr, nullptr},
    {10, "COPL5Ln", "Crowned Opaline", 5, 5, "slots/copl_5l.txt", "copl5ln.obl", 99, kCOPL,
     nullptr, &kCOPL5LnLine, {3, 9}, None, None,
     nullptr, "*144 555", "*113 *114 *155", "XC", "1 2 3 4 5"},
    {11, "LPLM3CM", "Loose Plum - 3 Coin", 3, 1, "slots/lpl_3cm.txt", "Lplm3cm.obl", 101, kPLUM,
     &kLPLM3CM, nullptr, {1, 1}, None, None,
     "111", "all{0,1,4} with 4", "all{0,1,5} but 111", nullptr, nullptr},
    {12, "OPNQ3CM", "Opaline Quints - 3 Coin", 3, 1, "slots/oplq_3cm.txt", "opnq3cm.obl", 84, kOPNQ,
     &kOPNQ3CM, nullptr, {5, 25}, None, None,
     "111", "all{6,7} but 777; *155 666 444",
     "all{1,7} but 111; *167 *122 *133 *113 *144 *114 *115 *166 *116", nullptr, nullptr},
    {13, "SPC3CM", "Scarlet, Pearl & Cobalt - 3 Coin #1", 3, 1, "slots/spc_3cm.txt", "spc3cm.obl",
     95, kSPC,
     &kSPC3CM, nullptr, {0, 0}, None, None,
     "456", "333 123", "all{4,5,6} but 456", nullptr, nullptr},
    {14, "SPC3BP", "Scarlet, Pearl & Cobalt - 3 Coin #2", 3, 1, "slots/spc_3cbp.txt", "spc3bp.obl",
     94, kSPC,
     nullptr, nullptr, {0, 0}, None, None,
     "456", "444", "555 666", nullptr, nullptr},
    {15, "DBO3CM", "Decima Boost - 3 Coin", 3, 1, "slots/dboos3cm.txt", "dbo3cm.obl", 70, kDBO,
     &kDBO3CM, nullptr, {10, 100}, None, None,
     "111", "444 666", "*122 *112 *133 *113 *144 *114 *155 *115 *166 *116", nullptr, nullptr},
    {16, "EMB72BP", "Ember 7 - 2 Coin", 2, 1, "slots/emb72cbp.txt", "emb72bp.obl", 97, kEMB,
     &kEMB72BP, nullptr, {0, 0}, None, None,
     "111", "555", "555", nullptr, nullptr},
    {17, "LPLM5CM", "Loose Plum - 5 Coin", 5, 1, "slots/lpl_5cm.txt", "Lplm5cm.obl", 101, kPLUM,
     &kLPLM5CM, nullptr, {0, 0}, None, None,
     "111", "all{0,1,3} with 3", "all{0,1,4} but 111; all{0,1,5} but 111", nullptr, nullptr},
    {18, "PB5CM", "Penta Boost - 5 Coin", 5, 1, "slots/pboos5cm.txt", "pb5cm.obl", 73, kPB,
     &kPB5CM, nullptr, {5, 25}, None, None,
     "111", "333 444", "all{5,6}; all{1,2,3,4,5} with 1 but 111; *112 *113 *114 *115 *116 *117",
     nullptr, nullptr},
    {19, "PB5Ln", "Penta Boost", 5, 5, "slots/PBOOS_5l.txt", "pb5Ln.obl", 73, kPB,
     nullptr, &kPB5LnLine, {5, 25}, None, None,
     nullptr, "*133 *144", "all{1,5,6} with 1 but 111; *112 *113 *114 *117 611 511", "GQ",
     "1 2 3 4 5"},
    {20, "QT1CM", "Quill Twenty - 1 Coin", 1, 1, "slots/qt_1cm.txt", "qt1cm.obl", 75, kQT,
     &kQT1CM, nullptr, {3, 9}, None, None,
     "111", "*166 *177 777 711 171 666 611 116", "all{1,5} but 111; {5,1}x{6,1}x{7,1} but 111",
     nullptr, nullptr},
    {21, "WQUD3CM", "Twin Quidlets - 3 Coin", 3, 1, "slots/wquid3cm.txt", "wqud3cm.obl", 80, kWQUD,
     &kWQUD3CM, nullptr, {0, 0}, None, None,
     "111", "*134 *135 *145 *112 333", "all{1,4} but 111; all{1,5} but 111; *133 *113", nullptr,
     nullptr},
    {22, "SCPD3CM", "Scorch Pods - 3 Coin", 3, 1, "slots/scpd_3cm.txt", "scpd3cm.obl", 86, kSCPD,
     &kSCPD3CM, nullptr, {0, 0}, None, None,
     "111",
     "556 557 565 566 575 576 577 655 656 657 665 667 675 676 677 755 756 757 765 766 767 775 "
     "776 234 133 313 331 112 444 121",
     "all{1,5} but 111; all{1,6} but 111; all{1,7} but 111; *113 *144 *114 561 517 167 567 211 "
     "231 214 134", nullptr, nullptr},
    {23, "FOXH2CM", "Fox & Hen - 2 Coin", 2, 1, "slots/f&h_2cm.txt", "foxh2cm.obl", 78, kFOXH,
     &kFOXH2CM, nullptr, {0, 0}, None, None,
     "222 111",
     "887 886 878 877 876 871 872 868 867 866 861 862 817 816 827 826 788 787 786 781 782 778 "
     "776 768 767 766 761 762 718 716 728 726 688 687 686 681 682 677 676 668 667 617 627",
     "all{1,2,6} with 6; all{1,2,7} with 7; all{1,2,8} with 8; *122 *112 678 671 672 618 628 "
     "178 278", nullptr, nullptr},
    {24, "WOPL3CM", "Twin Opaline - 3 Coin", 3, 1, "slots/wopl_3cm.txt", "wopl3cm.obl", 82, kWOPL,
     &kWOPL3CM, nullptr, {0, 0}, None, None,
     "111", "*112 *133 *115 444", "all{1,6} but 111; *113 *144 *114", nullptr, nullptr},
    {25, "PUFR2CM", "Puffwing Rungs - 2 Coin", 2, 1, "slots/pufr_2cm.txt", "pufr2cm.obl", 74, kPUFR,
     &kPUFR2CM, nullptr, {0, 0}, Over, None,
     "111", "all{1,4} but 111", "all{1,6} but 111", nullptr, nullptr},
    {26, "PUFR3CM", "Puffwing Rungs - 3 Coin", 3, 1, "slots/pufr_3cm.txt", "pufr3cm.obl", 74, kPUFR,
     &kPUFR3CM, nullptr, {0, 0}, Over, None,
     "111", "all{1,4} but 111", "all{1,6} but 111", nullptr, nullptr},
    {27, "PUFR5CM", "Puffwing Rungs - 5 Coin", 5, 1, "slots/pufr_5cm.txt", "pufr5cm.obl", 74, kPUFR,
     &kPUFR5CM, nullptr, {0, 0}, Over, None,
     "111", "all{1,3} but 111; all{1,5} but 111", "all{1,4} but 111; all{1,6} but 111", nullptr,
     nullptr},
    {28, "TAFR2CM", "Taffelo Rungs - 2 Coin", 2, 1, "slots/tafr_2cm.txt", "tafr2cm.obl", 76, kTAFR,
     &kTAFR3CM, nullptr, {0, 0}, Both, Both,
     "111", "*133 *144 12.12.12", "*113 *114 *1.12.12 *1.1.12", nullptr, nullptr},
    {29, "TAFR3CM", "Taffelo Rungs - 3 Coin", 3, 1, "slots/tafr_3cm.txt", "tafr3cm.obl", 76, kTAFR,
     &kTAFR3CM, nullptr, {0, 0}, Both, Both,
     "111", "*133 444", "all{1,12} but 111; *112 *113 *144 *114 *1.1.11", nullptr, nullptr},
    {30, "BMHP2CM", "Boomerhop - 2 Coin", 2, 1, "slots/bmhp_2cm.txt", "bmhp2cm.obl", 88, kBMHP,
     &kBMHP3CM, nullptr, {0, 0}, Over, Over,
     "111", "*133 444 999", "*112 *113 *114 *118 *199 *119", nullptr, nullptr},
    {31, "BMHP3CM", "Boomerhop - 3 Coin", 3, 1, "slots/bmhp_3cm.txt", "bmhp3cm.obl", 88, kBMHP,
     &kBMHP3CM, nullptr, {0, 0}, Over, Over,
     "111", "*133 444 999", "*112 *113 *114 *118 *199 *119", nullptr, nullptr},
    {32, "HOPN2CM", "Hopping Newt - 2 Coin", 2, 1, "slots/hopn_2cm.txt", "hopn2cm.obl", 90, kPUFR,
     &kPUFR2CM, nullptr, {0, 0}, Over, None,
     "111", "all{1,4} but 111", "all{1,6} but 111", nullptr, nullptr},
    {33, "HOPN3CM", "Hopping Newt - 3 Coin", 3, 1, "slots/hopn_3cm.txt", "hopn3cm.obl", 90, kPUFR,
     &kPUFR3CM, nullptr, {0, 0}, Over, None,
     "111", "all{1,4} but 111", "all{1,6} but 111", nullptr, nullptr},
    {34, "CCOP3CM", "Crowned Crowned Opaline - 3 Coin", 3, 1, "slots/ccopl3cm.txt", "ccop3cm.obl",
     100, kCCOP,
     nullptr, nullptr, {9, 81}, None, None,
     "111", "444", "666", nullptr, nullptr},
    {35, "CCOP3Ln", "Crowned Crowned Opaline", 3, 3, "slots/ccopl_3l.txt", "ccop3ln.obl", 100,
     kCCOP,
     nullptr, &kCCOP3LnLine, {9, 81}, None, None,
     nullptr, "*122 *155", "*112 *133 *113 *144 *114 *115 *166 *116", "TJ", "1 2 3"},
    {36, "SLP3CM", "Sketchy Loose Plum - 3 Coin", 3, 1, "slots/slp_3cm.txt", "SLP3cm.obl", 79,
     kPLUM,
     &kLPLM3CM, nullptr, {0, 0}, None, None,
     "111", "all{0,1,4} with 4", "all{0,1,5} but 111", nullptr, nullptr},
    {37, "SLP5CM", "Sketchy Loose Plum - 5 Coin", 5, 1, "slots/slp_5cm.txt", "SLP5cm.obl", 79,
     kPLUM,
     &kSLP5CM, nullptr, {0, 0}, None, None,
     "111", "all{0,1,3} with 3", "all{0,1,4} but 111; all{0,1,5} but 111", nullptr, nullptr},
    {38, "LTL3CM", "Loot Lode! - 3 Coin", 3, 1, "slots/ltld_3cm.txt", "ltl3cm.obl", 91, kLTL,
     &kLTL3CM, nullptr, {0, 0}, None, None,
     "111", "all{5,6,7}", "*113 *114 *115 *116 *117", nullptr, nullptr},
    {39, "TMBL2CM", "Tumblestrike - 2 Coin", 2, 1, "slots/tmbl_2cm.txt", "tmbl2cm.obl", 89, kTMBL,
     &kTMBL2CM, nullptr, {0, 0}, Under, None,
     "222", "all{2,5} but 222", "all{2,6} but 222", nullptr, nullptr},
    {40, "TMBL3CM", "Tumblestrike - 3 Coin", 3, 1, "slots/tmbl_3cm.txt", "tmbl3cm.obl", 89, kTMBL,
     &kTMBL3CM, nullptr, {0, 0}, Under, None,
     "222", "all{2,5} but 222", "all{2,6} but 222", nullptr, nullptr},
    {41, "WOPL5Ln", "Twin Opaline", 5, 5, "slots/wopl_5l.txt", "wopl5Ln.obl", 82, kWOPL,
     nullptr, nullptr, {2, 4}, None, None,
     nullptr, "*113 *144", "*114 *166 *116", "XW", "1 2 3 4 5"},
    {42, "COPL2CM", "Crowned Opaline - 2 Coin", 2, 1, "slots/copl_2cm.txt", "copl2cm.obl", 99,
     kCOPL,
     &kCOPL2CM, nullptr, {0, 0}, None, None,
     "111", "*133 555", "*112 *113 *144 *114 *155 *115", nullptr, nullptr},
    {43, "VLFT2CM", "Violet Fever - 2 Coin", 2, 1, "slots/vlft_2cm.txt", "vlft2cm.obl", 92, kWOPL,
     &kWOPL3CM, nullptr, {0, 0}, None, None,
     "111", "*133 *144 666", "*113 *114 *166 *116", nullptr, nullptr},
    {44, "VLFT3CM", "Violet Fever - 3 Coin", 3, 1, "slots/vlft_3cm.txt", "vlft3cm.obl", 93, kWOPL,
     &kWOPL3CM, nullptr, {0, 0}, None, None,
     "111", "*133 *144 666", "*113 *114 *166 *116", nullptr, nullptr},
    {45, "BNZT3Ln", "Bonanza Thicket", 3, 3, "slots/bnztk_3l.txt", "bnzt3ln.obl", 87, kBNZT,
     nullptr, &kBNZT3LnLine, {0, 0}, None, None,
     nullptr, "all{1,4} but 111", "all{1,6} but 111", "WD", "1 2 3"},
    {46, "WOPLG5CM", "Twin Opaline Grande - 5 Coin", 5, 1, "slots/woplg5cm.txt", "woplg5cm.obl", 83,
     kWOPLG,
     nullptr, nullptr, {2, 4}, Both, Both,
     "111", "333", "444 12.12.12", nullptr, nullptr},
    {47, "WWOP3Ln", "Twin Twin Opaline", 3, 3, "slots/wwopl_3l.txt", "wwop3ln.obl", 81, kWWOP,
     nullptr, &kWWOP3LnLine, {4, 16}, None, None,
     nullptr, "*112 *144 *115", "*113 *114 *166 *116", "QW", "2 1 3"},
    {48, "LNRW2CM", "Lantern Row - 2 Coin", 2, 1, "slots/lnrw_2cm.txt", "lnrw2cm.obl", 77, kLNRW,
     &kLNRW2CM, nullptr, {0, 0}, None, None,
     "222", "all{1,2} but 222", "all{2,7} but 222", nullptr, nullptr},
    {49, "LNRW3CM", "Lantern Row - 3 Coin", 3, 1, "slots/lnrw_3cm.txt", "lnrw3cm.obl", 77, kLNRW,
     &kLNRW3CM, nullptr, {0, 0}, None, None,
     "222", "all{2,5} but 222", "all{1,2} but 222; all{2,7} but 222", nullptr, nullptr},
    {50, "COPL9Ln", "Crowned Opaline ", 9, 9, "slots/copl_9l.txt", "copl9ln.obl", 99, kCOPL,
     nullptr, &kCOPLLine, {0, 0}, None, None,
     nullptr, "*112 *144 555", "*113 *114 *155 *115", "XC", "1 2 3 4 5 6 7 8 9"},
};

// ---- stop weights of the machines that do not take them from their text ----

const std::uint8_t kWeights10[66] = {
    2, 2, 2, 4, 12, 6, 2, 2, 2, 6, 3, 2, 3, 2, 3, 3, 3, 2, 2, 3, 2, 4,
    5, 2, 2, 2, 1, 1, 1, 6, 11, 2, 2, 2, 3, 6, 2, 2, 2, 2, 2, 6, 5, 5,
    3, 2, 1, 1, 1, 6, 13, 1, 1, 1, 13, 6, 2, 2, 2, 3, 2, 2, 2, 2, 2, 4};
// The number in each array's name is the machine that stopWeightsOf returns it for. The size is
// fixed at 66, laid out as three lines of 22: a surplus value fails to compile, but a missing one
// would silently leave a zero at the end.
const std::uint8_t kWeights19[66] = {
    4, 4, 4, 1, 1, 1, 4, 4, 4, 3, 5, 5, 5, 5, 5, 6, 4, 5, 5, 5, 5, 4,
    4, 4, 4, 1, 1, 1, 4, 4, 4, 3, 5, 5, 5, 5, 5, 6, 4, 5, 5, 5, 5, 4,
    3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 6, 10, 3, 3, 3, 2, 6, 5, 1, 1, 1, 8};
const std::uint8_t kWeights35[66] = {
    10, 13, 10, 10, 14, 1, 1, 1, 10, 10, 12, 17, 12, 10, 10, 6, 6, 6, 6, 6, 19, 10,
    10, 13, 10, 10, 14, 1, 1, 1, 10, 10, 12, 17, 12, 10, 10, 6, 6, 6, 6, 6, 19, 10,
    6, 10, 12, 12, 13, 1, 1, 1, 13, 13, 12, 15, 16, 13, 12, 6, 6, 6, 6, 6, 12, 8};
const std::uint8_t kWeights41[66] = {
    3, 3, 3, 4, 3, 3, 2, 2, 2, 6, 4, 4, 5, 3, 2, 2, 2, 2, 2, 4, 8, 3,
    5, 5, 4, 4, 4, 3, 2, 2, 2, 4, 9, 4, 1, 1, 1, 3, 2, 2, 2, 5, 4, 3,
    1, 3, 4, 4, 4, 4, 5, 2, 2, 2, 2, 2, 4, 13, 6, 2, 2, 2, 2, 4, 1, 1};
const std::uint8_t kWeights47[66] = {
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 3, 3,
    1, 1, 1, 1, 18, 2, 2, 2, 2, 2, 3, 2, 2, 2, 3, 4, 3, 4, 3, 2, 1, 1,
    1, 1, 1, 1, 20, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 2, 3, 3, 2, 1, 2};
const std::uint8_t kWeights50[66] = {
    4, 4, 4, 3, 3, 8, 3, 3, 3, 3, 3, 3, 3, 3, 6, 6, 6, 3, 4, 4, 4, 3,
    5, 4, 5, 5, 5, 5, 5, 5, 8, 4, 2, 2, 2, 5, 3, 1, 1, 1, 3, 5, 5, 5,
    2, 4, 3, 3, 3, 4, 6, 2, 2, 2, 6, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 4};
// clang-format on

const std::uint8_t* stopWeightsOf(int id) {
    // Null is the ordinary answer: it stands for a machine whose weights come from its text. A new
    // weight array has no effect until it gets a case here.
    switch (id) {
    case 10:
        return kWeights10;
    case 19:
        return kWeights19;
    case 35:
        return kWeights35;
    case 41:
        return kWeights41;
    case 47:
        return kWeights47;
    case 50:
        return kWeights50;
    default:
        return nullptr;
    }
}

// ---- pay tables ----

constexpr std::uint32_t kAny = zPayTableEntry::AnyOrder;
// These two flags go with records that list a single symbol, where the symbol alone could not tell
// one record from the other.
constexpr std::uint32_t kTwo = zPayTableEntry::ExactlyTwo;
constexpr std::uint32_t kOne = zPayTableEntry::ExactlyOne;

using Table = std::vector<zPayTableEntry>;

// A set of pay tables together with the pointer list that the info record needs. ptr holds the
// addresses of the vectors' own storage, so no table may grow after finish. Moving a PayTables
// keeps those addresses valid, because a moved vector hands over its buffer; a copy's ptr would
// still point into the original.
struct PayTables {
    std::vector<Table> tables;              // table i + 1
    std::vector<const zPayTableEntry*> ptr; // entry 0 null

    // Call this once, after the last table has been added. The leading null lets a table be
    // reached by its number counted from 1: three tables give four entries, and ptr[3] is the
    // third table.
    void finish() {
        ptr.push_back(nullptr);
        for (Table& t : tables) {
            // The end record goes in before the address is taken, because push_back may move the
            // records to a new buffer.
            t.push_back(endRecord());
            ptr.push_back(t.data());
        }
    }
};

// One record of the top symbol (s, s, s) paying top[i] in table i + 1.
PayTables topAwardTables(int s, std::initializer_list<int> top) {
    // The length of top decides the number of tables: {1000, 2000, 10000} gives three, each with
    // one trio and the end record.
    PayTables p;
    for (int pay : top)
        p.tables.push_back({payRecord({s, s, s}, pay)});
    p.finish();
    return p;
}

// The twin-wild and crown tables: the wild's own trio, 7s, bars, cherries.
PayTables wildTables(int coins, std::initializer_list<int> top, int seven, int bar3, int bar2,
                     bool linesPayAlike) {
    // top needs at least as many values as coins, because the iterator moves on once per table
    // without a check against its end. Further values would be ignored.
    PayTables p;
    auto topPay = top.begin();
    for (int c = 1; c <= coins; ++c, ++topPay) {
        // With linesPayAlike only the wild trio's pay changes from table to table. Three 6s pay 80
        // in all five tables of machine 41, but 80, 160, 240, 320 and 400 on machine 46, which
        // passes false.
        int k = linesPayAlike ? 1 : c;
        // Symbol 5 has three records: the full trio pays 10 * k, the kTwo record 5 * k and the
        // kOne record 2 * k. The mixed trio {2, 3, 4} carries kAny, so it is not tied to the order
        // written here.
        p.tables.push_back({payRecord({1, 1, 1}, *topPay), payRecord({6, 6, 6}, seven * k),
                            payRecord({4, 4, 4}, bar3 * k), payRecord({3, 3, 3}, bar2 * k),
                            payRecord({2, 2, 2}, 10 * k), payRecord({5, 5, 5}, 10 * k),
                            payRecord({5}, 5 * k, kTwo), payRecord({2, 3, 4}, 5 * k, kAny),
                            payRecord({5}, 2 * k, kOne)});
    }
    p.finish();
    return p;
}

PayTables emberTables() {
    PayTables p;
    // The bar pays do not grow with the coins: the same four records, at 60, 40, 20 and 10, go
    // into all three tables.
    Table bars = {payRecord({4, 4, 4}, 60), payRecord({3, 3, 3}, 40), payRecord({2, 2, 2}, 20),
                  payRecord({2, 3, 4}, 10, kAny)};
    p.tables.push_back(bars);
    // Table 1 has the bars alone. Tables 2 and 3 put the records with symbols 1 and 5 ahead of
    // them, and k doubles those from one table to the next: the trio of 1s pays 500 in table 2 and
    // 1000 in table 3.
    for (int k = 1; k <= 2; ++k) {
        Table t = {payRecord({1, 1, 1}, 500 * k), payRecord({5, 5, 5}, 150 * k),
                   payRecord({1, 1, 5}, 100 * k), payRecord({1, 5, 5}, 100 * k)};
        t.insert(t.end(), bars.begin(), bars.end());
        p.tables.push_back(t);
    }
    p.finish();
    return p;
}

// The top trio here is made of three different symbols, 4, 5 and 6, so topAwardTables, which
// repeats one symbol, cannot build it.
PayTables spcLinesTables() {
    PayTables p;
    for (int pay : {2400, 4800, 10000})
        p.tables.push_back({payRecord({4, 5, 6}, pay)});
    p.finish();
    return p;
}

// All the sets are built on the first call, whatever the id, and last until the program ends, so
// the info records can keep pointers into them. Machines 8, 10, 19, 35, 45, 47 and 50, whose rows
// have a line schedule, get top awards alone. Machines 9, 34, 41 and 46 name no schedule and get
// full tables.
const PayTables& payTablesOf(int id) {
    // finish is never called on this one, so its ptr is empty and does not even hold the leading
    // null. The Module constructor tests for that.
    static const PayTables none;
    static const PayTables t8 = spcLinesTables();
    static const PayTables t9 = emberTables();
    static const PayTables t10 = topAwardTables(1, {1000, 2000, 3000, 4000, 6000});
    static const PayTables t19 = topAwardTables(1, {2000, 4000, 6000, 8000, 10000});
    static const PayTables t34 = wildTables(3, {5000, 10000, 15000}, 60, 40, 20, false);
    static const PayTables t35 = topAwardTables(1, {5000, 10000, 15000});
    static const PayTables t41 = wildTables(5, {800, 1600, 2400, 3200, 5000}, 80, 40, 25, true);
    static const PayTables t45 = topAwardTables(1, {1000, 2000, 10000});
    static const PayTables t46 = wildTables(5, {800, 1600, 2400, 3200, 5000}, 80, 40, 25, false);
    static const PayTables t47 = topAwardTables(1, {1000, 2000, 5000});
    // Nine values make nine tables: the first eight pay 2000 and the ninth 5000.
    static const PayTables t50 =
        topAwardTables(1, {2000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 5000});
    switch (id) {
    case 8:
        return t8;
    case 9:
        return t9;
    case 10:
        return t10;
    case 19:
        return t19;
    case 34:
        return t34;
    case 35:
        return t35;
    case 41:
        return t41;
    case 45:
        return t45;
    case 46:
        return t46;
    case 47:
        return t47;
    case 50:
        return t50;
    default:
        return none;
    }
}

// ---- sprite definitions and the info records ----

// A schedule text of a row read against the row's symbols; none without a text.
std::optional<PaySchedule> parsed(const ScheduleText* text, const zSymbolEntry* symbols) {
    // The missing text carries through to the accessors: an empty optional here becomes a null
    // pointer from paySchedule or lineSchedule.
    if (!text)
        return std::nullopt;
    return PaySchedule(text->rules, symbols, text->order);
}

// Everything built for one machine, kept together because the parts point at each other: info at
// defs, defs at the three sprites, and creditCount at creditSound. A Module must therefore stay at
// one address. The list holds it through unique_ptr, so a growing list moves only the pointers.
struct Module {
    zSequenceDef creditSound{};
    zSpriteDef face;
    zSpriteDef logo;
    zSpriteDef creditCount;
    // A null entry closes the list, so a further sprite has to be added before it.
    zSpriteDef* defs[4] = {&face, &logo, &creditCount, nullptr};
    zMachineInfo info{};
    std::optional<PaySchedule> schedule;
    std::optional<PaySchedule> lineSchedule;

    explicit Module(const MachineRow& row)
        : schedule(parsed(row.schedule, row.symbols)),
          lineSchedule(parsed(row.lineSchedule, row.symbols)) {
        // Every slot is first set to 0xFFFF and then only the used ones are written: item 0 and
        // buttons 0 to 3. Slots beyond those keep 0xFFFF, not 0.
        for (auto& item : creditSound.items)
            item = 0xFFFF;
        for (auto& button : creditSound.buttons)
            button = 0xFFFF;
        creditSound.items[0] = 103;
        const std::uint16_t buttons[] = {0x400B, 0x4008, 0x4009, 0x400A};
        for (int i = 0; i < 4; ++i)
            creditSound.buttons[i] = buttons[i];
        creditSound.delay = 0;
        creditSound.count = 1500;
        creditSound.message = 0;

        face.id = -1;
        face.image = 0;
        face.priority = 10;
        face.frontPriority = 10;
        face.x = 354;
        face.y = 75;

        logo.id = 0x4034;
        // The cast to 16 bits loses nothing, as the rows' logo numbers run from 70 to 101. Rows of
        // one family may share a number: both Jumbleknot rows use 85.
        logo.image = static_cast<std::uint16_t>(row.logo);
        logo.priority = 10;
        logo.frontPriority = 10;
        logo.x = 347;
        logo.y = 497;
        // Only the logo sets this flag; face and creditCount leave their flags at the default.
        logo.flags = zSpriteDef::FromCommonLibrary;

        // Of the three sprites this is the one with a sound sequence. Its image, position and
        // priorities are not set here and keep the defaults of zSpriteDef.
        creditCount.id = 0x4001;
        creditCount.soundSequence = &creditSound;

        // A machine without tables of its own gets the shared empty set, and its payTables becomes
        // null and not a pointer to an empty list. The reference is to static data, so the pointer
        // taken from it outlives this constructor.
        const PayTables& tables = payTablesOf(row.id);
        info.libraryName = row.library;
        info.reserved = 0;
        info.reelFile = row.reelFile;
        info.machineId = row.id;
        info.maxCoins = row.coins;
        info.spriteDefs = defs;
        info.symbolTable = row.symbols;
        // The record's array type is not const; nothing writes through it.
        info.payTables =
            tables.ptr.empty() ? nullptr : const_cast<const zPayTableEntry**>(tables.ptr.data());
        // This is null for every machine except 10, 19, 35, 41, 47 and 50.
        info.stopWeights = stopWeightsOf(row.id);
        // One layout per screen size, from the smallest to the largest: entry 0 is 640 by 480 and
        // entry 2 is 1024 by 768. The trailing pair of each layout is zero.
        const std::int32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
        for (int i = 0; i < 3; ++i)
            info.screenLayouts[i] = {sizes[i][0], sizes[i][1], {0, 0}};
        info.marginA = zRect(1, 1, 1, 1);
        info.marginB = zRect(1, 1, 1, 1);
    }
};

// Building waits for the first call, so asking for one machine parses the schedules of all of
// them.
std::vector<std::unique_ptr<Module>>& modules() {
    // Built once and kept for the life of the plug-in.
    static std::vector<std::unique_ptr<Module>> all = [] {
        std::vector<std::unique_ptr<Module>> list;
        // The list follows the order of kRows, which is what lets moduleOf index it by id - 1.
        for (const MachineRow& row : kRows)
            list.push_back(std::make_unique<Module>(row));
        return list;
    }();
    return all;
}

// The range test comes first, so an id outside 1 to kMachineCount gives null without building the
// list, and id - 1 cannot be negative when it is cast to an unsigned index.
const Module* moduleOf(int id) {
    return id >= 1 && id <= kMachineCount ? modules()[static_cast<std::size_t>(id - 1)].get()
                                          : nullptr;
}

} // namespace

// The row is taken by position and its own number is not compared: id 5 returns kRows[4]. A row
// inserted or removed in the middle would shift all the rows after it, so the order must stay
// unbroken. Zero, negative and too large ids give null.
const MachineRow* machineRow(int id) {
    return id >= 1 && id <= kMachineCount ? &kRows[id - 1] : nullptr;
}

// The record belongs to the static module list, so the caller must not free it, and repeated calls
// for one id return the same address.
const zMachineInfo* machineInfo(int id) {
    const Module* m = moduleOf(id);
    return m ? &m->info : nullptr;
}

// Null has two meanings here: the id is out of range, or the row names no schedule of this kind.
// Machine 8 is such a row, having only a line schedule. The expression &* takes the address of the
// value inside the optional, so nothing is copied.
const PaySchedule* paySchedule(int id) {
    const Module* m = moduleOf(id);
    return m && m->schedule ? &*m->schedule : nullptr;
}

// Null for the same two reasons as paySchedule. Machine 41 gets null from both, and its pays are
// the records in its info's payTables.
const PaySchedule* lineSchedule(int id) {
    const Module* m = moduleOf(id);
    return m && m->lineSchedule ? &*m->lineSchedule : nullptr;
}

// Builds one pay record from a list of symbols closed by -1, so a list shorter than a trio is
// possible: {5} is stored as 5, -1 with the rest zero. The list length is not checked, so symbols
// must have room for the list and the closing -1; the calls in this file pass three symbols at
// most.
zPayTableEntry payRecord(std::initializer_list<int> symbols, std::int32_t pay,
                         std::uint32_t flags) {
    zPayTableEntry e{};
    int i = 0;
    for (int s : symbols)
        e.symbols[i++] = static_cast<std::int16_t>(s);
    // i now equals the number of symbols written, so an empty list puts the -1 in entry 0.
    e.symbols[i] = -1;
    e.pay = pay;
    e.flags = flags;
    return e;
}

// Closes a table: the first symbol and the pay are both -1. The pays listed in this file are
// positive, so none of their records can be mistaken for it. PayTables::finish adds it to each
// table, and the table builders therefore leave it out.
zPayTableEntry endRecord() {
    return payRecord({}, -1);
}
