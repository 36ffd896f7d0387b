// The machine-definition text parser: arbitrary texts in the first archive record, loaded
// into a reel set bound to a small symbol table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWorkdir.h"
#include "GameRandom.h"
#include "MachineArchive.h"
#include "zRandom.h"
#include "zReelSet.h"
#include "zSymbolEntry.h"

namespace {

// The null-name entry ends the table, since the call to load passes no count.
const zSymbolEntry kSymbols[] = {
    {"AA", 1, 1}, {"BB", 2, 2}, {"CC", 3, 3}, {"7", 7, 7}, {"WW", 9, 9}, {nullptr, -1, -1},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static, so the folder and the generator are set up once and the generator's state carries
    // over from one input to the next.
    static FuzzWorkdir dir;
    static zRandom rng(1);
    if (size > 0x7FFF)
        return 0;
    std::string record;
    // Four header bytes come before the text: two zeros, then its length, low byte first, so 300
    // bytes give 2C 01. The size limit above keeps the length within these two bytes.
    record += '\0';
    record += '\0';
    record += static_cast<char>(size & 0xFF);
    record += static_cast<char>(size >> 8);
    record.append(reinterpret_cast<const char*>(data), size);
    // Skips the header, so the length stays as written.
    unscrambleRecord(record.data() + 4, static_cast<int>(size));
    dir.writeArchive(record.data(), record.size());

    dir.run([&] {
        setGameRandom(&rng);
        zReelSet reels;
        bool ok = reels.load("slots/dboos3cm.txt", kSymbols);
        for (int r = 0; r < zReelSet::kReels; ++r) {
            int total = 0;
            for (int i = 0; i < zReelSet::kStops; ++i) {
                const zReelSymbol* stop = reels.stopAt(r, i);
                if (ok && !stop->name)
                    std::abort();
                // Weights of zero or less add nothing: 3, -1 and 2 must total 5. After a refused
                // load each reel must total 0.
                if (stop->weight > 0)
                    total += stop->weight;
            }
            if (total != reels.getTotal(r) || (!ok && total != 0))
                std::abort();
        }
        reels.spin();
        for (int r = 0; r < zReelSet::kReels; ++r) {
            reels.findStopBySymbol(r, 1);
            reels.findStopByTokens(r, "AA", "BB", "");
            // A reel without positive weights may have no stop even after a spin.
            if (ok && reels.getTotal(r) > 0 && !reels.getStop(r))
                std::abort();
        }
        setGameRandom(nullptr);
    });
    return 0;
}
