#pragma once
// The measuring runs of a machine: many paid spins through its own outcome engine and pay
// evaluation, or every weighted combination of its three reels' stops. Each reports how often
// every stop came up, the coins played and won, and the pay combinations met, to a report and
// optionally to a log file it appends to.
//
// The runs change the machine they are given (its stops, last bet, losing-run counters and
// whatever its features keep); onTwin keeps a live machine as it was.
#include <cstdint>
#include <functional>

#include "zString.h"

class zOutputFile;
class zSimulationReport;
class zSlotMachine;

struct zSimulationResult {
    bool ran = false; // false: nothing was run, and why says why
    zString why;
    bool cancelled = false;  // the report asked to stop; the figures cover what was done
    std::uint64_t spins = 0; // spins played, or combinations visited
    std::int64_t played = 0; // coins
    std::int64_t won = 0;
    // What the machine's credits would be after starting at 0x7FFFFFFF: 0x7FFFFFFF - played +
    // won, held within 32 bits.
    std::int32_t credits = 0x7FFFFFFF;
};

class zSimulation {
public:
    static constexpr std::int32_t kStartCredits = 0x7FFFFFFF;

    // How the exact walk visits the combinations: one by one through the pick lists, or each
    // distinct trio of stops once with the product of their weights. Automatic takes the
    // weighted walk except for the machines whose pay re-spins at random.
    enum class Walk { Automatic, EachVisit, Weighted };

    // spins paid spins of coins coins each.
    static zSimulationResult simulate(zSlotMachine& machine, std::uint64_t spins, int coins,
                                      zSimulationReport* report, const zString& fileName);
    // Every combination of the pick lists' entries, at coins coins.
    static zSimulationResult exactOdds(zSlotMachine& machine, int coins, zSimulationReport* report,
                                       const zString& fileName, Walk walk = Walk::Automatic);

    // Runs run on a machine of the live one's id made by the factory without a main window,
    // with the live losing-run counters copied in, so the live machine and everything it
    // keeps stay as they were whatever happens. A machine the factory does not make runs in
    // place, and its base state (credits, bets, win, counters, stops) is put back afterwards.
    static zSimulationResult onTwin(zSlotMachine& live,
                                    const std::function<zSimulationResult(zSlotMachine&)>& run);

    // The pay-combination list: a count line and a header, then one line per entry, each to
    // the report and, when given, to the file.
    static void printPayCombinations(zSimulationReport* report, zOutputFile* file);
};
