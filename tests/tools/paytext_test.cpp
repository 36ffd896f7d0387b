// What a cabinet's pay glass shows for each slot of a pay rule: the symbol the row is about,
// not the machine's own symbol that may stand in for it.
#include <gtest/gtest.h>

#include <string>

#include "PayText.h"

namespace {

struct GlassCase {
    const char* written;
    const char* own;
    const char* shown;
};

TEST(PayGlass, ShowsTheSymbolARowIsAbout) {
    const GlassCase cases[] = {
        {"JW", "JW", "JW"},    // the own symbol's row
        {"JW/7", "JW", "7"},   // sevens, the wild allowed
        {"XW/3B", "XW", "3B"}, // triple bars
        {"JW/1B/2B/3B/BB", "JW", "ANY BAR"},
        {"RB/HB/BB", "JW", "ANY BAR"}, // no wild among them
        {"XW/2B/3B/7", "XW", "2B"},    // mixed: the first other symbol
        {"7B/7", "JW", "7B"},          // a seven-bar is not a bar
        {"any", "JW", "any"},
        {"blank", "JW", "blank"},
        {"any but JW", "JW", "any but JW"},
        {"CH", "", "CH"}, // a machine without an own symbol
    };
    for (const GlassCase& c : cases)
        EXPECT_EQ(glassToken(c.written, c.own), c.shown) << c.written;
}

TEST(PayGlass, ReadsEachRuleIntoItsSlotsAndPay) {
    const std::vector<PayLine> lines = payLines("JW, JW, JW | 500x 10000@3\n"
                                                "R: JW/7, JW/7, any | 40x\n"
                                                "no rule here\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].alternatives, (std::vector<std::string>{"JW", "JW", "JW"}));
    EXPECT_EQ(payAt(lines[0].pay, 3), 10000);
    EXPECT_EQ(payAt(lines[0].pay, 2), 1000);
    EXPECT_EQ(lines[1].alternatives, (std::vector<std::string>{"JW/7", "JW/7", "any"}));
    EXPECT_EQ(payAt(lines[1].pay, 2), 80);
}

} // namespace
