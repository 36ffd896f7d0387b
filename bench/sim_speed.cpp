// Speed of the measuring runs on one machine at one coin count, in one process: Simulate's
// spins per second against the exact walk's visits per second (weighted, and visit by visit
// as the pick lists give them), with the odds tool's machineOdds over the same combinations
// as the reference. Prints absolutes and ratios to machineOdds.
//
//   sim_speed [SPINS] [id:coins ...]      (defaults: 1000000 20:1 50:9 35:3)
//
// Runs in the folder holding slots/machines.bin (the build's output folder by default).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameRandom.h"
#include "MachineCatalogue.h"
#include "MachineOdds.h"
#include "zRandom.h"
#include "zSimulation.h"
#include "zSlotMachine.h"
#include "zString.h"

namespace {

double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists("slots/machines.bin"))
        std::filesystem::current_path(SIM_SPEED_DATA_DIR);
    unsigned long long spins = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    std::vector<std::pair<int, int>> cases;
    for (int i = 2; i < argc; ++i) {
        int id = 0, coins = 0;
        if (std::sscanf(argv[i], "%d:%d", &id, &coins) == 2)
            cases.emplace_back(id, coins);
    }
    if (cases.empty())
        cases = {{20, 1}, {50, 9}, {35, 3}};
    zRandom rng(12345);
    setGameRandom(&rng);
    std::printf("%-8s %14s %14s %14s %14s %9s %9s %9s\n", "machine", "odds visits/s", "sim spins/s",
                "exact visits/s", "each visits/s", "sim/odds", "exact/odds", "each/odds");
    for (const auto& c : cases) {
        const int id = c.first, coins = c.second;
        std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
        if (!m || !m->ReelsLoaded() || coins < 1 || coins > m->maxBet) {
            std::fprintf(stderr, "sim_speed: machine %d at %d coins cannot be run\n", id, coins);
            return 1;
        }
        MachineOdds odds;
        double tOdds = seconds([&] { odds = machineOdds(*m, id, coins); });
        zSimulationResult sim, exact, each;
        double tSim =
            seconds([&] { sim = zSimulation::simulate(*m, spins, coins, nullptr, zString()); });
        double tExact =
            seconds([&] { exact = zSimulation::exactOdds(*m, coins, nullptr, zString()); });
        double tEach = seconds([&] {
            each =
                zSimulation::exactOdds(*m, coins, nullptr, zString(), zSimulation::Walk::EachVisit);
        });
        if (exact.won != each.won || exact.spins != odds.visits) {
            std::fprintf(stderr, "sim_speed: machine %d: the walks disagree\n", id);
            return 1;
        }
        double rOdds = static_cast<double>(odds.visits) / tOdds;
        double rSim = static_cast<double>(sim.spins) / tSim;
        double rExact = static_cast<double>(exact.spins) / tExact;
        double rEach = static_cast<double>(each.spins) / tEach;
        char name[16];
        std::snprintf(name, sizeof name, "%d@%d", id, coins);
        std::printf("%-8s %14.0f %14.0f %14.0f %14.0f %9.3f %9.3f %9.3f\n", name, rOdds, rSim,
                    rExact, rEach, rSim / rOdds, rExact / rOdds, rEach / rOdds);
    }
    setGameRandom(nullptr);
    return 0;
}
