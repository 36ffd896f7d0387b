// The rows of the machine selection list against the machines themselves, and the lookups
// over them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "MachineCatalogue.h"
#include "MachineListRows.h"

namespace {

// Every title the player sees, in order; compared byte for byte.
const char* const kTitles[kMachineListRows] = {
    "1 Payline",
    "Puffwing Rungs - 2 Coin",
    "Puffwing Rungs - 3 Coin",
    "Puffwing Rungs - 5 Coin",
    "Quill Twenty - 1 Coin",
    "Taffelo Rungs - 2 Coin",
    "Taffelo Rungs - 3 Coin",
    "Sketchy Loose Plum - 3 Coin",
    "Sketchy Loose Plum - 5 Coin",
    "Lantern Row - 2 Coin",
    "Lantern Row - 3 Coin",
    "Fox & Hen - 2 Coin",
    "Opaline Quints - 3 Coin",
    "Twin Quidlets - 3 Coin",
    "Twin Opaline - 3 Coin",
    "Twin Opaline Grande - 5 Coin",
    "Penta Boost - 5 Coin",
    "Skyburst Eve  - 2 Coin",
    "Skyburst Eve - 3 Coin",
    "Jumbleknot - 2 Coin",
    "Jumbleknot - 3 Coin",
    "Scorch Pods - 3 Coin",
    "Boomerhop - 2 Coin",
    "Boomerhop - 3 Coin",
    "Tumblestrike - 2 Coin",
    "Tumblestrike - 3 Coin",
    "Hopping Newt - 2 Coin",
    "Hopping Newt - 3 Coin",
    "Loot Lode! - 3 Coin",
    "Violet Fever - 2 Coin",
    "Violet Fever - 3 Coin",
    "Scarlet, Pearl & Cobalt - 3 Coin #1",
    "Scarlet, Pearl & Cobalt - 3 Coin #2",
    "Ember 7 - 2 Coin",
    "Ember 7 - 3 Coin",
    "Whirl Onward - 2 Coin",
    "Whirl Onward - 3 Coin",
    "Decima Boost - 3 Coin",
    "Decima Boost - 5 Coin",
    "Crowned Opaline - 2 Coin",
    "Crowned Crowned Opaline - 3 Coin",
    "Loose Plum - 3 Coin",
    "Loose Plum - 5 Coin",
    "3 Paylines",
    "Twin Twin Opaline",
    "Bonanza Thicket",
    "Scarlet, Pearl & Cobalt",
    "Crowned Crowned Opaline",
    "5 Paylines",
    "Twin Opaline",
    "Penta Boost",
    "Crowned Opaline",
    "9 Paylines",
    "Crowned Opaline ",
};

// The number after "SS:" at the head of the machine's definition text.
int ssNumberOfText(int id) {
    // The first six characters of reelFile are skipped and the rest is looked up under
    // MACHINES_TEXT_DIR, so the id must have a catalogue row and its reelFile must be at least six
    // characters long.
    std::ifstream in(std::string(MACHINES_TEXT_DIR) + "/" + (machineRow(id)->reelFile + 6));
    // A file that cannot be opened leaves head empty, which ends as -1 below instead of stopping
    // the test here.
    std::string head;
    in >> head;
    // rfind with position 0 can match only at the very start, so it serves as a starts-with test:
    // "SS:4512" gives 4512. Digits must follow the colon, because stoi throws when there are none.
    return head.rfind("SS:", 0) == 0 ? std::stoi(head.substr(3)) : -1;
}

TEST(MachineListRows, TitlesAndOrderAreThePlayersAndEachMachineIsListedOnce) {
    std::set<int> ids;
    for (int row = 0; row < kMachineListRows; ++row) {
        SCOPED_TRACE(row);
        const MachineListRow& r = machineListRow(row);
        EXPECT_STREQ(r.title, kTitles[row]);
        // An ss number of 0 marks a header row. Headers carry a negative id and have no catalogue
        // entry to compare, so the machine checks are skipped for them.
        if (r.ssNumber == 0) {
            EXPECT_LT(r.id, 0) << "a header";
            continue;
        }
        // Fatal, unlike the checks around it, because the lines below look the id up in the
        // catalogue and dereference the result.
        ASSERT_TRUE(r.isMachine());
        EXPECT_TRUE(ids.insert(r.id).second) << "machine " << r.id << " listed twice";
        EXPECT_STREQ(r.title, machineRow(r.id)->title) << "the machine's own title";
        EXPECT_EQ(r.ssNumber, ssNumberOfText(r.id)) << "the ss number its text starts with";
    }
    // 54 rows less the four headers at rows 0, 43, 48 and 52 leave 50 different machines.
    EXPECT_EQ(ids.size(), 50u);
    // Two titles differ from a neighbour's form by a single blank, so trimming or collapsing
    // blanks would break them: row 17 has two before the dash, and row 53 ends in one where row 51
    // does not.
    EXPECT_EQ(machineListRow(17).title, std::string("Skyburst Eve  - 2 Coin"));
    EXPECT_EQ(machineListRow(53).title, std::string("Crowned Opaline "));
}

TEST(MachineListRows, Lookups) {
    struct Case {
        const char* title;
        bool machine;
        // Row of the nearest header above the title, or -1 when the title is no machine's.
        int header;
    };
    // The match is exact in case and blanks: "Crowned Opaline" is row 51 under header 48, with a
    // trailing blank it is row 53 under header 52. A header's own title counts as no machine.
    const Case cases[] = {
        {"Puffwing Rungs - 2 Coin", true, 0},
        {"Loose Plum - 5 Coin", true, 0},
        {"Twin Twin Opaline", true, 43},
        {"Crowned Crowned Opaline", true, 43},
        {"Twin Opaline", true, 48},
        {"Crowned Opaline", true, 48},
        {"Crowned Opaline ", true, 52},
        {"Skyburst Eve  - 2 Coin", true, 0},
        {"Skyburst Eve - 2 Coin", false, -1}, // one blank: no such machine
        {"3 Paylines", false, -1},
        {"", false, -1},
        {"crowned opaline", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(isMachineTitle(c.title), c.machine);
        EXPECT_EQ(groupHeaderRow(c.title), c.header);
    }

    EXPECT_EQ(machineTitle(1), zString("Skyburst Eve  - 2 Coin (ss:4512)"));
    // Two blanks stand before the bracket: the title's own trailing one and the separator.
    EXPECT_EQ(machineTitle(50), zString("Crowned Opaline  (ss:7102)"));
    EXPECT_EQ(machineTitle(7), zString("Decima Boost - 5 Coin (ss:11470)"));
    for (int id : {0, 51, -100, -900})
        EXPECT_EQ(machineTitle(id), zString("unknown machine")) << id;
}

TEST(MachineListRows, ListLinesTurnBackIntoTheirRows) {
    for (int row = 0; row < kMachineListRows; ++row) {
        // Headers are left out because their lines do not turn back into a row; "1 Payline" gives
        // -1 below.
        if (!machineListRow(row).isMachine())
            continue;
        EXPECT_EQ(rowOfListLine(machineListLine(row, false)), row);
        EXPECT_EQ(rowOfListLine(machineListLine(row, true)), row);
    }
    // The prefix is eight characters wide either way, a star and seven blanks or eight blanks, so
    // the titles stay aligned.
    EXPECT_EQ(machineListLine(4, true), zString("*       Quill Twenty - 1 Coin"));
    EXPECT_EQ(machineListLine(4, false), zString("        Quill Twenty - 1 Coin"));
    // Only the prefix may be stripped: the trailing blank is all that tells row 53 from row 51.
    EXPECT_EQ(rowOfListLine("*       Crowned Opaline "), 53);
    EXPECT_EQ(rowOfListLine("*       Crowned Opaline"), 51);
    EXPECT_EQ(rowOfListLine("1 Payline"), -1);
    EXPECT_EQ(rowOfListLine(""), -1);
    EXPECT_EQ(rowOfListLine("        3 Paylines"), -1) << "a header behind a prefix";
    EXPECT_EQ(rowOfListLine("Crowned Opaline"), -1) << "no prefix";
}

} // namespace
