// The machine selection dialog, run modally over a main frame and driven by real keys and
// mouse clicks: the list and the hot list, stakes and buy-in, the bankroll field, OK and its
// bookings, the other ways out, help, and the keys that stay the dialog's own.
#include <cstdlib>
#include <optional>
#include <set>

#include "GameProfile.h"
#include "MachineDlgFixture.h"
#include "OpenMachineDlg.h"
#include "plat/desktop.h"
#include "plat/fs.h"
#include "plat/help.h"
#include "plat/input.h"
#include "zFSdir.h"

namespace {

using namespace gametest;
using machinedlg::kAdd;
using machinedlg::kBankroll;
using machinedlg::kBuyin;
using machinedlg::kDelete;
using machinedlg::kExit;
using machinedlg::kOk;
using machinedlg::kReset;
using machinedlg::kShowHot;
using machinedlg::kStakes;
using Lines = std::vector<std::string>;

// The expected text comes from the same function that formats the list's lines, so these tests
// check which row stands where and whether it is starred, not the wording. Returning std::string
// copies the characters before the temporary string is gone.
std::string line(int row, bool hot = false) {
    return machineListLine(row, hot).c_str();
}

// ---- Opening ----

TEST_F(MachineDlgTest, OpensOnTheFullListWithThePreselectedMachineStakeBuyinAndBankroll) {
    // Stored choices and the bankroll are set before run, because the dialog takes them up when it
    // opens.
    storeHotList({12});
    setPlayerLong("zMachine.STAKES_COMBO", 1);
    setPlayerLong("zMachineDlg.LastBuyin", 40);
    player.bankroll = -340;
    // run shows the dialog modally and takes the steps one after another. Input sent at the end of
    // a step has its effect by the time the next step looks, so a check on a key's result belongs
    // in the following step. The return value is the chosen machine's id, or -1 when nothing was
    // taken. The number after the steps is the id to preselect.
    const int code = run({[&](zMachineDlg& d) {
                             EXPECT_TRUE(plat::isWindowVisible(dialogWindow()));
                             const Lines all = lines();
                             ASSERT_EQ(all.size(), 54u + 3u) << "an empty line before 3 headers";
                             EXPECT_EQ(all[0], "1 Payline");
                             EXPECT_EQ(all[1], line(1));
                             EXPECT_EQ(all[12], line(12, true));
                             EXPECT_EQ(all[43], "");
                             EXPECT_EQ(all[44], "3 Paylines");
                             EXPECT_EQ(all.back(), line(53));
                             // Id 12 happens to sit in row 12. Ids and rows differ elsewhere: id
                             // 25 is row 1, id 26 row 2 and id 20 row 4.
                             EXPECT_EQ(selectedLine(), line(12, true));
                             EXPECT_EQ(stake(d), 1);
                             // The stored 40 stays in the field although a bankroll of -340 cents
                             // buys no coin, and OK stays enabled as well.
                             EXPECT_EQ(buyin(d)->getValue(), 40);
                             EXPECT_EQ(text(kBankroll), "$-3.40");
                             EXPECT_EQ(text(kShowHot), "Show Hot&list");
                             EXPECT_TRUE(enabled(kOk));
                             EXPECT_FALSE(enabled(kAdd)) << "already hot";
                             EXPECT_TRUE(enabled(kDelete));
                             EXPECT_TRUE(enabled(kShowHot));
                             EXPECT_EQ(openMachineDlg(), &d);
                             EXPECT_FALSE(d.hotOnly());
                             press(plat::Key::Escape);
                         }},
                         12);
    EXPECT_EQ(code, -1);
    // The pointer to the open dialog must be cleared on closing, or later callers would reach a
    // dialog that no longer exists.
    EXPECT_EQ(openMachineDlg(), nullptr);
}

TEST_F(MachineDlgTest, WithoutStoredChoicesTheFirstMachineAQuarterAndAHundredCoins) {
    setPlayerString("zMachineDlg.hotlist", zString("0101")); // not 54 long: no hot list
    // The stakes are numbered 0 for a quarter, 1 for $1 and 2 for $5. A stored 7 is out of range
    // and falls back to 0.
    setPlayerLong("zMachine.STAKES_COMBO", 7);
    run({[&](zMachineDlg& d) {
        EXPECT_EQ(selectedLine(), line(1)) << "no row has id 0";
        EXPECT_EQ(stake(d), 0);
        EXPECT_EQ(buyin(d)->getValue(), 100);
        // 500000 cents / 25 = 20000 coins, far above the cap, so the upper end of the range is the
        // fixed 500.
        EXPECT_EQ(buyin(d)->getMaximum(), 500) << "$5000.00 buys 20000 quarters";
        EXPECT_FALSE(enabled(kShowHot));
        // A hot line starts with a star. rfind with position 0 looks at the first character alone
        // and gives 0 only when the star is there.
        for (const std::string& l : lines())
            EXPECT_NE(l.rfind('*', 0), 0u) << l;
        press(plat::Key::Escape);
    }});
}

TEST_F(MachineDlgTest, AnIdleLoadedMachineGivesItsCreditsAsTheBuyin) {
    std::unique_ptr<zSlotMachine> machine(createMachine(12, nullptr));
    // The credits win over the remembered buy-in. 37 and 80 differ so that the check tells which
    // of the two was used.
    machine->credits = 37;
    window.machine = machine.get();
    setPlayerLong("zMachineDlg.LastBuyin", 80);
    run({[&](zMachineDlg& d) {
        EXPECT_EQ(buyin(d)->getValue(), 37);
        press(plat::Key::Escape);
    }});
    machine->busy = 1; // cashing out: its credits are going
    run({[&](zMachineDlg& d) {
        EXPECT_EQ(buyin(d)->getValue(), 80);
        press(plat::Key::Escape);
    }});
}

TEST_F(MachineDlgTest, TheTemplateMakesEveryFieldATabStop) {
    run({[&](zMachineDlg&) {
        // Masks out the tab stop bit, so the other style bits of a field may change freely. A
        // field without it could not be reached with the Tab key.
        for (int id : {1005, 1018, 1020, 1019, 1021, 8051, 1007, 1012, 1014, 1023, 1016})
            EXPECT_TRUE(plat::windowStyle(item(id)) & plat::Style::TabStop) << id;
        EXPECT_EQ(plat::windowText(dialogWindow()), "Select Machine");
        press(plat::Key::Escape);
    }});
}

TEST_F(MachineDlgTest, ThePluginCarriesTheTemplate) {
    // Declared before the frame that uses it, so the module outlives that frame. The fixture's
    // frame is set aside and put back at the end, after the temporary one is deleted. The checks
    // in between are EXPECTs, which do not leave the test early and skip the restoring.
    zModule slot{zString(DATA_TREE_DIR "/Slot.so"), true};
    DlgFrame* testFrame = frame;
    frame = new DlgFrame(&app, &slot);
    frame->setVisible(true);
    EXPECT_EQ(run({[&](zMachineDlg&) {
                  EXPECT_EQ(plat::windowText(dialogWindow()), "Select Machine");
                  EXPECT_EQ(lines().size(), 57u);
                  press(plat::Key::Escape);
              }}),
              -1);
    delete frame;
    frame = testFrame;
}

// ---- Drawing ----

TEST_F(MachineDlgTest, LinesAreDrawnByTheListSelectedWhiteOnBlue) {
    run({[&](zMachineDlg&) {
        const plat::Framebuffer& fb = shot("machine_dialog");
        // Colours inside a line: the selected one is blue with white text, the others white
        // with black text.
        auto colours = [&](int index) {
            // Item bounds are relative to the list, the picture is in screen coordinates, hence
            // the conversion of the top left corner. The scan covers the line's height and its
            // first 120 pixels and collects each colour once, without the top byte.
            const zRect r = list()->getItemBounds(static_cast<short>(index));
            const plat::Point a = plat::clientToScreen(
                item(1005), plat::Point{static_cast<int>(r.left), static_cast<int>(r.top)});
            std::set<std::uint32_t> seen;
            for (int y = a.y; y < a.y + r.height(); ++y)
                for (int x = a.x; x < a.x + 120; ++x)
                    seen.insert(fb.at(x, y) & 0xFFFFFF);
            return seen;
        };
        const int selected = list()->getSelected();
        // Text pixels are blended with the ground at their edges: light means every channel
        // at 0xC0 or more, dark every channel at 0x40 or less.
        auto any = [](const std::set<std::uint32_t>& s, bool light) {
            // The blue ground 0x0000FF counts as neither light nor dark: its red and green are too
            // low for light and its blue too high for dark. So a light pixel in the selected line
            // must come from the text.
            for (std::uint32_t c : s) {
                const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                if (light ? (r >= 0xC0 && g >= 0xC0 && b >= 0xC0)
                          : (r <= 0x40 && g <= 0x40 && b <= 0x40))
                    return true;
            }
            return false;
        };
        const std::set<std::uint32_t> chosen = colours(selected);
        EXPECT_TRUE(chosen.count(0x0000FF)) << "blue ground";
        EXPECT_TRUE(any(chosen, true)) << "white text";
        EXPECT_FALSE(any(chosen, false));
        // The first machine is selected here, so the next line is an unselected machine of the
        // same group and not a header or an empty line.
        const std::set<std::uint32_t> other = colours(selected + 1);
        EXPECT_TRUE(other.count(0xFFFFFF));
        EXPECT_TRUE(any(other, false)) << "black text";
        EXPECT_FALSE(other.count(0x0000FF));
        // Fixed lines of the plain font's height, whatever the line's weight.
        EXPECT_EQ(list()->getItemBounds(0).height(), list()->getItemBounds(1).height());
        EXPECT_GE(list()->getItemBounds(1).height(), 12);
        press(plat::Key::Escape);
    }});
}

// ---- Keys and the mouse ----

TEST_F(MachineDlgTest, ArrowsMoveOverMachinesAndHeadersAndEnterTakesTheMachine) {
    const int code = run({[&](zMachineDlg&) {
                              EXPECT_EQ(selectedLine(), line(1));
                              press(plat::Key::Up); // the header
                          },
                          [&](zMachineDlg&) {
                              EXPECT_EQ(selectedLine(), "1 Payline");
                              EXPECT_FALSE(enabled(kOk));
                              EXPECT_FALSE(enabled(kAdd));
                              press(plat::Key::Down);
                              press(plat::Key::Down);
                          },
                          [&](zMachineDlg& d) {
                              EXPECT_EQ(selectedLine(), line(2));
                              EXPECT_TRUE(enabled(kOk));
                              // The preselected machine follows the selection while the dialog is
                              // open, it is not just the id passed in at the start.
                              EXPECT_EQ(d.preselectedMachine(), 26);
                              press(plat::Key::Return);
                          }},
                         25);
    EXPECT_EQ(code, 26);
    // Nothing was stored for this player, so the quarter and the 100 coins are the defaults,
    // carried through OK unchanged.
    EXPECT_EQ(result.stakeCents, 25);
    EXPECT_EQ(result.buyin, 100);
}

TEST_F(MachineDlgTest, TabWalksTheFieldsAndMnemonicsPressTheButtons) {
    run({[&](zMachineDlg&) {
             EXPECT_EQ(plat::focusWindow(), item(1005)) << "the list first";
             press(plat::Key::Tab);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(plat::focusWindow(), item(kAdd));
             // Makes row 1 hot first. Without a hot machine the Show Hotlist button is disabled
             // and the next mnemonic would do nothing.
             chord(plat::Key::Menu, 'A'); // &Add
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(selectedLine(), line(1, true));
             chord(plat::Key::Menu, 'L'); // Show Hot&list
         },
         [&](zMachineDlg& d) {
             EXPECT_TRUE(d.hotOnly());
             EXPECT_EQ(lines(), (Lines{"1 Payline", line(1, true)}));
             // Both captions of this button put the mnemonic on L, so the same chord switches
             // there and back.
             EXPECT_EQ(text(kShowHot), "Show A&ll");
             chord(plat::Key::Menu, 'X'); // E&xit Slots
         }});
    EXPECT_TRUE(result.exit);
    // Leaving through Exit also stores which of the two lists was showing, so the dialog can open
    // on it next time.
    EXPECT_EQ(setting("zMachineDlg.INHOTLIST"), 1);
    EXPECT_EQ(setting("NCreditWhenLeft"), 0);
}

TEST_F(MachineDlgTest, AClickSelectsAndADoubleClickTakesTheMachine) {
    // lineOf turns a row into its line in the list, and linePoint turns that line into a place to
    // click.
    const int code = run({[&](zMachineDlg& d) { click(1005, linePoint(d, lineOf(7))); },
                          [&](zMachineDlg& d) {
                              EXPECT_EQ(selectedLine(), line(7));
                              // Two clicks at the same place make a double click. On a header it
                              // selects the line and nothing more: the dialog must still be open
                              // for the next step.
                              click(1005, linePoint(d, 0)); // a header: nothing to take
                              click(1005, linePoint(d, 0));
                          },
                          [&](zMachineDlg& d) {
                              EXPECT_EQ(selectedLine(), "1 Payline");
                              // Puts time between the clicks on the header and the next pair, so
                              // that the new pair is counted as a double click of its own.
                              backend.advance(1000);
                              click(1005, linePoint(d, lineOf(9)));
                              click(1005, linePoint(d, lineOf(9)));
                          }});
    // The result is the machine's id, not its row, so the expected value is looked up from row 9.
    EXPECT_EQ(code, machineListRow(9).id);
}

// ---- The hot list ----

TEST_F(MachineDlgTest, AddAndDeleteStarTheLineInPlaceAndStoreTheList) {
    run({[&](zMachineDlg&) {
             EXPECT_FALSE(enabled(kShowHot));
             // Id 20 is row 4. Adding it must change the line where it stands, keep it selected
             // and switch the three buttons over.
             clickButton(kAdd);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(selectedLine(), line(4, true));
             EXPECT_EQ(lines()[4], line(4, true));
             EXPECT_FALSE(enabled(kAdd));
             EXPECT_TRUE(enabled(kDelete));
             EXPECT_TRUE(enabled(kShowHot));
             zString hot;
             ASSERT_TRUE(getPlayerString("zMachineDlg.hotlist", hot));
             // The stored list has one character for each of the 54 rows, at the row's own
             // position: 4 zeros, the 1 for row 4, then 49 zeros. A string of another length is
             // not accepted as a hot list on opening.
             EXPECT_EQ(std::string(hot.c_str()), std::string(4, '0') + "1" + std::string(49, '0'));
             clickButton(kDelete);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(selectedLine(), line(4));
             EXPECT_TRUE(enabled(kAdd));
             EXPECT_FALSE(enabled(kDelete));
             EXPECT_FALSE(enabled(kShowHot)) << "nothing is hot any more";
             zString hot;
             ASSERT_TRUE(getPlayerString("zMachineDlg.hotlist", hot));
             // An emptied hot list is stored as 54 zeros. The setting is not removed, so reading
             // it back still succeeds.
             EXPECT_EQ(std::string(hot.c_str()), std::string(54, '0'));
             press(plat::Key::Escape);
         }},
        20);
}

TEST_F(MachineDlgTest, TheHotOnlyListGroupsUnderHeadersAndDeletingTidiesThem) {
    // Row 12 alone in the first group, rows 45 and 47 in the second, row 53 alone in the last.
    storeHotList({12, 45, 47, 53});
    setPlayerLong("zMachineDlg.INHOTLIST", 1);
    run({[&](zMachineDlg& d) {
             EXPECT_TRUE(d.hotOnly());
             EXPECT_EQ(lines(),
                       (Lines{"1 Payline", line(12, true), "", "3 Paylines", line(45, true),
                              line(47, true), "", "9 Paylines", line(53, true)}));
             EXPECT_EQ(selectedLine(), line(12, true));
             shot("machine_dialog_hotlist");
             clickButton(kDelete);
         },
         [&](zMachineDlg&) {
             // Alone in its group with another after it: header and separator go along.
             EXPECT_EQ(lines(), (Lines{"3 Paylines", line(45, true), line(47, true), "",
                                       "9 Paylines", line(53, true)}));
             // The selected line went away with the deletion and no neighbour takes its place.
             // Whatever needs a machine is disabled until the next click, while switching back to
             // the full list stays possible.
             EXPECT_EQ(selectedLine(), "(none)");
             EXPECT_FALSE(enabled(kOk));
             EXPECT_FALSE(enabled(kDelete));
             EXPECT_TRUE(enabled(kShowHot));
         },
         [&](zMachineDlg& d) { click(1005, linePoint(d, 1)); },
         [&](zMachineDlg&) {
             clickButton(kDelete); // one machine stays in the group
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(lines(),
                       (Lines{"3 Paylines", line(47, true), "", "9 Paylines", line(53, true)}));
             click(1005, linePoint(d, 4));
         },
         [&](zMachineDlg&) {
             clickButton(kDelete); // the last group: its header goes, the empty line stays
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(lines(), (Lines{"3 Paylines", line(47, true), ""}));
             click(1005, linePoint(d, 1));
         },
         [&](zMachineDlg&) {
             clickButton(kDelete); // the last hot machine: the full list comes back
         },
         [&](zMachineDlg& d) {
             // A hot-only view with nothing in it would leave no machine to choose, so the dialog
             // leaves that view by itself and disables the button that leads there.
             EXPECT_FALSE(d.hotOnly());
             EXPECT_EQ(lines().size(), 57u);
             EXPECT_EQ(selectedLine(), line(47)) << "the machine last selected";
             EXPECT_FALSE(enabled(kDelete));
             EXPECT_FALSE(enabled(kShowHot));
             EXPECT_EQ(text(kShowHot), "Show Hot&list");
             press(plat::Key::Escape);
         }},
        12);
}

// ---- Stakes and buy-in ----

TEST_F(MachineDlgTest, TheBankrollBoundsTheBuyinForTheStake) {
    // $12.00 at $1 a coin gives a range of 1 to 12. The default of 100 coins lies above it and is
    // cut to 12.
    player.bankroll = 1200;
    setPlayerLong("zMachine.STAKES_COMBO", 1);
    run({[&](zMachineDlg& d) {
             EXPECT_TRUE(enabled(kBuyin));
             EXPECT_EQ(buyin(d)->getMinimum(), 1);
             EXPECT_EQ(buyin(d)->getMaximum(), 12);
             EXPECT_EQ(buyin(d)->getValue(), 12);
             focus(kStakes);
             press(plat::Key::Down); // "$5"
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(stake(d), 2);
             // 1200 / 500 = 2 coins; the $2.00 left over buys nothing. The value has to come down
             // from 12 together with the maximum.
             EXPECT_EQ(buyin(d)->getMaximum(), 2);
             EXPECT_EQ(buyin(d)->getValue(), 2);
             press(plat::Key::Escape);
         }});
}

TEST_F(MachineDlgTest, QuillTwentyPlaysForFiveDollarsAndTheRangeFollows) {
    player.bankroll = 1200;
    setPlayerLong("zMachine.STAKES_COMBO", 1);
    run({[&](zMachineDlg& d) {
             EXPECT_EQ(buyin(d)->getMaximum(), 12);
             // Three separate moves of the selection. The stake must change only through arriving
             // at row 4, since the stakes box itself is not touched before the next step.
             press(plat::Key::Down); // row 1 to row 2
             press(plat::Key::Down);
             press(plat::Key::Down); // row 4, Quill Twenty
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(selectedLine(), line(4));
             EXPECT_EQ(stake(d), 2);
             EXPECT_EQ(buyin(d)->getMaximum(), 2) << "$12.00 buys two $5 coins";
             focus(kStakes);
             // The rule holds against the player's own choice as well, not just when the machine
             // is selected. If it did not, OK could return $1 for this machine.
             press(plat::Key::Up); // back to "$1": the rule takes "$5" again
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(stake(d), 2);
             press(plat::Key::Return);
         }});
    EXPECT_EQ(result.stakeCents, 500);
    EXPECT_EQ(result.buyin, 2);
}

// Needs no dialog, as snapBuyin works on numbers alone. Its steps grow with the amount: 1 up goes
// to 2, 5 to 10, 50 to 60, 100 to 125 and 300 to 350.
TEST(MachineDlgBuyin, StepsSnapToRoundNumbers) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    // The value after the spin edit's own step of one, then the snap.
    const Case cases[] = {
        {100, true, 125}, {1, true, 2},      {450, true, 500},  {5, true, 10},     {50, true, 60},
        {300, true, 350}, {499, true, 500},  {100, false, 90},  {50, false, 45},   {5, false, 0},
        {6, false, 0},    {500, false, 450}, {101, false, 100}, {301, false, 300}, {2, false, 0},
    };
    for (const Case& c : cases) {
        // The snap gets the value after the step of one, not the starting one: 100 up arrives as
        // 101 and becomes 125, 100 down arrives as 99 and becomes 90. The direction has to be
        // passed too, since it decides which round number is next. A result of 0 is allowed here;
        // keeping to the minimum of 1 is left to the field.
        const int stepped = c.up ? c.from + 1 : c.from - 1;
        EXPECT_EQ(zMachineDlg::snapBuyin(stepped, c.up), c.to)
            << c.from << (c.up ? " up" : " down");
    }
}

TEST_F(MachineDlgTest, ArrowKeysInTheBuyinSnapAndEachChangeIsRemembered) {
    struct Case {
        int from;
        std::uint32_t key;
        int to;
    };
    const Case cases[] = {
        {100, plat::Key::Up, 125},  {1, plat::Key::Up, 2},       {450, plat::Key::Up, 500},
        {100, plat::Key::Down, 90}, {50, plat::Key::Down, 45},   {5, plat::Key::Down, 1},
        {6, plat::Key::Down, 1},    {500, plat::Key::Down, 450},
    };
    std::vector<Step> steps;
    steps.push_back([&](zMachineDlg&) { focus(kBuyin); });
    for (const Case& c : cases) {
        // c is captured by value because the steps run after this loop has ended, when a reference
        // to the loop variable would be dangling.
        steps.push_back([&, c](zMachineDlg& d) {
            buyin(d)->setValue(c.from, false, true);
            press(c.key);
        });
        steps.push_back([&, c](zMachineDlg& d) {
            // 5 down snaps from 4 to 0, and the field's minimum lifts it to 1.
            EXPECT_EQ(buyin(d)->getValue(), c.to) << c.from;
            EXPECT_EQ(text(kBuyin), std::to_string(c.to));
            // The setting is written at the change itself. The test leaves with Escape and no OK
            // is involved.
            EXPECT_EQ(setting("zMachineDlg.LastBuyin"), c.to);
        });
    }
    steps.push_back([&](zMachineDlg&) { press(plat::Key::Escape); });
    run(steps);
}

// ---- The bankroll field ----

TEST(MachineDlgMoney, ParseMoneyTakesExactCentsOfTheFieldsFormOnly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> cents;
    };
    // Accepted are blanks in front, an optional $, an optional minus directly before the digits,
    // at least one digit before the point and at most two after it. Anything else gives no value,
    // which is different from 0 cents. "$ 0.29" has to give 29: in floating point 0.29 * 100 falls
    // just short of 29 and would be cut to 28. A number too long to hold is refused rather than
    // wrapped.
    const Case cases[] = {
        {"$ 0.29", 29},
        {"$-20.00", -2000},
        {"$ 20.00", 2000},
        {"$ 5000.00", 500000},
        {"  $  12.3", 1230},
        {"$12", 1200},
        {"12.", 1200},
        {"-7.05", -705},
        {"$ 10000.00", 1000000},
        {"$ 0.07", 7},
        {"$ 999.99", 99999},
        {"$ 21474836.47", 2147483647},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"$ -", std::nullopt},
        {"$ .50", std::nullopt},
        {"12.345", std::nullopt},
        {"1,000", std::nullopt},
        {"$ 12 ", std::nullopt},
        {"- 5", std::nullopt},
        {"$$5", std::nullopt},
        {"5000", 500000},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zMachineDlg::parseMoney(c.text), c.cents) << '"' << c.text << '"';
    // Every amount the field shows reads back to the cent.
    int wrong = 0;
    // Covers 0 to $999.99 with both signs. Failures are counted and checked once, so a mistake in
    // the conversion gives one report instead of thousands.
    for (std::int64_t cents = 0; cents < 100000; ++cents) {
        if (zMachineDlg::parseMoney(zMachineDlg::moneyText(cents)) != cents)
            ++wrong;
        if (zMachineDlg::parseMoney(zMachineDlg::moneyText(-cents)) != -cents)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // In a negative amount the minus takes the place of the blank after the $, so both forms must
    // be readable by parseMoney.
    EXPECT_EQ(std::string(zMachineDlg::moneyText(-340).c_str()), "$-3.40");
    EXPECT_EQ(std::string(zMachineDlg::moneyText(500000).c_str()), "$ 5000.00");
}

TEST_F(MachineDlgTest, TheBankrollFieldTakesOnlyMoneyUpToTheLimit) {
    player.bankroll = 5000; // $50.00: the limit is $10000.00
    struct Case {
        const char* typed; // after the field was emptied
        const char* shown;
        int selStart, selEnd;
    };
    // Emptying the field shows the limit with its number selected, so what is typed next
    // replaces the number.
    const Case cases[] = {
        {"", "$ 10000.00", 2, 10},   {"2000", "$ 2000", 6, 6},       {"20000", "$ 10000.00", 7, 7},
        {"12.34", "$ 12.34", 7, 7},  {"12.345", "$ 10000.00", 8, 8}, {"12.3.", "$ 10000.00", 7, 7},
        {"12a", "$ 10000.00", 5, 5}, {"-25", "$-25", 4, 4},
    };
    std::vector<Step> steps;
    // Each case takes three steps: empty the field, type, look. The first one starts from whatever
    // the previous case left, so all of it is selected before Delete.
    for (const Case& c : cases) {
        steps.push_back([&](zMachineDlg&) {
            focus(kBankroll);
            selectAll(kBankroll);
            press(plat::Key::Delete);
        });
        steps.push_back([&, c](zMachineDlg&) { type(c.typed); });
        steps.push_back([&, c](zMachineDlg&) {
            // An entry that breaks the form or passes the limit is replaced by the limit: "2000"
            // stands, and the fifth digit of "20000" brings back $ 10000.00. The caret stays where
            // typing had got to, so after "12.345" it is at 2 + 6 = 8, behind the "$ " and six
            // characters.
            EXPECT_EQ(text(kBankroll), c.shown) << c.typed;
            // The answer packs both ends into one number, the start in the low 16 bits and the end
            // in the next 16. Equal values mean a caret without a selection.
            const auto sel = plat::sendMessage(item(kBankroll), plat::EditMsg::GetSel, 0, 0);
            EXPECT_EQ(sel & 0xFFFF, c.selStart) << c.typed;
            EXPECT_EQ(sel >> 16 & 0xFFFF, c.selEnd) << c.typed;
        });
    }
    steps.push_back([&](zMachineDlg&) { press(plat::Key::Escape); });
    run(steps);
}

TEST_F(MachineDlgTest, AStartBankrollAboveTheLimitIsItsOwnLimit) {
    // Above the usual $10000.00, so the player's own bankroll becomes the limit. With the fixed
    // limit, emptying the field would already take money away.
    player.bankroll = 1234567; // $12345.67
    run({[&](zMachineDlg&) {
             focus(kBankroll);
             selectAll(kBankroll);
             press(plat::Key::Delete);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(text(kBankroll), "$ 12345.67");
             type("12346");
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(text(kBankroll), "$ 12345.67") << "a whole dollar beyond it";
             press(plat::Key::Escape);
         }});
}

TEST_F(MachineDlgTest, LeavingTheBankrollFieldBoundsTheBuyinAgain) {
    setPlayerLong("zMachine.STAKES_COMBO", 2);
    run({[&](zMachineDlg& d) {
             // $5000.00 would buy 1000 coins of $5, so the cap of 500 applies. After the edit to
             // $30 the bankroll decides again: 3000 / 500 = 6.
             EXPECT_EQ(buyin(d)->getMaximum(), 500);
             focus(kBankroll);
             selectAll(kBankroll);
             type("30");
             // The new range is checked after Tab, since the field gives its amount to the buy-in
             // when the focus leaves it.
             press(plat::Key::Tab);
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(buyin(d)->getMaximum(), 6);
             EXPECT_TRUE(enabled(kBuyin));
             focus(kBankroll);
             selectAll(kBankroll);
             type("-30");
             press(plat::Key::Tab);
         },
         [&](zMachineDlg&) {
             EXPECT_FALSE(enabled(kBuyin)) << "a negative bankroll buys no coin";
             press(plat::Key::Escape);
         }});
}

TEST_F(MachineDlgTest, ModalDialogKeysStayWithTheFieldNotTheMainFramesAccelerators) {
    // Registered before the dialog opens, so the main frame's shortcuts are in force while it is
    // up. Keys typed into the field must still reach the field.
    app.registerAccelerators(kAccelTable);
    run({[&](zMachineDlg&) {
             focus(kBankroll);
             selectAll(kBankroll);
             chord(plat::Key::Control, 'C');
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(backend.clipboardText(), "$ 5000.00");
             // Home drops the selection and puts the caret in front. Otherwise the blank would
             // replace the whole amount instead of being added to it.
             press(plat::Key::Home);
             press(plat::Key::Space);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(text(kBankroll), " $ 5000.00") << "the blank reached the field";
             press(plat::Key::Escape);
         }});
    // The frame records the commands it gets. Neither a spin nor a cash out may be among them,
    // even if the text in the field came out right.
    for (int c : frame->commands)
        EXPECT_TRUE(c != kSpinCommand && c != kCashOutCommand) << c;
}

// ---- OK ----

TEST_F(MachineDlgTest, OkBooksTheEditedBankrollThenTheBuyinAndRemembersTheChoice) {
    setPlayerLong("zMachineDlg.INHOTLIST", 0);
    const int code = run({[&](zMachineDlg&) {
                              focus(kBankroll);
                              selectAll(kBankroll);
                              type("4000.5");
                          },
                          [&](zMachineDlg& d) {
                              focus(kStakes);
                              press(plat::Key::Down); // $1
                              buyin(d)->setValue(30, false, true);
                          },
                          [&](zMachineDlg&) { press(plat::Key::Return); }},
                         33);
    EXPECT_EQ(code, 33);
    EXPECT_EQ(result.stakeCents, 100);
    EXPECT_EQ(result.buyin, 30);
    using B = StubMainWindow::Booking;
    // In a booking the first amount leaves the bankroll and the second comes back. The edit from
    // $5000.00 to $4000.50 books 99950 out, then 30 coins of $1 book 3000 both ways. The order
    // matters: the edit has to be settled before the buy-in is taken from it. The bankroll ends at
    // 500000 - 99950 = 400050.
    EXPECT_EQ(window.bookings, (std::vector<B>{{99950, 0}, {3000, 3000}}));
    EXPECT_EQ(player.bankroll, 400050);
    EXPECT_EQ(setting("zMachine.STAKES_COMBO"), 1);
    EXPECT_EQ(setting("zMachineDlg.LastBuyin"), 30);
    EXPECT_EQ(setting("zMachineDlg.INHOTLIST"), 0);
    EXPECT_EQ(window.waitCursors, 1);
    EXPECT_EQ(openMachineDlg(), nullptr);
}

TEST_F(MachineDlgTest, ANegativeBankrollKeepsItsSignThroughTheOffer) {
    player.baseBankroll = player.bankroll = 2000;
    const int code = run({[&](zMachineDlg&) {
                              focus(kBankroll);
                              selectAll(kBankroll);
                              type("$-20.00");
                          },
                          [&](zMachineDlg&) {
                              EXPECT_EQ(text(kBankroll), "$-20.00");
                              press(plat::Key::Tab);
                          },
                          [&](zMachineDlg&) {
                              EXPECT_FALSE(enabled(kBuyin)) << "it buys no coin";
                              // Return brings up the box, and N is its answer, so N has to come
                              // later than Return. Refusing must leave the dialog open with
                              // nothing booked and the typed amount untouched, which the next step
                              // checks before it accepts.
                              press(plat::Key::Return); // the offer: No keeps the dialog
                              pressLater('N');
                          },
                          [&](zMachineDlg&) {
                              EXPECT_TRUE(window.bookings.empty());
                              EXPECT_EQ(text(kBankroll), "$-20.00");
                              EXPECT_EQ(plat::focusWindow(), item(1005))
                                  << "the focus is back after the box";
                              press(plat::Key::Return); // Yes this time (the default)
                          }},
                         12);
    EXPECT_EQ(code, 12);
    // -$20.00 + $5000.00 is $4980.00: $4960.00 more than the $20.00 the player had. The
    // buy-in keeps its value: the 80 quarters $20.00 bought when the dialog opened.
    using B = StubMainWindow::Booking;
    EXPECT_EQ(window.bookings, (std::vector<B>{{0, 496000}, {2000, 2000}}));
    EXPECT_EQ(player.bankroll, 498000);
}

TEST_F(MachineDlgTest, TheTopUpAddsFiveThousandToWhatTheBankrollHolds) {
    // 300 / 500 = 0, not even one coin, so the buy-in is disabled and OK has to offer money first.
    // The stored 60 stays in the field meanwhile.
    player.baseBankroll = player.bankroll = 300; // $3.00 at $5 a coin
    setPlayerLong("zMachine.STAKES_COMBO", 2);
    setPlayerLong("zMachineDlg.LastBuyin", 60);
    const int code = run({[&](zMachineDlg&) {
                             EXPECT_FALSE(enabled(kBuyin));
                             press(plat::Key::Return); // the offer, answered Yes (default)
                         }},
                         12);
    EXPECT_EQ(code, 12);
    const auto boxes = backend.messageBoxes();
    // An ASSERT, because the lines below read the first box and must not run if there is none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Please Confirm");
    EXPECT_EQ(boxes[0].text,
              "Do you want me to add $5000 to your Bankroll so you can keep playing?");
    using B = StubMainWindow::Booking;
    // The top-up is booked as money coming in, then 60 coins of 500 cents as 30000 out and back.
    // With $5003.00 the 60 coins are within the range again, so the buy-in needs no cut.
    EXPECT_EQ(window.bookings, (std::vector<B>{{0, 500000}, {30000, 30000}}));
    EXPECT_EQ(player.bankroll, 500300) << "$5003.00, not $5000.00";
    EXPECT_EQ(result.buyin, 60);
    EXPECT_EQ(result.stakeCents, 500);
}

TEST_F(MachineDlgTest, OkOnAnUnchangedDialogWithAnIdleMachineClosesWithoutBooking) {
    std::unique_ptr<zSlotMachine> machine(createMachine(12, nullptr));
    // The credits equal the default buy-in of 100, and the machine loaded is the one preselected.
    // So machine, stake and buy-in agree with what is already being played, and OK has nothing to
    // do: it answers -1 like Cancel.
    machine->credits = 100;
    window.machine = machine.get();
    EXPECT_EQ(run({[&](zMachineDlg&) { press(plat::Key::Return); }}, 12), -1);
    EXPECT_TRUE(window.bookings.empty());
    EXPECT_EQ(window.waitCursors, 0);
    // Changed only in the stake, it books (the bankroll as it was, then the buy-in).
    EXPECT_EQ(run({[&](zMachineDlg&) {
                      focus(kStakes);
                      press(plat::Key::Down);
                      press(plat::Key::Return);
                  }},
                  12),
              12);
    using B = StubMainWindow::Booking;
    // The first booking is made even when the bankroll was not edited, with zero both ways. The
    // second is 100 coins of 100 cents.
    EXPECT_EQ(window.bookings, (std::vector<B>{{0, 0}, {10000, 10000}}));
    // While its reels spin, OK does nothing.
    machine->spinning = 1;
    // Cleared so that the check at the end sees the bookings of this last run alone.
    window.bookings.clear();
    run({[&](zMachineDlg& d) {
             focus(kStakes);
             press(plat::Key::Down);
             // Calls the command handler directly, so the refusal is tested in the handler itself
             // and does not depend on the state of the button. The stake was moved first, so that
             // an unchanged dialog is not the reason for doing nothing.
             d.onCommand(kOk, 0);
         },
         [&](zMachineDlg&) {
             EXPECT_TRUE(dialogWindow() != nullptr);
             press(plat::Key::Escape);
         }},
        12);
    EXPECT_TRUE(window.bookings.empty());
}

TEST_F(MachineDlgTest, AnEmptiedBuyinIsRefilledAndOkWantsAMachine) {
    const int code = run({[&](zMachineDlg&) {
                              focus(kBuyin);
                              selectAll(kBuyin);
                              press(plat::Key::Delete);
                          },
                          [&](zMachineDlg&) {
                              EXPECT_EQ(text(kBuyin), "");
                              focus(1005);
                              press(plat::Key::Home); // the header: no machine
                          },
                          [&](zMachineDlg&) {
                              EXPECT_EQ(selectedLine(), "1 Payline");
                              EXPECT_FALSE(enabled(kOk));
                              press(plat::Key::Return); // the default button is greyed
                          },
                          [&](zMachineDlg& d) {
                              EXPECT_TRUE(backend.messageBoxes().empty());
                              // Goes past the disabled button straight to the handler, which has
                              // its own check for a machine and answers with the message. The line
                              // before makes sure that Return alone had not opened one.
                              d.onCommand(kOk, 0);
                          },
                          [&](zMachineDlg&) {
                              // Down from the header selects row 1, whose id 25 is the result
                              // expected below.
                              press(plat::Key::Down);
                              press(plat::Key::Return);
                          }});
    const auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Select Machine");
    EXPECT_EQ(boxes[0].text, "Please select a machine first.");
    // The bankroll bounds the buy-in again at OK, which puts the emptied field back at 1.
    EXPECT_EQ(code, 25);
    EXPECT_EQ(result.buyin, 1);
}

// ---- The other ways out, Reset, help ----

TEST_F(MachineDlgTest, CancelKeepsThePlacementAndClosingAnswersZero) {
    zRect at;
    run({[&](zMachineDlg& d) {
        // Taken while the dialog is open, because its bounds cannot be asked for once run has
        // returned.
        at = d.getBounds();
        press(plat::Key::Escape);
    }});
    EXPECT_EQ(readWindowPlacement(zString("zMachineDlg")).left, at.left);
    EXPECT_EQ(readWindowPlacement(zString("zMachineDlg")).bottom, at.bottom);
    // Closing the window is Cancel too.
    EXPECT_EQ(run({[&](zMachineDlg&) { chord(plat::Key::Menu, plat::Key::F4); }}), -1);
    EXPECT_EQ(openMachineDlg(), nullptr);
}

TEST_F(MachineDlgTest, ResetStartsTheStatisticsOverAndRaisesASmallBuyin) {
    player.bankroll = 1500;
    player.records = new std::vector<PlayerRecord*>;
    auto* own = new PlayerRecord;
    own->gameKind = kSlotGameKind;
    // $5000.00 less 498500 cents leaves the 1500 set as bankroll, so the record and the bankroll
    // tell the same story before the reset.
    own->lost = 498500;
    player.records->push_back(own);
    setPlayerLong("games played", 12);
    setPlayerLong("zMachine.STAKES_COMBO", 1);
    run({[&](zMachineDlg& d) {
             // 1500 / 100 = 15 coins. The default of 100 is cut to this, which gives the small
             // buy-in that the reset then has to raise.
             EXPECT_EQ(buyin(d)->getMaximum(), 15);
             chord(plat::Key::Menu, 'R');
         },
         [&](zMachineDlg& d) {
             EXPECT_EQ(text(kBankroll), "$ 5000.00");
             // The reset works at once on the player's data, without waiting for OK: bankroll,
             // games played and buy-in are all checked with the dialog still open. The main window
             // is told to refresh its statistics and redraw its bankroll once each.
             EXPECT_EQ(player.bankroll, 500000);
             EXPECT_EQ(setting("games played"), 0);
             EXPECT_EQ(buyin(d)->getValue(), 100);
             EXPECT_EQ(buyin(d)->getMaximum(), 500);
             EXPECT_TRUE(enabled(kBuyin));
             EXPECT_EQ(window.statsRefreshes, 1);
             EXPECT_EQ(window.bankrollRedraws, 1);
             press(plat::Key::Escape);
         }});
}

TEST_F(MachineDlgTest, HelpOpensTheSelectedMachinesTopicAndF1WorksInTheList) {
    // The help file is named by a relative path, so the folder of the data tree must be on the
    // search path before the first F1.
    app.appendFileSearchPath(zFSdir(zString(plat::libraryPath(DATA_TREE_DIR).c_str())));
    frame->setDefaultHelp(zString("help\\slots.hlp"));
    std::string contents;
    run({[&](zMachineDlg&) {
             EXPECT_EQ(plat::focusWindow(), item(1005));
             press(plat::Key::F1);
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(plat::helpShownTitle(), machineListRow(12).title);
             // Home is meant for the list, so the focus is put back there after help was opened.
             focus(1005);
             press(plat::Key::Home); // the header: the contents
             clickButton(machinedlg::kHelp);
         },
         [&](zMachineDlg&) {
             // Kept outside the steps to be checked after the run. A header has no topic of its
             // own, so what shows here must differ from the machine's title of the step before.
             contents = plat::helpShownTitle();
             EXPECT_NE(contents, machineListRow(12).title);
             focus(1005);
             press(plat::Key::Down);
         },
         [&](zMachineDlg& d) {
             // The same command number as in the main window is handled here for the selected
             // machine, which is row 1 after the Down from the header.
             d.onCommand(4026, 0); // the main window's Game Help, reaching the dialog
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(plat::helpShownTitle(), machineListRow(1).title);
             focus(1005);
             press(plat::Key::Down);
             // The selection moves to row 2 first. Had Shift+F1 opened help, the title would now
             // be that of row 2; the next step finds it still at row 1.
             chord(plat::Key::Shift, plat::Key::F1); // not help
         },
         [&](zMachineDlg&) {
             EXPECT_EQ(selectedLine(), line(2));
             EXPECT_EQ(plat::helpShownTitle(), machineListRow(1).title);
             focus(1005);
             press(plat::Key::Escape);
         }},
        12);
    // An empty title would also differ from the machine's, so this makes sure that a contents page
    // was really shown.
    EXPECT_FALSE(contents.empty());
    // The help window belongs to the frame and outlasts the dialog, so the test closes it itself.
    frame->closeHelp();
}

} // namespace
