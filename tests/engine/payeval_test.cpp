// Pay evaluation: pay-table lookup, wild substitution and the pay lines of multi-line machines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixtures.h"

namespace {

constexpr std::uint32_t kAny = zPayTableEntry::AnyOrder;
constexpr std::uint32_t kTwo = zPayTableEntry::ExactlyTwo;
constexpr std::uint32_t kOne = zPayTableEntry::ExactlyOne;

// A machine built without an archive: the tests write the symbols of its stops themselves.
struct PayBench {
    explicit PayBench(std::vector<std::vector<zPayTableEntry>> tables, unsigned short lines = 1)
        : tables_(std::move(tables)) {
        pointers_.push_back(nullptr);
        for (auto& t : tables_)
            pointers_.push_back(t.data());
        info_ = fixtureInfo(static_cast<int>(tables_.size()), pointers_.data());
        machine = std::make_unique<FixtureMachine>(&info_, lines);
        machine->lastBet = 1;
    }

    // Shows symbols a, b, c on the centre row (stop 2 of each reel).
    int pay(int a, int b, int c) {
        int s[3] = {a, b, c};
        for (int r = 0; r < 3; ++r) {
            machine->reelSet.stopAt(r, 1)->symbol = static_cast<std::int16_t>(s[r]);
            machine->reelSet.setStop(r, machine->reelSet.stopAt(r, 1));
        }
        return machine->CalcPay();
    }

    Workspace ws; // no archive: the reels stay unloaded
    std::vector<std::vector<zPayTableEntry>> tables_;
    std::vector<const zPayTableEntry*> pointers_;
    zMachineInfo info_;
    std::unique_ptr<FixtureMachine> machine;
};

} // namespace

TEST(TablePay, MatchRules) {
    PayBench bench({{
        payRecord({6, 6, 7}, 10),
        payRecord({7, 6, 6}, 20),
        payRecord({4, 5, 8}, 30, kAny),
        payRecord({3}, 40, kTwo),
        payRecord({3}, 50, kOne),
        endRecord(),
    }});
    struct Case {
        int a, b, c;
        bool keepOrder;
        int pay;
    } cases[] = {
        {7, 6, 6, false, 10}, // sorted: the 6, 6, 7 record pays, 7, 6, 6 never matches
        {6, 7, 6, false, 10},
        {7, 6, 6, true, 20}, // reel order: only 7, 6, 6 matches the second record
        {6, 6, 7, true, 10},
        {6, 7, 6, true, 0},
        {4, 4, 5, false, 30}, // any order, repeats allowed
        {8, 5, 4, true, 30},
        {4, 5, 9, false, 0},
        {3, 9, 3, false, 40}, // exactly two 3s
        {3, 3, 3, false, 0},  // three 3s are neither two nor one
        {9, 3, 1, false, 50}, // exactly one 3
        {-1, -1, -1, false, 0},
    };
    for (const Case& c : cases) {
        bench.machine->keepSymbolOrder = c.keepOrder;
        EXPECT_EQ(bench.pay(c.a, c.b, c.c), c.pay)
            << c.a << "," << c.b << "," << c.c << " keepOrder " << c.keepOrder;
    }
}

TEST(TablePay, EmptyTableOrMissingTablePaysNothing) {
    PayBench bench({{endRecord()}, {payRecord({1, 1, 1}, 5), endRecord()}});
    EXPECT_EQ(bench.pay(1, 1, 1), 0) << "table 1 is empty";
    bench.machine->lastBet = 2;
    EXPECT_EQ(bench.pay(1, 1, 1), 5) << "two coins read table 2";
    bench.machine->lastBet = 3;
    EXPECT_EQ(bench.pay(1, 1, 1), 0) << "no table for three coins";
}

TEST(LinePay, WildSubstitution) {
    constexpr int W = 9;
    struct Case {
        const char* what;
        std::vector<zPayTableEntry> table;
        int a, b, c;
        int multiplier1, multiplier2;
        bool asOwnSymbol, substitutesShown;
        int pay;
    } cases[] = {
        // clang-format off
        {"three wilds as they stand, no multiplier",
         {payRecord({7, 7, 7}, 50), payRecord({W, W, W}, 100), endRecord()},
         W, W, W, 5, 5, false, false, 100},
        {"one wild takes the best symbol, times the multiplier",
         {payRecord({7, 7, W}, 1000), payRecord({7, 7, 7}, 50), payRecord({1, 7, 7}, 80), endRecord()},
         7, W, 7, 5, 1, false, false, 400},
        {"one wild and two blanks pay nothing",
         {payRecord({-1, -1, W}, 3), payRecord({1, 1, 1}, 50), endRecord()},
         -1, W, -1, 1, 1, false, false, 0},
        {"one wild and two blanks, the wild as its own symbol",
         {payRecord({-1, -1, W}, 3), payRecord({1, 1, 1}, 50), endRecord()},
         -1, W, -1, 1, 1, true, false, 3},
        {"a paying substitution wins over the wild as itself",
         {payRecord({1, 1, W}, 900), payRecord({1, 1, 1}, 50), endRecord()},
         1, 1, W, 1, 1, true, false, 50},
        {"any symbol of the table",
         {payRecord({3, 3, 7}, 10), payRecord({3, 7, 7}, 20), payRecord({1, 3, 7}, 500), endRecord()},
         3, W, 7, 1, 1, false, false, 500},
        {"only symbols shown by the other stops",
         {payRecord({3, 3, 7}, 10), payRecord({3, 7, 7}, 20), payRecord({1, 3, 7}, 500), endRecord()},
         3, W, 7, 1, 1, false, true, 20},
        {"two wilds try every pair, times the two-wild multiplier",
         {payRecord({1, 2, 7}, 70), payRecord({7, 7, 7}, 50), endRecord()},
         W, 7, W, 1, 3, false, false, 210},
        {"two wilds limited to the shown symbol",
         {payRecord({1, 2, 7}, 70), payRecord({7, 7, 7}, 50), endRecord()},
         W, 7, W, 1, 3, false, true, 150},
        // clang-format on
    };
    for (const Case& c : cases) {
        PayBench bench({c.table});
        bench.machine->wild = W;
        bench.machine->multiplier1 = c.multiplier1;
        bench.machine->multiplier2 = c.multiplier2;
        bench.machine->wildAsOwnSymbol = c.asOwnSymbol;
        bench.machine->wildSubstitutesShown = c.substitutesShown;
        EXPECT_EQ(bench.pay(c.a, c.b, c.c), c.pay) << c.what;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(bench.machine->reelSet.getStop(r)->symbol, (r == 0   ? c.a
                                                                  : r == 1 ? c.b
                                                                           : c.c))
                << c.what << ": trials never touch the reel set";
    }
}

namespace {

// Writes symbols so that a reel shows above / centre / below around centre stop index.
void showColumn(zReelSet& reels, int reel, int centre, int above, int middle, int below) {
    reels.stopAt(reel, (centre + 21) % 22)->symbol = static_cast<std::int16_t>(above);
    reels.stopAt(reel, centre)->symbol = static_cast<std::int16_t>(middle);
    reels.stopAt(reel, (centre + 1) % 22)->symbol = static_cast<std::int16_t>(below);
    reels.setStop(reel, reels.stopAt(reel, centre));
}

} // namespace

TEST(EvaluatePayLines, BetLinesReadTheirOwnTables) {
    // Table L pays L, 10 L or 100 L for three 1s, 2s or 3s.
    std::vector<std::vector<zPayTableEntry>> tables;
    for (int l = 1; l <= 5; ++l)
        tables.push_back({payRecord({1, 1, 1}, l), payRecord({2, 2, 2}, 10 * l),
                          payRecord({3, 3, 3}, 100 * l), endRecord()});
    PayBench bench(tables, 5);
    // Centre row 1s, the row above 2s, the row below 3s. Reel 1's centre is stop 1, so its
    // row above is stop 22.
    showColumn(bench.machine->reelSet, 0, 0, 2, 1, 3);
    showColumn(bench.machine->reelSet, 1, 5, 2, 1, 3);
    showColumn(bench.machine->reelSet, 2, 21, 2, 1, 3);
    struct Case {
        int coins, pay;
    } cases[] = {{1, 1}, {2, 1 + 20}, {3, 1 + 20 + 300}, {5, 321}};
    for (const Case& c : cases) {
        bench.machine->lastBet = c.coins;
        EXPECT_EQ(bench.machine->CalcPay(), c.pay) << c.coins << " coins";
    }
}

TEST(EvaluatePayLines, NineLineShapes) {
    // Reel r shows 10 r + 1 above, 10 r + 2 in the centre, 10 r + 3 below; table L pays
    // only the symbols of line L, 2^(L - 1) coins.
    const int rows[9][3] = {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1},
                            {2, 1, 2}, {2, 3, 2}, {3, 2, 3}, {1, 2, 1}};
    std::vector<std::vector<zPayTableEntry>> tables;
    for (int l = 0; l < 9; ++l)
        tables.push_back(
            {payRecord({10 + rows[l][0], 20 + rows[l][1], 30 + rows[l][2]}, 1 << l), endRecord()});
    PayBench bench(tables, 9);
    for (int r = 0; r < 3; ++r)
        showColumn(bench.machine->reelSet, r, 10, 10 * (r + 1) + 1, 10 * (r + 1) + 2,
                   10 * (r + 1) + 3);
    bench.machine->lastBet = 9;
    EXPECT_EQ(bench.machine->CalcPay(), 511);
    bench.machine->lastBet = 4;
    EXPECT_EQ(bench.machine->CalcPay(), 15);
}

TEST(EvaluatePayLines, ShownSymbolsCoverEveryBetLine) {
    constexpr int W = 9;
    std::vector<std::vector<zPayTableEntry>> tables(
        3, {payRecord({3, 3, 7}, 10), payRecord({1, 3, 7}, 500), endRecord()});
    PayBench bench(tables, 3);
    bench.machine->wild = W;
    bench.machine->wildSubstitutesShown = 1;
    // Centre row 3, W, 7; symbol 1 shows only on the row above, reel 3.
    showColumn(bench.machine->reelSet, 0, 3, 2, 3, 2);
    showColumn(bench.machine->reelSet, 1, 3, 2, W, 2);
    showColumn(bench.machine->reelSet, 2, 3, 1, 7, 2);
    bench.machine->lastBet = 1;
    EXPECT_EQ(bench.machine->CalcPay(), 10) << "one line: the wild may be 3 or 7 only";
    bench.machine->lastBet = 2;
    EXPECT_EQ(bench.machine->CalcPay(), 500) << "line 2 shows a 1, so line 1's wild may be 1";
}

TEST(EvaluatePayLines, KeptLinePaysEqualEvaluatedOnes) {
    // Reels of symbols 1, 2, 3, 7 and the wild 9, with tables in which substitution, the
    // exact-count rules and, on three lines, the shown symbols of other lines all count.
    std::vector<std::vector<zPayTableEntry>> tables;
    for (int l = 1; l <= 3; ++l)
        tables.push_back({payRecord({1, 3, 7}, 500 * l), payRecord({3, 3, 7}, 10 * l),
                          payRecord({7, 7, 7}, 100, kAny), payRecord({2}, 3 * l, kTwo),
                          payRecord({1}, l, kOne), endRecord()});
    const int strip[3][22] = {
        {1, 9, 2, 3, 7, 2, -1, 9, 3, 3, 1, 7, 2, 9, -1, 7, 3, 1, 2, 9, 7, 3},
        {3, 9, 9, 2, 7, 1, 3, -1, 2, 7, 9, 1, 3, 2, 7, 9, 3, -1, 1, 2, 9, 7},
        {7, 2, 9, 1, 3, 7, 9, 2, -1, 3, 1, 9, 7, 7, 2, 3, 9, 1, -1, 7, 2, 3},
    };
    for (unsigned short lines : {1, 3}) {
        PayBench bench(tables, lines);
        bench.machine->wild = 9;
        bench.machine->multiplier1 = 2;
        bench.machine->multiplier2 = 5;
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 22; ++i)
                bench.machine->reelSet.stopAt(r, i)->symbol =
                    static_cast<std::int16_t>(strip[r][i]);
        // Every combination at every bet, by flag, evaluated afresh and through kept pays.
        auto allPays = [&](bool cached) {
            bench.machine->CacheLinePays(cached);
            std::vector<int> pays;
            for (int coins = 1; coins <= 3; ++coins)
                for (int a = 0; a < 22; ++a)
                    for (int b = 0; b < 22; ++b)
                        for (int c = 0; c < 22; ++c) {
                            bench.machine->showStops(a, b, c);
                            bench.machine->lastBet = coins;
                            pays.push_back(bench.machine->CalcPay());
                        }
            bench.machine->CacheLinePays(false);
            return pays;
        };
        std::vector<int> evaluated[2];
        for (int shownOnly = 0; shownOnly <= 1; ++shownOnly) {
            bench.machine->wildSubstitutesShown = static_cast<std::uint8_t>(shownOnly);
            evaluated[shownOnly] = allPays(false);
            EXPECT_TRUE(allPays(true) == evaluated[shownOnly])
                << lines << " lines, wildSubstitutesShown " << shownOnly;
        }
        // The fixture must make the shown symbols count, or the check proves little.
        EXPECT_NE(evaluated[0], evaluated[1]) << lines << " lines";
    }
}
