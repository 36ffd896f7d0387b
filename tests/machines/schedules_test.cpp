// Pay schedules of the single-line machines and the line pays of the multi-line machines,
// evaluated through each machine's own CalcPay on reels made of exactly the stops shown.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "MachineFixtures.h"
#include "PaySchedule.h"
#include "Schedules.h"
#include "SymbolTables.h"
#include "zError.h"

namespace {

// One row of either pay table below. The pays are whole awards in credits for the coins played,
// not amounts per coin, and the last text is printed only when the row fails.
struct PayCase {
    int id;
    int coins;
    const char* r1;
    const char* r2;
    const char* r3;
    int pay;
    const char* why;
    // Rows of three stops above and below the middle one, written as one string with a space
    // between tokens. They default to null so that rows concerned only with the middle stops can
    // leave them out; a multi-line row may give one, both or neither.
    const char* above = nullptr;
    const char* below = nullptr;
};

} // namespace

// Each row puts three stops on the reels by token and compares the machine's whole pay with a
// fixed number. Neighbouring rows mark the edges of a rule: the same stops just below and at the
// coin count where a bonus starts, or the same symbols in and out of reel order.
TEST(Schedules, SingleLinePays) {
    // Multiplied pays can be checked by hand. For machine 34 at 1 coin, TJ 7 7 pays 540, which is
    // 60 x 9; at 2 coins, TJ TJ CH pays 1620, which is 10 x 2 coins x 81. A bonus replaces the
    // product instead of adding to it: three XW on machine 24 at 3 coins pay 2500, not 800 x 3 =
    // 2400.
    const PayCase cases[] = {
        {24, 3, "XW", "XW", "~~", 0, "two wilds beside a blank pay nothing"},
        {24, 2, "XW", "CH", "7", 20, "a wild with one cherry: 10 x coins"},
        {24, 3, "XW", "XW", "XW", 2500, "three wilds at 3 coins: the bonus, not 2400"},
        {24, 1, "XW", "XW", "3B", 160, "two wilds quadruple three 3B"},
        {44, 3, "XW", "XW", "XW", 2500, "machine 44 pays as machine 24"},
        {43, 2, "XW", "7", "7", 320, "machine 43 pays as machine 24 at 2 coins"},
        {25, 2, "JW", "JW", "JW", 5000, "three JW at 2 coins"},
        {25, 2, "7", "7", "7", 500, "three 7 at 2 coins"},
        {25, 2, "BB", "OB", "BB", 50, "an OB stop pays as BB"},
        {32, 1, "JW", "BB", "~~", 5, "machine 32 pays as machine 25"},
        {26, 3, "JW", "JW", "JW", 10000, "three JW at 3 coins"},
        {27, 4, "JW", "JW", "JW", 4000, "1000 x coins below the maximum"},
        {27, 5, "JW", "JW", "JW", 12000, "the bonus at 5 coins"},
        {14, 1, "R7", "H7", "B7", 2, "one R7 at 1 coin: rule 24 only"},
        {14, 3, "R7", "H7", "B7", 10000, "R7 H7 B7 in order at 3 coins"},
        {14, 2, "B7", "B7", "B7", 0, "three B7 need 3 coins, and no lower rule holds at 2"},
        {14, 2, "H7", "H7", "~~", 8, "exactly two H7 at 2 coins"},
        {14, 1, "~~", "~~", "~~", 2, "three blanks"},
        {13, 1, "R7", "R7", "R7", 1199, "three R7 at 1 coin"},
        {13, 2, "R7", "H7", "B7", 4800, "R7 H7 B7 at 2 coins"},
        {13, 3, "B7", "H7", "R7", 240, "sevens out of order: 80 x coins"},
        {9, 1, "Y7", "Y7", "Y7", 0, "three Y7 need 2 coins"},
        {9, 1, "~~", "~~", "~~", 2, "three blanks pay 2"},
        {9, 3, "Y7", "Y7", "Y7", 1000, "the 3-coin table"},
        {9, 3, "7", "Y7", "7", 200, "any order of Y7, 7, 7"},
        {16, 1, "Y7", "Y7", "Y7", 0, "three Y7 need 2 coins"},
        {16, 2, "7", "Y7", "7", 50, "7/Y7 mixed at 2 coins"},
        {20, 1, "R7", "H7", "B7", 239, "R7 H7 B7 in reel order"},
        {20, 1, "H7", "R7", "B7", 50, "the same sevens out of order"},
        {20, 1, "WS", "~~", "~~", 2, "a lone WS"},
        {20, 1, "~~", "~~", "~~", 1, "three blanks"},
        {1, 2, "R7", "H7", "B7", 5000, "the 2-coin top award"},
        {1, 1, "OR", "HB", "UB", 50, "over and under stops pay as their bars"},
        {2, 3, "R7", "R7", "R7", 1000, "three R7 at 3 coins"},
        {2, 3, "XS", "RB", "RB", 0, "the re-spin symbol pays nothing"},
        {5, 2, "7", "7", "DJ", 1000, "machine 5 pays as machine 6"},
        {6, 3, "7", "7", "DJ", 2500, "the 3-coin bonus"},
        {6, 1, "KV", "~~", "KV", 2, "KV on reel 3"},
        {3, 2, "JW", "JP", "JW", 1600, "JW and JP are one symbol for the top award"},
        {3, 1, "~P", "JP", "JP", 2, "rule 11 refuses ~P on reel 1"},
        {3, 1, "~~", "JP", "JP", 5, "rule 11 takes a blank on reel 1"},
        {4, 3, "JW", "1B", "~P", 15, "machine 4's rule 11"},
        {4, 3, "JW", "JP", "JP", 2500, "three of JW/JP at 3 coins"},
        {7, 5, "XD", "XD", "XD", 25000, "machine 7 has no bonus: three XD are 7/XD, XD, XD"},
        {15, 3, "XD", "XD", "XD", 25000, "machine 15's bonus"},
        {15, 1, "XD", "CH", "1B", 50, "any, CH, XD"},
        {11, 3, "BS", "XL", "BS", 1000, "BS counts with XL"},
        {11, 3, "XL", "XL", "XL", 10000, "the 3-coin top award"},
        {36, 2, "XL", "XL", "XL", 2500, "machine 36 pays as machine 11"},
        {17, 5, "XL", "XL", "XL", 5000, "1000 x coins"},
        {37, 5, "XL", "XL", "XL", 5000, "the bonus at 5 coins"},
        {37, 4, "XL", "XL", "XL", 2000, "500 x coins below the maximum"},
        {12, 3, "GQ", "GQ", "GQ", 15000, "the 3-coin top award"},
        {12, 2, "GQ", "R7", "GQ", 3000, "GQ, GQ, R7"},
        {18, 5, "GQ", "GQ", "GQ", 20000, "the 5-coin bonus"},
        {18, 1, "CH", "~~", "~~", 2, "a lone cherry"},
        {21, 3, "DJ", "DJ", "DJ", 4000, "the 3-coin top award"},
        {21, 1, "1B", "7B", "R7", 2, "three non-blanks"},
        {22, 3, "DS", "DS", "DS", 10000, "the 3-coin top award"},
        {22, 1, "R7", "DS", "DS", 1200, "R7, DS, DS in reel order"},
        {22, 1, "DS", "DS", "R7", 480, "DS, DS, R7"},
        {22, 1, "DS", "RB", "DS", 40, "DS, RB, DS"},
        {22, 2, "~~", "~~", "~~", 2, "three blanks pay the coins"},
        {23, 2, "WD", "WD", "WD", 5000, "three WD at 2 coins"},
        {23, 1, "XL", "WD", "XL", 400, "XL and WD together"},
        {28, 2, "XW", "XW", "XW", 1600, "800 x coins"},
        {29, 3, "XW", "XW", "XW", 2400, "3 coins pay the product: the table stops at 2"},
        {29, 3, "O1", "U1", "1B", 30, "over and under stops pay as 1B"},
        {30, 2, "XW", "XW", "XW", 1600, "no bonus below 3 coins"},
        {31, 3, "XW", "XW", "XW", 2500, "the bonus at 3 coins"},
        {38, 3, "DC", "DC", "DC", 4000, "the 3-coin top award"},
        {38, 2, "DC", "~~", "~~", 4, "a lone DC"},
        {38, 1, "~~", "DC", "~~", 2, "a lone DC"},
        {39, 2, "SD", "US", "JW", 50, "US pays as SD"},
        {40, 3, "JW", "JW", "JW", 10000, "the 3-coin bonus"},
        {42, 2, "XC", "XC", "XC", 2500, "the 2-coin top award"},
        {42, 1, "~~", "~~", "XC", 2, "a lone XC"},
        {48, 2, "JW", "JW", "JW", 5000, "the 2-coin top award"},
        {49, 3, "JW", "JW", "JW", 10000, "the 3-coin bonus"},
        {49, 1, "ST", "JW", "ST", 100, "ST with JW"},
        {34, 2, "TJ", "TJ", "~~", 0, "two TJ beside a blank pay nothing"},
        {34, 2, "TJ", "TJ", "CH", 1620, "two TJ make three cherries, x81"},
        {34, 1, "TJ", "7", "7", 540, "one TJ makes three 7, x9"},
        {46, 5, "XW", "XW", "XW", 5000, "the 5-coin table"},
        {46, 1, "U2", "XW", "2B", 50, "an under stop pays as its bar; the wild doubles"},
    };
    // EXPECT rather than ASSERT, so one wrong pay does not hide the rows after it. The message
    // repeats the machine, coins and stops because all rows share this one source line.
    for (const PayCase& c : cases)
        EXPECT_EQ(payOf(c.id, c.coins, c.r1, c.r2, c.r3), c.pay)
            << "machine " << c.id << " " << c.coins << " coins " << c.r1 << " " << c.r2 << " "
            << c.r3 << ": " << c.why;
}

// Here the coins also decide which lines are played, and the expected number is the sum over those
// lines. A row can therefore fail because of a wrong line shape as well as a wrong pay.
TEST(Schedules, MultiLinePays) {
    const PayCase cases[] = {
        {8, 1, "R7", "H7", "B7", 2400, "reel order on line 1"},
        {8, 1, "B7", "H7", "R7", 80, "out of order: any three sevens"},
        {8, 3, "~~", "~~", "~~", 10002, "R7 H7 B7 on line 3, blanks on lines 1 and 2", "~~ ~~ ~~",
         "R7 H7 B7"},
        {50, 9, "~~", "XC", "~~", 5030, "three XC on line 9, and XC, XC on lines 2, 4, 5",
         "XC ~~ XC", nullptr},
        {50, 9, "XC", "XC", "XC", 2020, "three XC on line 1, XC, XC on lines 6 and 7"},
        {50, 1, "XC", "XC", "XC", 2000, "one coin plays line 1 only"},
        {45, 3, "~~", "~~", "~~", 10000, "three WD on line 3", nullptr, "WD WD WD"},
        {45, 1, "7", "7", "WD", 200, "7, 7, WD"},
        {10, 5, "XC", "XC", "XC", 1004, "line 1's table, and a lone XC on lines 4 and 5"},
        {10, 1, "XC", "7", "7", 300, "one wild: the line schedule"},
        {35, 3, "TJ", "TJ", "TJ", 5000, "line 1's table"},
        {35, 1, "TJ", "TJ", "CH", 810, "the line schedule, not the single-line x81"},
        {47, 1, "QW", "QW", "7", 960, "the line schedule"},
        {19, 1, "GQ", "GQ", "GQ", 2000, "line 1's table"},
        {41, 1, "XW", "7", "7", 160, "the wild doubles three 7"},
        {41, 5, "XW", "XW", "XW", 800, "line 1 pays the line-1 table"},
    };
    // The neighbouring rows are passed on even when null; in the single-line test the same helper
    // is called without them.
    for (const PayCase& c : cases)
        EXPECT_EQ(payOf(c.id, c.coins, c.r1, c.r2, c.r3, c.above, c.below), c.pay)
            << "machine " << c.id << " " << c.coins << " coins: " << c.why;
}

// The constructor itself must throw, so a misspelt rule stops a schedule from being built instead
// of turning into a rule that never matches.
TEST(Schedules, UnreadableRulesAreRefused) {
    // Each text breaks one part of the form "slot, slot, slot | pay", where a bonus after the pay
    // must name its coins. Keep a single fault in each, or a row could pass for the wrong reason.
    const char* bad[] = {
        "XX, XW, XW | 10x",    // token not in the table
        "XW, XW | 10x",        // two slots
        "XW, XW, XW 10x",      // no pay
        "XW, XW, XW | 10x 5@", // bonus without coins
        "XW, XW, XW | ten",
    };
    for (const char* rule : bad)
        EXPECT_THROW(PaySchedule(rule, symbols::kWOPL, PaySchedule::AnyOrder), zError) << rule;
}

TEST(Schedules, AnswersDoNotDependOnTheOrderOfQuestions) {
    // Each schedule remembers the rule of every trio it was asked about: two copies asked
    // in opposite orders must agree on every trio, table symbols, blanks and strangers alike.
    for (int id = 1; id <= kMachineCount; ++id) {
        // The row is dereferenced unchecked, so every id from 1 to kMachineCount must have one.
        const MachineRow& row = *machineRow(id);
        // A machine may lack either schedule; a null one is skipped, not counted as a failure.
        for (const ScheduleText* text : {row.schedule, row.lineSchedule}) {
            if (!text)
                continue;
            // Two separate objects are essential: a single one would answer the second pass from
            // what it remembered in the first, and the comparison would prove nothing.
            PaySchedule forward(text->rules, row.symbols, text->order);
            PaySchedule backward(text->rules, row.symbols, text->order);
            // Two values meant to lie outside the table. They would also expose answers stored
            // under a key that is too narrow: cut to eight bits, 300 becomes 44 and -1 becomes
            // 255.
            std::vector<int> symbols = {-1, 300};
            // The table has no stored length; an entry with a null token ends it.
            for (const zSymbolEntry* e = row.symbols; e->token; ++e)
                symbols.push_back(e->symbol);
            // Every ordered trio, repeats included, because some rules depend on reel order. The
            // count is the cube of the symbols: 10 table entries and the 2 strangers give 12 x 12
            // x 12 = 1728 trios.
            std::vector<std::array<int, 3>> trios;
            for (int a : symbols)
                for (int b : symbols)
                    for (int c : symbols)
                        trios.push_back({a, b, c});
            // Both vectors are indexed by trio, not by the order of asking, so they can be
            // compared element by element.
            std::vector<int> first(trios.size()), second(trios.size());
            for (std::size_t i = 0; i < trios.size(); ++i)
                first[i] = forward.matchingRule(trios[i].data());
            // The index is unsigned, so it is tested before it is lowered: the body runs from size
            // - 1 down to 0, and an empty list is never entered.
            for (std::size_t i = trios.size(); i-- > 0;)
                second[i] = backward.matchingRule(trios[i].data());
            EXPECT_EQ(first, second) << "machine " << id;
            // Asked again, the remembered answers stand.
            for (std::size_t i = 0; i < trios.size(); ++i)
                ASSERT_EQ(forward.matchingRule(trios[i].data()), first[i]) << "machine " << id;
        }
    }
}
