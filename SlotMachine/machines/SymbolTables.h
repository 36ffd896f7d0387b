/*
 * Makes the tables visible to other code as arrays of unknown length. sizeof does not work on
 * them, so a reader walks from the first entry to the one with the null token. The numbers behind
 * the declarations are the machine ids that the constructors hand to zMachineModule, such as 28
 * and 29 for kTAFR.
 */
#pragma once
// The symbol tables of the machines: token, picture and pay symbol of every stop name.
#include "zSymbolEntry.h"

namespace symbols {

extern const zSymbolEntry kSKYE[];   // 1, 2
extern const zSymbolEntry kJMBK[];   // 3, 4
extern const zSymbolEntry kWHRL[];   // 5, 6
extern const zSymbolEntry kDBO[];    // 7, 15
extern const zSymbolEntry kSPC3Ln[]; // 8
extern const zSymbolEntry kEMB[];    // 9, 16
extern const zSymbolEntry kCOPL[];   // 10, 42, 50
extern const zSymbolEntry kPLUM[];   // 11, 17, 36, 37
extern const zSymbolEntry kOPNQ[];   // 12
extern const zSymbolEntry kSPC[];    // 13, 14
extern const zSymbolEntry kPB[];     // 18, 19
extern const zSymbolEntry kQT[];     // 20
extern const zSymbolEntry kWQUD[];   // 21
extern const zSymbolEntry kSCPD[];   // 22
extern const zSymbolEntry kFOXH[];   // 23
extern const zSymbolEntry kWOPL[];   // 24, 41, 43, 44
extern const zSymbolEntry kPUFR[];   // 25, 26, 27, 32, 33
extern const zSymbolEntry kTAFR[];   // 28, 29
extern const zSymbolEntry kBMHP[];   // 30, 31
extern const zSymbolEntry kCCOP[];   // 34, 35
extern const zSymbolEntry kLTL[];    // 38
extern const zSymbolEntry kTMBL[];   // 39, 40
extern const zSymbolEntry kBNZT[];   // 45
extern const zSymbolEntry kWOPLG[];  // 46
extern const zSymbolEntry kWWOP[];   // 47
extern const zSymbolEntry kLNRW[];   // 48, 49

} // namespace symbols
