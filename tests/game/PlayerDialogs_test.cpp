// The choose-player, new-player and statistics dialogs over a stand-in main window, driven
// by real keys and clicks through the backend.
#include <string>
#include <vector>

#include "GameProfile.h"
#include "OpenMachineDlg.h"
#include "PlayerDialogFixture.h"
#include "zChoosePlayerDlg.h"
#include "zEdit.h"
#include "zListBox.h"
#include "zNewPlayerDlg.h"
#include "zPlayerStatsDlg.h"
#include "zSlotMainWnd.h"

using namespace slotdlg;

namespace {

using Strings = std::vector<std::string>;

// Four players are made in the order reserved, Ann, Bob, Cy, and the dialog shows three of them as
// Cy, Bob, Ann: newest first, the reserved one left out. Bob is current and sits in the middle, so
// Up and Down both lead to a different player. The tests rely on these positions, so a player
// added here shifts the expected lists and selections.
class ChoosePlayerTest : public PlayerDialogTest {
protected:
    void SetUp() override {
        PlayerDialogTest::SetUp();
        host().add(zSlotMainWnd::kReservedPlayer);
        ann = host().add("Ann");
        bob = host().add("Bob");
        cy = host().add("Cy");
        // giveRecord puts the result on the player, works out the bankroll again and rewrites the
        // whole file from the list. Ann, for example, goes from 500000 to 501200.
        host().giveRecord(ann, 0, 1200);
        host().giveRecord(bob, 300, 0);
        host().giveRecord(cy, 0, 50);
        // Set directly and not through a dialog, so no player message is sent for Bob's start.
        host().current = bob;
    }
    // The dialog that runs now and its list, as the user sees them.
    static zChoosePlayerDlg& open() { return *zChoosePlayerDlg::openDialog(); }
    static plat::Window window() { return nativeOf(zChoosePlayerDlg::openDialog()); }
    // Reads the texts from the live list box from top to bottom. It dereferences the open dialog,
    // so it may be called only from a script step while the dialog runs.
    static Strings listed() {
        Strings out;
        zListBox* list = open().listBox(zChoosePlayerDlg::ID_LIST);
        for (short i = 0; i < list->getCount(); ++i)
            out.push_back(list->getText(i).c_str());
        return out;
    }
    static std::string selected() {
        zListBox* list = open().listBox(zChoosePlayerDlg::ID_LIST);
        // A negative index means that nothing is selected; it must not reach getText.
        const int i = list->getSelected();
        return i < 0 ? std::string("(none)") : std::string(list->getText(short(i)).c_str());
    }
    void pressButton(int id) { clickCentre(item(window(), id)); }
    // Runs the dialog to its end; answers (end code, chosen flag).
    std::pair<int, int> run() {
        // Starts at -1, a value the tests never expect, so a dialog that leaves the flag untouched
        // is told apart from one that writes 0 or 1.
        int chosen = -1;
        zChoosePlayerDlg dialog(frame, &chosen);
        EXPECT_EQ(zChoosePlayerDlg::openDialog(), &dialog);
        // A braced list is evaluated from left to right, so the flag is read after the end code.
        return {dialog.result(), chosen};
    }

    PlayerInfo* ann = nullptr;
    PlayerInfo* bob = nullptr;
    PlayerInfo* cy = nullptr;
};

// With StartPlayer set and LastPlayerName naming a listed player, the dialog chooses without
// showing itself. The other rows each break one condition and must fall back to the ordinary list.
TEST_F(ChoosePlayerTest, TheLastPlayerStartsAtOnceOnlyWhenStartPlayerNamesAKnownOne) {
    struct Case {
        const char* name;
        long startPlayer;
        const char* lastName;
        bool autoStart;
    };
    const Case cases[] = {
        {"set, known", 1, "Ann", true},
        {"not set", 0, "Ann", false},
        {"empty name", 1, "", false},
        {"the reserved player", 1, zSlotMainWnd::kReservedPlayer, false},
        {"unknown", 1, "Zed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row makes Ann current and resets her bankroll, so every round restores Bob,
        // the bankroll and the heard messages.
        host().current = bob;
        // A base of 100 makes the reset visible: a start at once must bring it back to 500000, and
        // with the 1200 won in her record the bankroll becomes 501200.
        ann->baseBankroll = 100;
        ann->recomputeBankroll();
        player->heard.clear();
        setProfileLong(zString("StartPlayer"), c.startPlayer);
        setProfileString(zString("LastPlayerName"), zString(c.lastName));
        Strings shown;
        Script script(app);
        // This step needs a dialog on the screen. Escape ends it there, and a start at once leaves
        // the step unrun, which ran() shows.
        script.then([&] {
            shown = listed();
            key(plat::Key::Escape);
        });
        const auto [code, chosen] = run();
        if (c.autoStart) {
            EXPECT_EQ(script.ran(), 0) << "nothing was shown";
            EXPECT_EQ(code, 0);
            EXPECT_EQ(chosen, 1);
            EXPECT_EQ(host().current, ann);
            // The player who leaves is announced with 4059 before the one who starts is announced
            // with 4058.
            EXPECT_EQ(player->playerMessages(), (Strings{"4059:Bob", "4058:Ann"}));
            EXPECT_EQ(ann->baseBankroll, 500000);
            EXPECT_EQ(ann->bankroll, 501200);
        } else {
            EXPECT_EQ(script.ran(), 1);
            EXPECT_EQ(shown, (Strings{"Cy", "Bob", "Ann"}));
            // Cancelling gives the opposite pair to a choice: end code 1 with flag 0, where a
            // choice gives 0 with 1.
            EXPECT_EQ(code, 1);
            EXPECT_EQ(chosen, 0);
            EXPECT_EQ(host().current, bob);
            EXPECT_TRUE(player->playerMessages().empty());
        }
    }
}

// The list is Cy, Bob, Ann with Bob selected at index 1. Down therefore reaches Ann at index 2 and
// Up reaches Cy at index 0, and each way of confirming must have the same effects.
TEST_F(ChoosePlayerTest, NewestFirstTheCurrentSelectedAndArrowsEnterOrADoubleClickChoose) {
    struct Case {
        const char* name;
        std::function<void()> choose;
        PlayerInfo* expected;
    };
    // The expected pointers are copied as the array is built, which works because SetUp has
    // already filled ann and cy.
    const Case cases[] = {
        {"Down, Enter",
         [this] {
             key(plat::Key::Down);
             key(plat::Key::Return);
         },
         ann},
        {"Up, OK clicked",
         [this] {
             key(plat::Key::Up);
             pressButton(zChoosePlayerDlg::ID_OK);
         },
         cy},
        {"a double click on the first",
         [this] {
             zListBox* list = open().listBox(zChoosePlayerDlg::ID_LIST);
             // The point is taken from the item's own bounds, 5 right and 3 down from its corner,
             // so it falls inside the first row. Two clicks at the same place make the double
             // click.
             const zRect r = list->getItemBounds(0);
             const plat::Point at{static_cast<int>(r.left + 5), static_cast<int>(r.top + 3)};
             click(nativeOf(list), at);
             click(nativeOf(list), at);
         },
         cy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bob must be current again, since the round before left its own choice there and the
        // selection at opening follows the current player.
        host().current = bob;
        player->heard.clear();
        player->waitCursors = 0;
        std::string first;
        Script script(app);
        script.then([&] {
            first = selected();
            c.choose();
        });
        const auto [code, chosen] = run();
        PlayerInfo* expected = c.expected;
        EXPECT_EQ(first, "Bob") << "the current player is selected";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(chosen, 1);
        EXPECT_EQ(host().current, expected);
        EXPECT_EQ(player->playerMessages(),
                  (Strings{"4059:Bob", std::string("4058:") + expected->name.c_str()}));
        EXPECT_EQ(expected->baseBankroll, 500000);
        EXPECT_EQ(player->waitCursors, 1);
    }
    // The current player chosen again: nobody leaves or starts, still a choice.
    player->heard.clear();
    // Cy is current after the last round, so Return confirms the item that was selected at
    // opening.
    Script script(app);
    script.then([&] { key(plat::Key::Return); });
    const auto [code, chosen] = run();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(player->playerMessages().empty());
}

TEST_F(ChoosePlayerTest, DeletingTheOnlyPlayerOpensNewAndItsCancelLeavesAnEmptyList) {
    // Bob and Cy leave only the list; the host's other vector still owns them, so the pointers
    // stay valid.
    std::erase(host().list, bob);
    std::erase(host().list, cy);
    host().current = ann;
    Strings before, after;
    std::string newTitle;
    Script script(app);
    script
        .then([&] {
            before = listed();
            pressButton(zChoosePlayerDlg::ID_DELETE);
        })
        .then([&] {
            // The new-player dialog, over the choose dialog.
            newTitle = plat::windowText(plat::findWindow(plat::dialogClassName));
            // This Escape goes to the new-player dialog and returns to the choose dialog, which
            // must still be visible. A second Escape is needed to end that one.
            key(plat::Key::Escape);
        })
        .then([&] {
            after = listed();
            EXPECT_TRUE(plat::isWindowVisible(window()));
            key(plat::Key::Escape);
        });
    const auto [code, chosen] = run();
    // Three steps run means that New opened by itself after the deletion and that its cancel came
    // back to the list.
    EXPECT_EQ(script.ran(), 3);
    EXPECT_EQ(before, Strings{"Ann"});
    EXPECT_EQ(newTitle, "New Player ");
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(code, 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(host().deleted, Strings{"Ann"});
    // The host clears the current player when that player is deleted, and the cancel puts nobody
    // in its place.
    EXPECT_EQ(host().current, nullptr);
}

TEST_F(ChoosePlayerTest, DeletingAnotherPlayerKeepsTheCurrentPlayersSession) {
    // The current player has won 1000 this session.
    player->bookMoney(0, 1000);
    // Booking replaces Bob's record with one built from the session's totals. The 300 lost from
    // SetUp is gone, so the sum is 500000 + 1000 and not 500000 - 300 + 1000.
    ASSERT_EQ(bob->bankroll, 500000 + 1000);
    Strings after;
    Script script(app);
    script
        .then([&] {
            key(plat::Key::Up); // Cy
            pressButton(zChoosePlayerDlg::ID_DELETE);
        })
        .then([&] {
            after = listed();
            key(plat::Key::Escape);
        });
    run();
    EXPECT_EQ(after, (Strings{"Bob", "Ann"}));
    // The file holds one id per record in file order, so Ann comes before Bob although the dialog
    // lists them the other way round.
    EXPECT_EQ(host().idsInFile(), (std::vector<int>{ann->id, bob->id})) << "Cy's records went";
    // The next booking builds Bob's record from the whole session.
    player->bookMoney(0, 500);
    // The totals must have survived the deletion of Cy: 1000 + 500 gives 1500. Had they been
    // cleared, the new record would hold just 500 and the bankroll would drop to 500500.
    EXPECT_EQ(bob->bankroll, 500000 + 1500);
}

TEST_F(ChoosePlayerTest, DeletingTheCurrentPlayerAndChoosingAnotherDropsItsRecords) {
    // Gives the session a won total of 700, so that the check for 0 after the deletion proves
    // something.
    player->bookMoney(0, 700);
    Strings after;
    std::string selectedAfter;
    Script script(app);
    // Bob is selected at opening, so Delete removes him from index 1 of Cy, Bob, Ann. In the
    // shorter list index 1 is Ann, and OK then chooses her.
    script.then([&] { pressButton(zChoosePlayerDlg::ID_DELETE); }).then([&] {
        after = listed();
        selectedAfter = selected();
        // The focus is on Delete, where Enter would delete again; OK chooses.
        pressButton(zChoosePlayerDlg::ID_OK);
    });
    const auto [code, chosen] = run();
    EXPECT_EQ(after, (Strings{"Cy", "Ann"}));
    EXPECT_EQ(selectedAfter, "Ann") << "the item at the same index";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(host().current, ann);
    EXPECT_EQ(player->totals.won, 0u) << "the deleted player's session is gone";
    EXPECT_EQ(player->playerMessages(), Strings{"4058:Ann"}) << "nobody is left to leave";
    // Bob's id must be gone from the file too, while the records of the two other players stay.
    EXPECT_EQ(host().idsInFile(), (std::vector<int>{ann->id, cy->id}));
}

// A cancelled new-player dialog reports 0 in its flag, so the later choice has to leave 1 behind.
// Bob is still selected after the cancel, and Down moves to Ann.
TEST_F(ChoosePlayerTest, AChoiceAfterACancelledNewPlayerSaysChosen) {
    Script script(app);
    script.then([&] { pressButton(zChoosePlayerDlg::ID_NEW); })
        .then([&] { key(plat::Key::Escape); })
        .then([&] {
            key(plat::Key::Down);
            key(plat::Key::Return);
        });
    const auto [code, chosen] = run();
    EXPECT_EQ(script.ran(), 3);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(host().current, ann);
}

// Making a player ends both dialogs: no third step is needed to close the list.
TEST_F(ChoosePlayerTest, ANewPlayerMadeFromTheListEndsTheChoiceWithTheFlagsValue) {
    Script script(app);
    script.then([&] { pressButton(zChoosePlayerDlg::ID_NEW); }).then([&] {
        type("Dee");
        key(plat::Key::Return);
    });
    const auto [code, chosen] = run();
    EXPECT_EQ(script.ran(), 2);
    // The end code is 1 here although a player was chosen, while a choice from the list ends with
    // 0. A caller has to read the flag to know whether someone was chosen.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(chosen, 1);
    // Stops the test before the name is read through a null pointer.
    ASSERT_NE(host().current, nullptr);
    EXPECT_STREQ(host().current->name.c_str(), "Dee");
    EXPECT_EQ(player->playerMessages(), (Strings{"4059:Bob", "4058:Dee"}));
}

// Ann is the one player, current and with 800 won, so a test can see whether her record survives
// or is dropped.
class NewPlayerTest : public PlayerDialogTest {
protected:
    void SetUp() override {
        PlayerDialogTest::SetUp();
        ann = host().add("Ann");
        host().giveRecord(ann, 0, 800);
        host().current = ann;
    }
    // Looks the dialog up through its native window. The cast gives null when the window found is
    // not a new-player dialog, which lets the tests use this as the check for whether it is still
    // open.
    static zNewPlayerDlg* dialog() {
        return dynamic_cast<zNewPlayerDlg*>(zDialog::findDWindow(
            reinterpret_cast<SYSTEM_INFO_STRUCT*>(plat::findWindow(plat::dialogClassName)),
            nullptr));
    }
    static bool okEnabled() {
        return plat::isWindowEnabled(item(nativeOf(dialog()), zNewPlayerDlg::ID_OK));
    }
    static std::string nameText() {
        return plat::windowText(item(nativeOf(dialog()), zNewPlayerDlg::ID_NAME));
    }
    void pressButtonOf(int id) { clickCentre(item(nativeOf(dialog()), id)); }
    std::pair<int, int> run() {
        int chosen = -1;
        zNewPlayerDlg d(frame, &chosen);
        return {d.result(), chosen};
    }
    PlayerInfo* ann = nullptr;
};

// The name field is looked at four times: empty, with one blank, with several blanks and with a
// real name. The first three must leave OK disabled.
TEST_F(NewPlayerTest, OkIsEnabledExactlyForANameThatIsNotBlankAndTheNameStopsAt20) {
    std::vector<std::pair<std::string, bool>> seen; // (text, OK enabled)
    Script script(app);
    script.then([&] {
              seen.push_back({nameText(), okEnabled()});
          })
        .then([&] {
            key(' ');
            key(plat::Key::Tab); // the focus leaves; the blank stays
        })
        .then([&] {
            seen.push_back({nameText(), okEnabled()});
            // Back to the name, blanks only.
            clickCentre(item(nativeOf(dialog()), zNewPlayerDlg::ID_NAME));
            type("   ");
        })
        .then([&] {
            seen.push_back({nameText(), okEnabled()});
            // This text alone has 22 characters, so the limit of 20 is reached however many blanks
            // stand before it.
            type(" Twenty One Characters");
        })
        .then([&] {
            seen.push_back({nameText(), okEnabled()});
            key(plat::Key::Return);
        });
    const auto [code, chosen] = run();
    // Guards the indexing below: a step that did not run would leave fewer entries.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].second) << "disabled at first";
    EXPECT_FALSE(seen[1].second) << "a blank";
    EXPECT_FALSE(seen[2].second) << "blanks only";
    EXPECT_EQ(seen[3].first.size(), 20u) << "the 21st character is refused";
    EXPECT_TRUE(seen[3].second);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(host().created.size(), 1u);
    // Leading and trailing blanks go.
    EXPECT_EQ(host().created[0].name, std::string(seen[3].first).substr(seen[3].first.find('T')));
    EXPECT_EQ(host().created[0].kind, 21);
    EXPECT_EQ(host().current->baseBankroll, 500000);
    EXPECT_EQ(player->playerMessages(),
              (Strings{"4059:Ann", std::string("4058:") + host().current->name.c_str()}));
    EXPECT_EQ(player->waitCursors, 1);
}

// OK is pressed three times on the same name: the box is answered No by default, then No by key,
// then Yes by key. Only the last answer may drop Ann's record and end the dialog.
TEST_F(NewPlayerTest, AnExistingNameAsksFirstAndNoChangesNothing) {
    std::vector<bool> openWithName;
    std::vector<long> records;
    // Runs after each No and notes whether the dialog still holds the name and how many records
    // Ann has; a null record vector counts as 0.
    auto look = [&] {
        openWithName.push_back(dialog() != nullptr && nameText() == "Ann");
        records.push_back(ann->records ? static_cast<long>(ann->records->size()) : 0);
    };
    Script script(app);
    script
        .then([&] {
            // Nothing scripted to answer the box: its default answers, No.
            type("Ann");
            pressButtonOf(zNewPlayerDlg::ID_OK);
        })
        .then([&] {
            look();
            pressButtonOf(zNewPlayerDlg::ID_OK);
            // The key is sent with a delay so that it reaches the confirmation box and not the
            // dialog beneath it.
            keyLater('N', 10);
        })
        .then([&] {
            look();
            pressButtonOf(zNewPlayerDlg::ID_OK);
            keyLater('Y', 10);
        });
    const auto [code, chosen] = run();
    const auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the box answered by its default; the others by keys";
    EXPECT_EQ(boxes[0].title, "Please Confirm");
    EXPECT_NE(boxes[0].text.find("\"Ann\""), std::string::npos) << boxes[0].text;
    // The text shows money in dollars, while bankrolls are kept in hundredths: 500000 is
    // $5,000.00.
    EXPECT_NE(boxes[0].text.find("$5,000.00"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(openWithName, (std::vector<bool>{true, true})) << "No keeps the dialog and the name";
    EXPECT_EQ(records, (std::vector<long>{1, 1})) << "No keeps the player's records";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(chosen, 1);
    // Yes starts the existing player over, so the host is not asked to create one and the same
    // object stays current.
    EXPECT_TRUE(host().created.empty());
    EXPECT_EQ(host().current, ann);
    EXPECT_EQ(ann->records, nullptr);
    // The 800 won went with the record, which leaves the base amount.
    EXPECT_EQ(ann->bankroll, 500000);
    // Ann both leaves and starts, unlike the choice of the current player from the list, which
    // sends no message.
    EXPECT_EQ(player->playerMessages(), (Strings{"4059:Ann", "4058:Ann"}));
}

// Enter on the reserved name must neither close the dialog nor make a player, so a separate Cancel
// is needed to end it.
TEST_F(NewPlayerTest, TheReservedNameDoesNothingAndCancelSaysNoneChosen) {
    bool stillOpen = false;
    Script script(app);
    script
        .then([&] {
            type(zSlotMainWnd::kReservedPlayer);
            key(plat::Key::Return);
        })
        .then([&] {
            stillOpen = dialog() != nullptr;
            pressButtonOf(zNewPlayerDlg::ID_CANCEL);
        });
    const auto [code, chosen] = run();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(host().created.empty());
    EXPECT_TRUE(player->playerMessages().empty());
}

// Ann begins without a record, and the booking of 2500 won creates one and brings her to 502500.
// The reset test needs that gap to the base amount.
class PlayerStatsTest : public PlayerDialogTest {
protected:
    void SetUp() override {
        PlayerDialogTest::SetUp();
        ann = host().add("Ann");
        host().current = ann;
        player->bookMoney(0, 2500);
    }
    // The dialog is modeless: the constructor returns while it is open, and pump() handles the
    // waiting messages before a test looks at it. A test closes it and pumps again before it ends.
    zPlayerStatsDlg* openStats() {
        auto* d = new zPlayerStatsDlg(frame);
        pump();
        return d;
    }
    static std::string text(int id) {
        return plat::windowText(item(nativeOf(zPlayerStatsDlg::openDialog()), id));
    }
    PlayerInfo* ann = nullptr;
};

TEST_F(PlayerStatsTest, ShowsTheStatisticsWithTheTitleAndNetCoinsInParenthesesWhenLost) {
    struct Case {
        long coins;
        const char* shown;
    };
    const Case cases[] = {{-250, "(250) coins"}, {0, "0 coins"}, {1234, "1234 coins"}};
    // Set before the dialog opens, so these two values must appear without a refresh. The fixture
    // clears the settings around each test, so nothing carries over.
    setPlayerLong("games played", 12);
    setPlayerLong("games won", 5);
    zPlayerStatsDlg* d = openStats();
    const plat::Window w = nativeOf(d);
    EXPECT_TRUE(plat::isWindowVisible(w));
    EXPECT_EQ(plat::windowText(w), "Player Stats - [Ann]");
    EXPECT_EQ(text(zPlayerStatsDlg::ID_PLAYED), "12");
    EXPECT_EQ(text(zPlayerStatsDlg::ID_WON), "5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        setPlayerLong("coins won", c.coins);
        // The dialog stays open for all the rows; the frame finds it through openDialog() and has
        // it read the changed setting again.
        player->refreshPlayerStats();
        EXPECT_EQ(text(zPlayerStatsDlg::ID_NET), c.shown);
    }
    // The statistics command is disabled while the dialog is open and comes back once it has
    // closed.
    EXPECT_FALSE(commandEnabled(kStatsCommand));
    clickCentre(item(w, zPlayerStatsDlg::ID_OK));
    pump();
    EXPECT_EQ(zPlayerStatsDlg::openDialog(), nullptr);
    EXPECT_TRUE(commandEnabled(kStatsCommand));
}

// Stands in for the machine selection dialog: it hears its Reset.
struct MachineDlgStandIn : zDialogEx {
    MachineDlgStandIn() : zDialogEx(nullptr, false) {}
    bool onCommand(int id, int code) override {
        // Notes the id and then passes the command on, so the base class still handles it as
        // usual.
        heard.push_back(id);
        return zDialogEx::onCommand(id, code);
    }
    std::vector<int> heard;
};

// The same button is clicked twice, first with a machine dialog registered and then without one.
// The first click must hand the work over and change no statistics itself; the second must do the
// reset.
TEST_F(PlayerStatsTest, ResetStartsOverHereOrThroughTheOpenMachineDialog) {
    setPlayerLong("games played", 30);
    setPlayerLong("coins won", -40);
    zPlayerStatsDlg* d = openStats();
    // With the machine dialog open, its Reset does the work.
    MachineDlgStandIn machine;
    setOpenMachineDlg(&machine);
    clickCentre(item(nativeOf(d), zPlayerStatsDlg::ID_RESET));
    pump();
    // Cleared before the second click so that the reset takes the other path, and so that no
    // pointer to the local object is left registered.
    setOpenMachineDlg(nullptr);
    EXPECT_EQ(machine.heard, std::vector<int>{1023});
    EXPECT_EQ(text(zPlayerStatsDlg::ID_PLAYED), "30");
    EXPECT_EQ(ann->bankroll, 502500);
    // The bankroll is redrawn once per click, whichever dialog does the reset.
    EXPECT_EQ(player->bankrollRedraws, 1);
    // Without it, the dialog resets and shows the result.
    clickCentre(item(nativeOf(d), zPlayerStatsDlg::ID_RESET));
    pump();
    EXPECT_EQ(text(zPlayerStatsDlg::ID_PLAYED), "0");
    EXPECT_EQ(text(zPlayerStatsDlg::ID_NET), "0 coins");
    EXPECT_EQ(ann->bankroll, 500000) << "$5,000.00";
    EXPECT_EQ(player->bankrollRedraws, 2);
    // Closes the dialog while the frame still exists, and the pump lets the closing finish before
    // TearDown.
    d->onClose(false);
    pump();
}

} // namespace
