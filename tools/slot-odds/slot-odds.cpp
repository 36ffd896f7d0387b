// Odds of the machines, computed on the game's own machine objects.
//
//   slot-odds list
//   slot-odds odds <id|all>
//   slot-odds odds <id> --text FILE
//   slot-odds pay <id> <coins> <r1> <r2> <r3> [<above r1 r2 r3> <below r1 r2 r3>]
//   slot-odds simulate <id> <coins> <spins> [--seed N] [--file F]
//   slot-odds exact <id> <coins> [--file F]
//
// simulate and exact print the machine's own report of a simulation or of every weighted
// stop combination (and append it to F, as the game's simulation log).
//
// The machine archive is read from slots/machines.bin below the current folder, or else
// below the build's output folder.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "CommandLine.h"
#include "GameRandom.h"
#include "MachineArchiveFormat.h"
#include "MachineCatalogue.h"
#include "MachineOdds.h"
#include "zError.h"
#include "zRandom.h"
#include "zSimulation.h"
#include "zSimulationReport.h"
#include "zSlotMachine.h"

namespace {

// The archive is read from slots/machines.bin below the current folder, or else below the
// build's output folder.
void enterDataFolder() {
    if (std::filesystem::exists("slots/machines.bin"))
        return;
#ifdef SLOT_ODDS_DATA_DIR
    if (chdir(SLOT_ODDS_DATA_DIR) != 0)
        throw Failure(SLOT_ODDS_DATA_DIR, std::strerror(errno));
#endif
}

int readId(const std::string& text) {
    return static_cast<int>(CommandLine::number(text, 1, kMachineCount, "machine ids"));
}

std::unique_ptr<zSlotMachine> build(int id, const std::string& source) {
    std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
    if (!m)
        throw Failure(source, "machine " + std::to_string(id) + " cannot be made");
    if (!m->ReelsLoaded()) {
        const zReelSet::LoadFault& fault = m->reelSet.loadFault();
        std::string where = fault.line > 0 ? "line " + std::to_string(fault.line) + ": " : "";
        throw Failure(source, "machine " + std::to_string(id) +
                                  "'s reels do not load from it: " + where + fault.reason.c_str());
    }
    return m;
}

void printOdds(int id, const std::string& source) {
    std::unique_ptr<zSlotMachine> m = build(id, source);
    for (int c = 1; c <= machineRow(id)->coins; ++c)
        std::printf("%s\n", formatOdds(machineOdds(*m, id, c)).c_str());
}

// Odds of machine id with text as its definition, read from a scratch archive of its own.
void printOddsOfText(int id, const std::string& file) {
    std::string text = readWholeFile(file);
    if (text.size() > machine_archive::kMaxTextLength)
        throw Failure(file, "longer than a record can hold (" +
                                std::to_string(machine_archive::kMaxTextLength) + " bytes)");
    char scratch[] = "/tmp/slot-odds-XXXXXX";
    if (!mkdtemp(scratch))
        throw Failure("/tmp", std::string("no scratch folder: ") + std::strerror(errno));
    std::string dir = scratch;
    std::string back = std::filesystem::current_path().string();
    struct Cleanup {
        std::string dir, back;
        ~Cleanup() {
            if (chdir(back.c_str()) != 0)
                std::perror(back.c_str());
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir, back};
    if (!writeSingleArchive(dir, machineRow(id)->reelFile, text))
        throw Failure(dir, "the scratch archive cannot be written");
    if (chdir(dir.c_str()) != 0)
        throw Failure(dir, std::strerror(errno));
    printOdds(id, file);
}

// The report's lines on standard output; the progress is not shown.
class PrintedReport : public zSimulationReport {
public:
    void addLine(const zString& line) override { std::printf("%s\n", line.c_str()); }
    void setProgress(const zString&) override {}
};

int readCoins(int id, const std::string& text) {
    return static_cast<int>(CommandLine::number(text, 1, machineRow(id)->coins,
                                                "coin counts of machine " + std::to_string(id)));
}

// The options after the positional arguments of simulate and exact: --file F, and --seed N
// where allowed.
struct RunOptions {
    std::string file;
    bool seeded = false;
    std::uint32_t seed = 0;
};

RunOptions readRunOptions(const std::vector<std::string>& a, std::size_t from, bool seedAllowed) {
    RunOptions o;
    for (std::size_t i = from; i < a.size(); i += 2) {
        if (i + 1 >= a.size())
            throw UsageError(a[i] + " needs a value");
        if (a[i] == "--file" && o.file.empty()) {
            if (a[i + 1].empty())
                throw UsageError("--file needs a file name");
            // A name given here is the user's, taken against the current folder.
            o.file = std::filesystem::absolute(a[i + 1]).string();
        } else if (a[i] == "--seed" && seedAllowed && !o.seeded) {
            o.seeded = true;
            o.seed =
                static_cast<std::uint32_t>(CommandLine::number(a[i + 1], 0, 0xFFFFFFFFLL, "seeds"));
        } else {
            throw UsageError("unexpected argument '" + a[i] + "'");
        }
    }
    return o;
}

void printRun(const std::function<zSimulationResult(zSimulationReport&)>& body,
              const std::string& file) {
    PrintedReport report;
    zSimulationResult result = body(report);
    // The reels are known to load: what can still refuse the run is the log file.
    if (!result.ran)
        throw Failure(file, file.empty() ? result.why.c_str() : "cannot be opened for appending");
}

int run(const CommandLine& cl) {
    const std::vector<std::string>& a = cl.args();
    if (a.empty())
        throw UsageError("a command is needed");
    const std::string& command = a[0];
    if (command == "list") {
        if (a.size() != 1)
            throw UsageError("list takes no arguments");
        enterDataFolder();
        for (int id = 1; id <= kMachineCount; ++id) {
            const MachineRow& row = *machineRow(id);
            std::printf("%d %s \"%s\" %d %d\n", id, row.className, row.title, row.coins, row.lines);
        }
        return 0;
    }
    if (command == "odds") {
        if (a.size() == 2 && a[1] == "all") {
            enterDataFolder();
            for (int id = 1; id <= kMachineCount; ++id)
                printOdds(id, "slots/machines.bin");
            return 0;
        }
        if (a.size() == 4 && a[2] == "--text") {
            if (a[1] == "all")
                throw UsageError("a definition text is one machine's: give its id");
            int id = readId(a[1]);
            printOddsOfText(id, a[3]);
            return 0;
        }
        if (a.size() != 2)
            throw UsageError("odds takes a machine id or all, and optionally --text FILE");
        int id = readId(a[1]);
        enterDataFolder();
        printOdds(id, "slots/machines.bin");
        return 0;
    }
    if (command == "pay") {
        if (a.size() != 6 && a.size() != 12)
            throw UsageError("pay takes an id, a coin count and three (or nine) tokens");
        int id = readId(a[1]);
        int coins = readCoins(id, a[2]);
        std::string centre[3] = {a[3], a[4], a[5]};
        std::string above[3], below[3];
        bool rows = a.size() == 12;
        if (rows)
            for (int r = 0; r < 3; ++r) {
                above[r] = a[6 + static_cast<std::size_t>(r)];
                below[r] = a[9 + static_cast<std::size_t>(r)];
            }
        // Loaded or not, the machine's reels are replaced by exactly these stops.
        enterDataFolder();
        std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
        try {
            std::printf("%d\n", static_cast<int>(tokenPay(*m, coins, centre, rows ? above : nullptr,
                                                          rows ? below : nullptr)));
        } catch (const zError& e) {
            throw UsageError(e.getMessage().c_str());
        }
        return 0;
    }
    if (command == "simulate" || command == "exact") {
        const bool simulate = command == "simulate";
        const std::size_t positional = simulate ? 4 : 3;
        if (a.size() < positional)
            throw UsageError(simulate ? "simulate takes an id, a coin count and a spin count"
                                      : "exact takes an id and a coin count");
        int id = readId(a[1]);
        int coins = readCoins(id, a[2]);
        std::uint64_t spins = 0;
        if (simulate)
            spins =
                static_cast<std::uint64_t>(CommandLine::number(a[3], 0, INT64_MAX, "spin counts"));
        RunOptions options = readRunOptions(a, positional, simulate);
        enterDataFolder();
        std::unique_ptr<zSlotMachine> m = build(id, "slots/machines.bin");
        std::unique_ptr<zRandom> random;
        if (options.seeded) {
            random = std::make_unique<zRandom>(options.seed);
            setGameRandom(random.get());
        }
        struct Unseed {
            bool on;
            ~Unseed() {
                if (on)
                    setGameRandom(nullptr);
            }
        } unseed{options.seeded};
        zString file(options.file.c_str());
        printRun(
            [&](zSimulationReport& report) {
                return simulate ? zSimulation::simulate(*m, spins, coins, &report, file)
                                : zSimulation::exactOdds(*m, coins, &report, file);
            },
            options.file);
        return 0;
    }
    throw UsageError("unknown command '" + command + "'");
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl(argc, argv,
                   {"list", "odds <id|all>", "odds <id> --text FILE",
                    "pay <id> <coins> <r1> <r2> <r3> [<above r1 r2 r3> <below r1 r2 r3>]",
                    "simulate <id> <coins> <spins> [--seed N] [--file F]",
                    "exact <id> <coins> [--file F]"},
                   "Machine ids are 1 to " + std::to_string(kMachineCount) +
                       ". The machine archive is slots/machines.bin below the current\n"
                       "folder, or else below the build's output folder.\n");
    int rc = cl.run(run);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output: cannot be written\n", cl.program().c_str());
        return 1;
    }
    return rc;
}
