#pragma once
// Exact odds of a machine over every weighted combination of its three reels, and the
// expected return of play for the machines whose features re-spin or hold.
#include <cstdint>
#include <string>

class zSlotMachine;

struct MachineOdds {
    int id = 0;
    int coins = 0;
    double returnRate = 0;         // coins won per coin played
    double hitRate = 0;            // share of paid spins that win
    double topOdds = 0;            // spins per top award; 0 when the top award cannot come up
    long double coinsWon = 0;      // over all visits (an expectation for machines with features)
    unsigned long long visits = 0; // T1 x T2 x T3
    bool exact = true;             // false for the expected return of a feature machine
};

// Odds of machine id (built, reels loaded) at coins coins.
MachineOdds machineOdds(zSlotMachine& machine, int id, int coins);

// Pay of the machine for the given tokens on the centre row (and, for multi-line machines,
// the rows above and below), through its own CalcPay. Throws zError for an unknown token.
std::int32_t tokenPay(zSlotMachine& machine, int coins, const std::string centre[3],
                      const std::string* above, const std::string* below);

// Writes an archive holding text as the record of reelFile into dir/slots/machines.bin; false
// when that fails or the text is longer than a record holds.
bool writeSingleArchive(const std::string& dir, const char* reelFile, const std::string& text);

// One line of the odds listing: "<id> <coins> <return>% <hit>% 1:<odds> <won> <visits>".
std::string formatOdds(const MachineOdds& odds);
