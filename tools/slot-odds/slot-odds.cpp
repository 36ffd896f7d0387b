// Odds of the machines, computed on the game's own machine objects.
//
//   slot-odds list
//   slot-odds odds <id|all> [--text FILE]
//   slot-odds pay <id> <coins> <r1> <r2> <r3> [<above r1 r2 r3> <below r1 r2 r3>]
//
// The machine archive is read from slots/machines.bin below the current folder, or else
// below the build's output folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "MachineCatalogue.h"
#include "MachineOdds.h"
#include "zError.h"
#include "zSlotMachine.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: slot-odds list\n"
                         "       slot-odds odds <id|all> [--text FILE]\n"
                         "       slot-odds pay <id> <coins> <r1> <r2> <r3> "
                         "[<above r1 r2 r3> <below r1 r2 r3>]\n");
    return 2;
}

bool readId(const char* text, int& id) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 1 || v > kMachineCount)
        return false;
    id = static_cast<int>(v);
    return true;
}

std::unique_ptr<zSlotMachine> build(int id) {
    std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
    if (!m || !m->ReelsLoaded()) {
        std::fprintf(stderr, "machine %d: its reels do not load\n", id);
        return nullptr;
    }
    return m;
}

int printOdds(int id) {
    std::unique_ptr<zSlotMachine> m = build(id);
    if (!m)
        return 1;
    for (int c = 1; c <= machineRow(id)->coins; ++c)
        std::printf("%s\n", formatOdds(machineOdds(*m, id, c)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    if (!std::filesystem::exists("slots/machines.bin")) {
#ifdef SLOT_ODDS_DATA_DIR
        if (chdir(SLOT_ODDS_DATA_DIR) != 0) {
            std::fprintf(stderr, "cannot enter %s\n", SLOT_ODDS_DATA_DIR);
            return 1;
        }
#endif
    }
    std::string command = argv[1];
    try {
        if (command == "list" && argc == 2) {
            for (int id = 1; id <= kMachineCount; ++id) {
                const MachineRow& row = *machineRow(id);
                std::printf("%d %s \"%s\" %d %d\n", id, row.className, row.title, row.coins,
                            row.lines);
            }
            return 0;
        }
        if (command == "odds" && (argc == 3 || argc == 5)) {
            std::string which = argv[2];
            if (argc == 5) {
                int id = 0;
                if (which == "all" || !readId(argv[2], id) || std::string(argv[3]) != "--text")
                    return usage();
                std::ifstream in(argv[4], std::ios::binary);
                if (!in) {
                    std::fprintf(stderr, "%s: cannot read\n", argv[4]);
                    return 1;
                }
                std::stringstream text;
                text << in.rdbuf();
                char scratch[] = "/tmp/slot-odds-XXXXXX";
                if (!mkdtemp(scratch))
                    return 1;
                std::string dir = scratch;
                int rc = 1;
                std::string back = std::filesystem::current_path().string();
                if (writeSingleArchive(dir, machineRow(id)->reelFile, text.str()) &&
                    chdir(dir.c_str()) == 0) {
                    rc = printOdds(id);
                    if (chdir(back.c_str()) != 0)
                        rc = 1;
                }
                std::filesystem::remove_all(dir);
                return rc;
            }
            if (which == "all") {
                int rc = 0;
                for (int id = 1; id <= kMachineCount; ++id)
                    rc |= printOdds(id);
                return rc;
            }
            int id = 0;
            if (!readId(argv[2], id))
                return usage();
            return printOdds(id);
        }
        if (command == "pay" && (argc == 7 || argc == 13)) {
            int id = 0;
            if (!readId(argv[2], id))
                return usage();
            int coins = std::atoi(argv[3]);
            if (coins < 1 || coins > machineRow(id)->coins)
                return usage();
            std::string centre[3] = {argv[4], argv[5], argv[6]};
            std::string above[3], below[3];
            bool rows = argc == 13;
            if (rows)
                for (int r = 0; r < 3; ++r) {
                    above[r] = argv[7 + r];
                    below[r] = argv[10 + r];
                }
            // Loaded or not, the machine's reels are replaced by exactly these stops.
            std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
            std::printf("%d\n", static_cast<int>(tokenPay(*m, coins, centre, rows ? above : nullptr,
                                                          rows ? below : nullptr)));
            return 0;
        }
    } catch (const zError& e) {
        std::fprintf(stderr, "slot-odds: %s\n", e.getMessage().c_str());
        return 1;
    }
    return usage();
}
