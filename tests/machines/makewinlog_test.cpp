// The log lines of the forced-win paths.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRandom.h"
#include "LogCapture.h"
#include "MachineFixtures.h"
#include "TempDir.h"
#include "zLogWindow.h"
#include "zRandom.h"
#include "zReelSymbol.h"
#include "zString.h"

namespace {

// The main log, echoed to a file that is read back.
using Log = LogCapture;

} // namespace

// Works out the whole log in advance: a twin generator tells which trio MakeWin will draw, and the
// stops it returns supply the names for the last line.
TEST(MakeWinLog, TrioPath) {
    std::unique_ptr<zSlotMachine> m = loadedMachine(24); // class 85: *112 *133 *115 444
    zRandom rng(42);
    zRandom twin(42);
    setGameRandom(&rng);
    // The range must equal the list's length, 3 + 3 + 3 + 1 = 10; another range would predict
    // another trio.
    int k = twin.rand(10);
    Log log;
    zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
    m->MakeWin(85, syms);
    setGameRandom(nullptr);
    // In the order in which the notation expands, so k can index it: k = 7 is the second trio of
    // *115, which is 1 5 1.
    static const int kTrios[10][3] = {{1, 1, 2}, {1, 2, 1}, {2, 1, 1}, {1, 3, 3}, {3, 1, 3},
                                      {3, 3, 1}, {1, 1, 5}, {1, 5, 1}, {5, 1, 1}, {4, 4, 4}};
    const int* t = kTrios[k];
    char chosen[80], looking[120];
    std::snprintf(chosen, sizeof chosen, "    OK 003 (i=%d), array=(%d,%d,%d)", k, t[0], t[1],
                  t[2]);
    std::snprintf(looking, sizeof looking, "    Looking for (%d,%d,%d), result=(%s,%s,%s)", t[0],
                  t[1], t[2], syms[0]->name, syms[1]->name, syms[2]->name);
    // The first OK 003 line is written before a trio is chosen: its i is 10, one past the last
    // index, and its array is still -1. The second shows the choice.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"    OK 001", "    OK 002",
                                        "    OK 003 (i=10), array=(-1,-1,-1)", chosen, looking}));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(syms[r]->symbol, t[r]);
}

TEST(MakeWinLog, MachinesThatLogTheirEntry) {
    struct Case {
        int id;
        int leastWin;
        std::vector<std::string> lines;
    } cases[] = {
        {14,
         1,
         {"-->SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=1",
          "<--SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3])"}},
        {8,
         1,
         {"-->SPC3Ln::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=1", "    OK8",
          "    OK9", "-->SPC3Ln::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=1"}},
        {41, 1, {}},
    };
    // Class 1 forces nothing on these machines, so only the tracing lines remain. The lists are
    // compared whole: an extra line fails, and machine 41 must log nothing.
    for (const Case& c : cases) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(c.id);
        // Created before MakeWin so that it catches every line, and anew for each case so that the
        // machines' lines do not mix.
        Log log;
        zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
        m->MakeWin(c.leastWin, syms);
        EXPECT_EQ(log.lines(), c.lines) << c.id;
    }
}

TEST(MakeWinLog, ThreeSevensOfMachine8) {
    std::unique_ptr<zSlotMachine> m = loadedMachine(8);
    // One draw of three per seed; 39 seeds are there to reach all three branches.
    for (int seed = 1; seed < 40; ++seed) {
        zRandom rng(seed);
        zRandom twin(seed);
        setGameRandom(&rng);
        int k = twin.rand(3);
        Log log;
        zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
        m->MakeWin(-1, syms);
        setGameRandom(nullptr);
        // Indexed by the draw. The step numbers run the other way, so draw 0 logs the OK3 steps
        // and draw 2 the OK1 steps; the text is matched exactly, repeats included.
        static const char* const kSteps[3][4] = {
            {"    OK3.1", "    OK3.1", "    OK3.2", "    OK4"},
            {"    OK2.1", "    OK2.2", "    OK2.3", "    OK3"},
            {"    OK1.1", "    OK1.2", "    OK1.3", "    OK2"}};
        std::vector<std::string> expected = {
            "-->SPC3Ln::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=-1",
            "    OK1, ran=" + std::to_string(k)};
        for (const char* step : kSteps[k])
            expected.push_back(step);
        EXPECT_EQ(log.lines(), expected);
        // R7, H7, B7 stand on line k + 1: the centre row, the row above or the row below.
        static const char* const kTokens[3] = {"R7", "H7", "B7"};
        for (int r = 0; r < 3; ++r) {
            // MakeWin returns the stops for the centre row. For draw 1 the sevens stand one stop
            // above them and for draw 2 one stop below, so the neighbour is the one to check.
            const zReelSymbol* shown = k == 0   ? syms[r]
                                       : k == 1 ? m->reelSet.stopAbove(r, syms[r])
                                                : m->reelSet.stopBelow(r, syms[r]);
            EXPECT_STREQ(shown->name, kTokens[r]) << "draw " << k;
        }
    }
}
