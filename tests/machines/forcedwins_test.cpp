// Forced-win lists: their notation, their lengths, and that every machine can show every
// combination it may force on the reels of its definition text.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "GameRandom.h"
#include "MachineFixtures.h"
#include "WinList.h"
#include "zError.h"
#include "zRandom.h"
#include "zReelSymbol.h"

// Checks the forced-win lists from their text to their pay. parseWinList is first tried on small
// notations and then on the lists in each machine's row, where a trio holds the symbol numbers for
// reels 1 to 3. The later tests load the reels from the archive and call MakeWin, which fills an
// array of three stops; the test itself sets them on the reels before it asks CalcPay. Draws come
// from a generator installed with setGameRandom, and it has to be removed again before it is
// destroyed.
TEST(WinList, Notation) {
    struct Case {
        const char* notation;
        std::vector<WinTrio> trios;
    } cases[] = {
        {"415", {{4, 1, 5}}},
        {"11.12.13", {{11, 12, 13}}},
        {"*133", {{1, 3, 3}, {3, 1, 3}, {3, 3, 1}}},
        {"all{1,4} but 111 444",
         {{1, 1, 4}, {1, 4, 1}, {1, 4, 4}, {4, 1, 1}, {4, 1, 4}, {4, 4, 1}}},
        {"all{1,4} with 4; 222",
         {{1, 1, 4}, {1, 4, 1}, {1, 4, 4}, {4, 1, 1}, {4, 1, 4}, {4, 4, 1}, {4, 4, 4}, {2, 2, 2}}},
        {"{5,1}x{6,1}x{7,1} but 111",
         {{5, 6, 7}, {5, 6, 1}, {5, 1, 7}, {5, 1, 1}, {1, 6, 7}, {1, 6, 1}, {1, 1, 7}}},
        {"*1.12.12 555 555", {{1, 12, 12}, {12, 1, 12}, {12, 12, 1}, {5, 5, 5}, {5, 5, 5}}},
    };
    // Order matters in this comparison, since a random index picks from the list. A star moves the
    // first symbol through the three places: *133 gives 133, 313, 331. Of the 8 trios of all{1,4},
    // "but 111 444" leaves 6 and "with 4" keeps the 7 that hold a 4. In a product the last reel
    // changes fastest, and repeated trios such as 555 555 are kept.
    for (const Case& c : cases)
        EXPECT_EQ(parseWinList(c.notation), c.trios) << c.notation;
    // One bad text per kind: too few symbols, an open brace, a star with two symbols, an empty
    // "but" and a product of two sets.
    for (const char* bad : {"41", "all{1,4", "*1.2", "all{1,4} but", "{1}x{2}"})
        EXPECT_THROW(parseWinList(bad), zError) << bad;
}

TEST(WinList, ListLengthsOfEveryMachine) {
    // Lengths of the lists for classes -1, 85 and 175 (0: the top award is placed on a line).
    const int lengths[kMachineCount][3] = {
        {1, 1, 26},  {1, 1, 26},  {8, 9, 56},  {8, 9, 56},  {1, 1, 2},   {1, 3, 3},   {1, 2, 30},
        {0, 1, 2},   {1, 1, 2},   {0, 4, 9},   {1, 19, 26}, {1, 12, 37}, {1, 2, 26},  {1, 1, 2},
        {1, 2, 30},  {1, 1, 1},   {1, 19, 52}, {1, 2, 86},  {0, 6, 32},  {1, 12, 14}, {1, 22, 20},
        {1, 30, 38}, {2, 43, 70}, {1, 10, 16}, {1, 7, 7},   {1, 7, 7},   {1, 14, 14}, {1, 7, 12},
        {1, 4, 22},  {1, 5, 18},  {1, 5, 18},  {1, 7, 7},   {1, 7, 7},   {1, 1, 1},   {0, 6, 24},
        {1, 19, 26}, {1, 19, 52}, {1, 27, 15}, {1, 7, 7},   {1, 7, 7},   {0, 6, 9},   {1, 4, 18},
        {1, 7, 12},  {1, 7, 12},  {0, 7, 7},   {1, 1, 2},   {0, 9, 12},  {1, 7, 7},   {1, 7, 14},
        {0, 7, 12},
    };
    for (int id = 1; id <= kMachineCount; ++id) {
        const MachineRow& row = *machineRow(id);
        const int* n = lengths[id - 1];
        // A machine without a winTop list counts as 0 here; the other two lists are present for
        // all machines.
        EXPECT_EQ(row.winTop ? static_cast<int>(parseWinList(row.winTop).size()) : 0, n[0]) << id;
        EXPECT_EQ(parseWinList(row.win85).size(), static_cast<std::size_t>(n[1])) << id;
        EXPECT_EQ(parseWinList(row.win175).size(), static_cast<std::size_t>(n[2])) << id;
    }
}

TEST(ForcedWins, EveryListedCombinationStandsOnTheReels) {
    for (int id = 1; id <= kMachineCount; ++id) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            // Reported without ending the test, so the remaining machines are still checked.
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        const MachineRow& row = *machineRow(id);
        for (const char* list : {row.winTop, row.win85, row.win175}) {
            if (!list)
                continue;
            // Each symbol is looked up on its own reel, because a trio can be forced only if all
            // three reels have a stop for it.
            for (const WinTrio& t : parseWinList(list))
                for (int r = 0; r < 3; ++r)
                    EXPECT_NE(m->reelSet.findStopBySymbol(r, t[static_cast<std::size_t>(r)]),
                              nullptr)
                        << "machine " << id << " reel " << r + 1 << " symbol " << t[r];
        }
    }
}

TEST(ForcedWins, TopAwardsPayTheTopAward) {
    // Every draw of every machine's top-award path, at the maximum bet, shows its top award.
    for (int id = 1; id <= kMachineCount; ++id) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        if (!m->ReelsLoaded()) {
            ADD_FAILURE() << "machine " << id << ": its reels do not load";
            continue;
        }
        const MachineRow& row = *machineRow(id);
        // The number of different outcomes: one per line where tokens are placed, otherwise one
        // per listed trio. With 40 draws for each, an even draw practically never misses one; 9
        // lines make 360 draws.
        int draws = row.topTokens ? row.lines : static_cast<int>(parseWinList(row.winTop).size());
        zRandom rng(12345);
        setGameRandom(&rng);
        for (int k = 0; k < 40 * draws; ++k) {
            zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
            m->MakeWin(-1, syms);
            // Fatal, because the stops go straight onto the reels.
            ASSERT_TRUE(syms[0] && syms[1] && syms[2]) << "machine " << id;
            for (int r = 0; r < 3; ++r)
                m->reelSet.setStop(r, syms[r]);
            // The top award is due at the full bet, and CalcPay reads the bet from lastBet.
            m->lastBet = row.coins;
            std::int32_t pay = m->CalcPay();
            // A lower bound that all machines of a kind share, not the exact award of each.
            EXPECT_GE(pay, row.topTokens ? 800 : 500) << "machine " << id;
        }
        setGameRandom(nullptr);
    }
}

TEST(ForcedWins, OneEntryListsDrawNoRandomNumber) {
    std::unique_ptr<zSlotMachine> m = loadedMachine(34);   // 85 and 175 lists hold one trio each
    std::unique_ptr<zSlotMachine> fox = loadedMachine(23); // its top award is one of two
    zRandom rng(99);
    zRandom twin(99);
    setGameRandom(&rng);
    zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
    m->MakeWin(85, syms);
    EXPECT_EQ(rng.getSeed(), twin.getSeed());
    EXPECT_EQ(syms[0]->symbol, 4);
    m->MakeWin(-1, syms);
    EXPECT_EQ(rng.getSeed(), twin.getSeed());
    fox->MakeWin(-1, syms);
    // One draw among two brings the twin level again, so the choice between two trios costs
    // exactly one random number.
    twin.rand(2);
    EXPECT_EQ(rng.getSeed(), twin.getSeed());
    setGameRandom(nullptr);
}

TEST(ForcedWins, OtherClassesLeaveTheStopsAlone) {
    for (int id : {1, 8, 14, 41}) {
        std::unique_ptr<zSlotMachine> m = loadedMachine(id);
        zReelSymbol marker;
        // The address of a local marker shows whether MakeWin wrote to an entry; null could not be
        // told from an entry that was set to null.
        zReelSymbol* syms[3] = {&marker, &marker, &marker};
        m->MakeWin(1, syms);
        for (zReelSymbol* s : syms)
            EXPECT_EQ(s, &marker) << id;
    }
}

TEST(ForcedWins, AZeroPayTopAwardDoesNotMarkTheNextWin) {
    // Machine 16's top award pays nothing at one coin; the win after it is an ordinary one.
    std::unique_ptr<zSlotMachine> m = loadedMachine(16);
    // Set by hand to the state after a forced top award; settling a pay of 0 must clear it.
    m->forcedTopAward = 1;
    m->UpdateLostTime(0);
    EXPECT_FALSE(m->forcedTopAward);
    for (std::int32_t& c : m->lostTime)
        c = 10;
    // All counters start at 10, so 11 means that this win of 5 added one to counter 3 and did not
    // count as the top award.
    m->UpdateLostTime(5);
    EXPECT_EQ(m->lostTime[3], 11) << "an ordinary small win leaves the top-award counter running";
}
