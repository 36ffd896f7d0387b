/*
 * Holds the constant data that turns the stop names on a machine's reels into a picture number and
 * a pay symbol. Machines with the same symbol set share a table, and each table closes with a null
 * token. The two numbers agree for a plain stop and differ where a stop pays as another one or has
 * no picture of its own. The header has to come before the definitions, since a namespace-scope
 * const is otherwise local to its source file.
 */
#include "SymbolTables.h"

namespace symbols {

// Closing entry: the null token marks the end, because the extern declarations carry no length. A
// new table needs it as its last entry.
#define END                                                                                        \
    { nullptr, -1, -1 }

// Over and under stops have their own pictures but pay as their bar: OR (5) and UR (8) both pay as
// RB, symbol 2. The pictures are bar + 3 for over and bar + 6 for under, so HB at 3 gives OH 6 and
// UH 9. zMachineModule::remarkOverUnder counts on these distances.
const zSymbolEntry kSKYE[] = {
    {"XS", 1, 1},   {"RB", 2, 2},   {"HB", 3, 3},   {"BB", 4, 4}, {"OR", 5, 2},
    {"OH", 6, 3},   {"OB", 7, 4},   {"UR", 8, 2},   {"UH", 9, 3}, {"UB", 10, 4},
    {"R7", 11, 11}, {"H7", 12, 12}, {"B7", 13, 13}, END};
// The P tokens share the picture of the plain stop and add 100 to its pay symbol: 2B is 3 and 3,
// 2P is 3 and 103. They look alike but can pay differently.
const zSymbolEntry kJMBK[] = {{"JW", 1, 1},   {"1B", 2, 2},   {"2B", 3, 3},    {"3B", 4, 4},
                              {"7", 5, 5},    {"JP", 1, 101}, {"1P", 2, 102},  {"2P", 3, 103},
                              {"3P", 4, 104}, {"7P", 5, 105}, {"~P", -1, 200}, END};
const zSymbolEntry kWHRL[] = {{"KV", 1, 1}, {"JW", 3, 3}, {"DJ", 2, 2}, {"1B", 4, 4},
                              {"2B", 5, 5}, {"3B", 6, 6}, {"7", 7, 7},  END};
const zSymbolEntry kDBO[] = {{"7", 6, 6},  {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                             {"CH", 5, 5}, {"XD", 1, 1}, END};
const zSymbolEntry kSPC3Ln[] = {{"R7", 4, 4}, {"H7", 5, 5}, {"B7", 6, 6}, {"RB", 1, 1},
                                {"HB", 2, 2}, {"BB", 3, 3}, END};
const zSymbolEntry kEMB[] = {{"7", 5, 5},  {"1B", 2, 2}, {"2B", 3, 3},
                             {"3B", 4, 4}, {"Y7", 1, 1}, END};
const zSymbolEntry kCOPL[] = {{"7", 5, 5},  {"1B", 2, 2}, {"2B", 3, 3},
                              {"3B", 4, 4}, {"XC", 1, 1}, END};
// BS has pay symbol 0, which stays distinct from the -1 that centreSymbols gives for a missing
// stop.
const zSymbolEntry kPLUM[] = {{"7", 5, 5},  {"1B", 2, 2},  {"2B", 3, 3}, {"3B", 4, 4},
                              {"XL", 1, 1}, {"BS", -1, 0}, END};
const zSymbolEntry kOPNQ[] = {{"GQ", 1, 1}, {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                              {"CH", 5, 5}, {"7B", 6, 6}, {"R7", 7, 7}, END};
const zSymbolEntry kSPC[] = {{"R7", 4, 4}, {"B7", 6, 6}, {"H7", 5, 5}, {"RB", 1, 1},
                             {"HB", 2, 2}, {"BB", 3, 3}, END};
const zSymbolEntry kPB[] = {{"R7", 6, 6}, {"7B", 5, 5}, {"1B", 2, 2}, {"2B", 3, 3},
                            {"3B", 4, 4}, {"CH", 7, 7}, {"GQ", 1, 1}, END};
const zSymbolEntry kQT[] = {{"R7", 5, 5}, {"H7", 6, 6}, {"B7", 7, 7}, {"RB", 2, 2},
                            {"HB", 3, 3}, {"BB", 4, 4}, {"WS", 1, 1}, END};
const zSymbolEntry kWQUD[] = {{"DJ", 1, 1}, {"1B", 2, 2}, {"7B", 3, 3},
                              {"R7", 4, 4}, {"B7", 5, 5}, END};
const zSymbolEntry kSCPD[] = {{"DS", 1, 1}, {"RB", 2, 2}, {"HB", 3, 3}, {"BB", 4, 4},
                              {"R7", 5, 5}, {"H7", 6, 6}, {"B7", 7, 7}, END};
const zSymbolEntry kFOXH[] = {{"XL", 1, 1}, {"WD", 2, 2}, {"RB", 3, 3}, {"HB", 4, 4}, {"BB", 5, 5},
                              {"R7", 6, 6}, {"H7", 7, 7}, {"B7", 8, 8}, END};
const zSymbolEntry kWOPL[] = {{"7", 6, 6},  {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                              {"CH", 5, 5}, {"XW", 1, 1}, END};
// OB pays as BB, symbol 5, but has no picture number.
const zSymbolEntry kPUFR[] = {{"JW", 1, 1}, {"1B", 2, 2}, {"2B", 3, 3},  {"3B", 4, 4},
                              {"7", 6, 6},  {"BB", 5, 5}, {"OB", -1, 5}, END};
const zSymbolEntry kTAFR[] = {{"XW", 1, 1}, {"1B", 2, 2},  {"2B", 3, 3},   {"3B", 4, 4},
                              {"O1", 5, 2}, {"O2", 6, 3},  {"O3", 7, 4},   {"U1", 8, 2},
                              {"U2", 9, 3}, {"U3", 10, 4}, {"CH", 11, 11}, {"7", 12, 12},
                              END};
// With over stops only, picture 8 is CH. Remarking under stops would take a CH below a 1B for its
// under stop (2 + 6 = 8), so a row with this table must not ask for that.
const zSymbolEntry kBMHP[] = {{"XW", 1, 1}, {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4}, {"O1", 5, 2},
                              {"O2", 6, 3}, {"O3", 7, 4}, {"CH", 8, 8}, {"7", 9, 9},  END};
const zSymbolEntry kCCOP[] = {{"7", 6, 6},  {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                              {"CH", 5, 5}, {"TJ", 1, 1}, END};
const zSymbolEntry kLTL[] = {{"DC", 1, 1}, {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                             {"R7", 5, 5}, {"H7", 6, 6}, {"B7", 7, 7}, END};
// US pays as SD, so symbolIsOne holds for both.
const zSymbolEntry kTMBL[] = {{"SD", 1, 1}, {"US", -1, 1}, {"1B", 3, 3}, {"2B", 4, 4},
                              {"3B", 5, 5}, {"7", 6, 6},   {"JW", 2, 2}, END};
const zSymbolEntry kBNZT[] = {{"7", 6, 6},  {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                              {"CH", 5, 5}, {"WD", 1, 1}, END};
// Pictures 5 to 10 match the numbers overUnderImage derives from the tokens.
const zSymbolEntry kWOPLG[] = {
    {"7", 12, 12},  {"1B", 2, 2},  {"2B", 3, 3}, {"3B", 4, 4}, {"U1", 8, 2},
    {"U2", 9, 3},   {"U3", 10, 4}, {"O1", 5, 2}, {"O2", 6, 3}, {"O3", 7, 4},
    {"CH", 11, 11}, {"XW", 1, 1},  END};
const zSymbolEntry kWWOP[] = {{"7", 6, 6},  {"1B", 2, 2}, {"2B", 3, 3}, {"3B", 4, 4},
                              {"CH", 5, 5}, {"QW", 1, 1}, END};
const zSymbolEntry kLNRW[] = {{"ST", 1, 1}, {"JW", 2, 2}, {"1B", 3, 3}, {"2B", 4, 4},
                              {"3B", 5, 5}, {"CH", 6, 6}, {"7", 7, 7},  END};

#undef END

} // namespace symbols
