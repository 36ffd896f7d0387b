/*
 * Creates the run on the first call and returns that same object afterwards.
 */
#include "AllMachinesRun.h"

AllMachinesRun& allMachinesRun() {
    static AllMachinesRun run;
    return run;
}
