// The catalogue: the factory, the machine-info records and their sprite definitions, and the
// slot-odds command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <typeinfo>

#include "MachineFixtures.h"
#include "Machines.h"
#include "zMachineInfo.h"
#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

// Checks the machine table from three sides: what createMachine builds against machineRow and
// machineInfo, the sprite definitions and tables reached from each record, and the slot-odds
// program run as a process of its own. The looping tests put the machine id into their messages,
// since one test body serves many machines. run passes its arguments through the shell and returns
// what the program wrote to standard output. It drops the exit status, so a program that fails to
// start and one that prints nothing both give an empty string.
std::string run(const std::string& arguments) {
    std::string command = std::string(SLOT_ODDS_PATH) + " " + arguments;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n;
        // fread may fill only part of the buffer, so n and not the buffer size says how many bytes
        // to append.
        while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0)
            out.append(buffer.data(), n);
        pclose(p);
    }
    return out;
}

} // namespace

TEST(Catalogue, TheFactoryBuildsEachMachineFromItsRecord) {
    for (int id = 1; id <= kMachineCount; ++id) {
        const MachineRow& row = *machineRow(id);
        std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
        ASSERT_NE(m, nullptr) << id;
        const zSlotMachine& machine = *m;
        std::string type = typeid(machine).name();
        // typeid names are mangled differently by each compiler, so the class name is searched for
        // inside the name and not compared with it.
        EXPECT_NE(type.find(row.className), std::string::npos) << id << " " << type;
        // Compared by address: the machine points at the catalogue's own record and holds no copy.
        EXPECT_EQ(m->info, machineInfo(id));
        EXPECT_EQ(m->info->machineId, id);
        EXPECT_EQ(m->maxBet, row.coins) << id;
        EXPECT_EQ(m->lineCount, row.lines) << id;
        EXPECT_STREQ(m->info->reelFile, row.reelFile);
    }
    // The ids just outside 1 to 50 give null. The 51 is written out, so a new machine of that id
    // has to move this bound.
    EXPECT_EQ(createMachine(0, nullptr), nullptr);
    EXPECT_EQ(createMachine(51, nullptr), nullptr);
}

TEST(Catalogue, PayRuleFlagsOfTheConstructors) {
    struct Case {
        int id;
        int keepOrder, asOwn, shown;
    } cases[] = {{8, 1, 0, 0},  {10, 0, 0, 1}, {11, 0, 1, 0}, {12, 0, 1, 0},
                 {15, 0, 0, 1}, {20, 0, 1, 0}, {34, 0, 0, 1}, {42, 0, 1, 0},
                 {46, 0, 0, 1}, {47, 0, 0, 1}, {24, 0, 0, 0}, {50, 0, 0, 0}};
    // No case sets more than one flag, and machines 24 and 50 set none, so a flag set for the
    // wrong machine shows up as well as a missing one.
    for (const Case& c : cases) {
        std::unique_ptr<zSlotMachine> m(createMachine(c.id, nullptr));
        EXPECT_EQ(m->keepSymbolOrder, c.keepOrder) << c.id;
        EXPECT_EQ(m->wildAsOwnSymbol, c.asOwn) << c.id;
        EXPECT_EQ(m->wildSubstitutesShown, c.shown) << c.id;
    }
}

TEST(Catalogue, RecordsAndSpriteDefinitions) {
    for (int id = 1; id <= kMachineCount; ++id) {
        const zMachineInfo& info = *machineInfo(id);
        ASSERT_NE(info.spriteDefs, nullptr);
        // Fatal, because the three pointers are dereferenced below.
        ASSERT_TRUE(info.spriteDefs[0] && info.spriteDefs[1] && info.spriteDefs[2]);
        EXPECT_EQ(info.spriteDefs[3], nullptr) << "three definitions per module";
        const zSpriteDef& face = *info.spriteDefs[0];
        const zSpriteDef& logo = *info.spriteDefs[1];
        const zSpriteDef& count = *info.spriteDefs[2];
        EXPECT_EQ(face.id, -1);
        EXPECT_EQ(face.image, 0);
        EXPECT_EQ(face.x, 354);
        EXPECT_EQ(face.y, 75);
        EXPECT_EQ(logo.id, 0x4034);
        EXPECT_EQ(logo.image, machineRow(id)->logo);
        EXPECT_EQ(logo.flags, zSpriteDef::FromCommonLibrary);
        EXPECT_EQ(count.id, 0x4001);
        EXPECT_EQ(count.image, zSpriteDef::kNoImage);
        ASSERT_NE(count.soundSequence, nullptr);
        EXPECT_EQ(count.soundSequence->items[0], 103);
        EXPECT_EQ(count.soundSequence->items[1], 0xFFFF);
        EXPECT_EQ(count.soundSequence->buttons[3], 0x400A);
        EXPECT_EQ(count.soundSequence->buttons[4], 0xFFFF);
        EXPECT_EQ(count.soundSequence->count, 1500);
        EXPECT_EQ(info.screenLayouts[2].width, 1024);
        EXPECT_EQ(info.marginA.left, 1);
        EXPECT_EQ(info.coinDropArea.right, 0);
        bool tables = id == 8 || id == 9 || id == 10 || id == 19 || id == 34 || id == 35 ||
                      id == 41 || id == 45 || id == 46 || id == 47 || id == 50;
        // Checked in both directions: a listed machine without pay tables fails, and so does an
        // unlisted one that has them.
        EXPECT_EQ(info.payTables != nullptr, tables) << id;
        if (tables) {
            // The tables are indexed by coin count, so slot 0 stays null and slots 1 to maxCoins
            // are filled.
            EXPECT_EQ(info.payTables[0], nullptr);
            for (int i = 1; i <= info.maxCoins; ++i)
                EXPECT_NE(info.payTables[i], nullptr) << id << " table " << i;
        }
        bool weights = id == 10 || id == 19 || id == 35 || id == 41 || id == 47 || id == 50;
        EXPECT_EQ(info.stopWeights != nullptr, weights) << id;
    }
}

TEST(SlotOdds, CommandLine) {
    std::string list = run("list");
    EXPECT_EQ(list.substr(0, list.find('\n')), "1 SKYE2CM \"Skyburst Eve  - 2 Coin\" 2 1");
    // The newlines on both sides make this match a whole line, not a part of a longer one.
    EXPECT_NE(list.find("\n50 COPL9Ln \"Crowned Opaline \" 9 9\n"), std::string::npos);
    EXPECT_EQ(run("pay 24 3 XW XW XW"), "2500\n");
    EXPECT_EQ(run("pay 50 9 ~~ XC ~~ XC ~~ XC ~~ ~~ ~~"), "5030\n");
    std::string text = std::string(MACHINES_TEXT_DIR) + "/wopl_3cm.txt";
    std::string odds = run("odds 24");
    // The reels from the archive and those from the plain text must give identical figures; the
    // quotes keep a path with spaces in one argument.
    EXPECT_EQ(odds, run("odds 24 --text '" + text + "'"));
    int lines = 0;
    for (char c : odds)
        lines += c == '\n';
    EXPECT_EQ(lines, 3);
    int id = 0, coins = 0;
    double ret = 0, hit = 0, top = 0, won = 0, visits = 0;
    // Reads only the first of the three lines, the one for 1 coin. Fatal, since a short match
    // would leave some of the values at 0 for the checks below.
    ASSERT_EQ(std::sscanf(odds.c_str(), "%d %d %lf%% %lf%% 1:%lf %lf %lf", &id, &coins, &ret, &hit,
                          &top, &won, &visits),
              7);
    EXPECT_EQ(id, 24);
    EXPECT_EQ(coins, 1);
    // At 1 coin the return is simply coins won per visit. The tolerance covers a percentage
    // rounded to two decimals, which is off by at most 0.005.
    EXPECT_NEAR(ret, 100.0 * won / visits, 0.006);
    EXPECT_EQ(run("pay 24 4 XW XW XW"), "") << "more coins than the machine takes";
}
