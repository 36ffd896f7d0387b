#pragma once
// The run over all machines that the simulation dialog sets up and the machine start carries
// on: while it is active the cabinet plays no sounds and the machine start takes the next
// machine with the stakes of the run. The dialog sets it; the machine start clears active and
// spins when the cycle ends. One for the whole plug-in; user-interface thread only.
#include <cstdint>

#include "zString.h"

struct AllMachinesRun {
    bool active = false;
    bool exactOdds = false; // each machine's exact odds instead of a simulation
    std::int32_t spins = 0;
    zString fileName;    // the log every machine's report is appended to
    int nextMachine = 1; // the id the machine start takes next while the run is active
};

AllMachinesRun& allMachinesRun();
