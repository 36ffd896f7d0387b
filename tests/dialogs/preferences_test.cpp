// The preferences, the payout warning and the payout choice, driven by real keys and clicks
// over a main frame that has the Sound command.
#include <set>
#include <utility>

#include "DialogScript.h"
#include "GameMenus.h"
#include "GameProfile.h"
#include "zPayoutsWarningDlg.h"
#include "zSelectPayoutsDlg.h"
#include "zSlotOptionsDlg.h"

using namespace dialogtest;

namespace {

using D = zSlotOptionsDlg;
const char* const kPrefs = "Tavrin Slots Options";
const char* const kWarning = "Payouts Warning";
const char* const kChoice = "Select Payouts";
// Stands for "not stored" in the tables and as the default when reading, so a missing value can be
// compared like any other. No case may store -99 itself.
constexpr long kAbsent = -99;

// The ids that checkedIds asks about. A new box or radio must be added here too, or its state goes
// unnoticed by OpensOnWhatIsStored.
const int kCheckables[] = {D::ID_SND_ALL,      D::ID_SND_SPINNING,  D::ID_SND_SPINSTOP,
                           D::ID_PAY_TRUE,     D::ID_PAY_HIGH,      D::ID_LAST_PLAYER,
                           D::ID_PROMPT,       D::ID_HIGHPAY_INFO,  D::ID_SPEED_NORMAL,
                           D::ID_SPEED_FASTER, D::ID_SPEED_FASTEST, D::ID_SHOW_BANKROLL};

using Settings = std::vector<std::pair<const char*, long>>;

// Each test queues its steps first and then opens the dialog, whose constructor does not return
// until the dialog is closed. The steps capture locals by reference, so those must live until the
// dialog has run.
class PreferencesTest : public DialogTest {
protected:
    // Adds to what is already stored and clears nothing, so a test that loops over cases empties
    // the player settings first. Without a startPlayer the profile value is left as it is.
    void given(bool soundOn, const Settings& settings, long startPlayer = kAbsent) {
        checkMenuCommand(frame, kSoundCommand, soundOn);
        for (auto [k, v] : settings)
            setPlayerLong(k, v);
        if (startPlayer != kAbsent)
            setProfileLong(zString("StartPlayer"), startPlayer);
    }
    // Runs the preferences with the script inside; every step must have run when it ends.
    void runPreferences() {
        script.start();
        delete new zSlotOptionsDlg(frame);
        EXPECT_TRUE(script.done());
        // The dialog must also have taken itself out of openDialog, which OpensOnWhatIsStored
        // finds set while it is up.
        EXPECT_EQ(zSlotOptionsDlg::openDialog(), nullptr);
    }
    static std::set<int> checkedIds(plat::Window d) {
        std::set<int> out;
        for (int id : kCheckables)
            if (checked(d, id))
                out.insert(id);
        return out;
    }
    static long startPlayer() {
        // Keeps this value when the profile has no StartPlayer, which is how CancelStoresNothing
        // sees that none was written.
        long v = kAbsent;
        getProfileLong(zString("StartPlayer"), v);
        return v;
    }
    bool soundCommand() { return isMenuCommandChecked(frame, kSoundCommand); }
};

// What the dialog shows for what is stored; then Escape, which stores nothing.
TEST_F(PreferencesTest, OpensOnWhatIsStored) {
    // One stored state and what the dialog must make of it. infoEnabled is true only where Extra
    // High is the payout mode in force.
    struct Case {
        const char* name;
        bool soundOn;
        Settings settings;
        long startPlayer;
        std::set<int> checked;
        bool infoEnabled;
    };
    // The sound kinds, the warning and the read-out are stored inverted: 1 unchecks the box, while
    // a missing value or 0 leaves it checked. So {"option.snd.spinning", 1} takes ID_SND_SPINNING
    // out of the expected set, yet a bankroll value of 2 still shows the read-out as checked.
    const Case cases[] = {
        {"nothing stored",
         true,
         {},
         kAbsent,
         {D::ID_SND_ALL, D::ID_SND_SPINNING, D::ID_SND_SPINSTOP, D::ID_PAY_TRUE, D::ID_PROMPT,
          D::ID_HIGHPAY_INFO, D::ID_SPEED_NORMAL, D::ID_SHOW_BANKROLL},
         false},
        {"the Sound command off unchecks every kind",
         false,
         {{"option.snd.all", 0}, {"option.snd.spinning", 0}, {"option.snd.spinstop", 0}},
         0,
         {D::ID_PAY_TRUE, D::ID_PROMPT, D::ID_HIGHPAY_INFO, D::ID_SPEED_NORMAL,
          D::ID_SHOW_BANKROLL},
         false},
        {"kinds off, extra high, warning skipped, last player, read-out hidden, fastest",
         true,
         {{"option.snd.spinning", 1},
          {"options.payouts.high", 1},
          {"skip highpay warn", 1},
          {"option.bankroll.show", 1},
          {"ReelSpeed", 2}},
         1,
         {D::ID_SND_ALL, D::ID_SND_SPINSTOP, D::ID_PAY_HIGH, D::ID_LAST_PLAYER,
          D::ID_SPEED_FASTEST},
         true},
        {"faster; a start-player value other than 1 also means the last player",
         true,
         {{"option.snd.all", 1}, {"ReelSpeed", 1}, {"options.payouts.high", 0}},
         5,
         {D::ID_SND_SPINNING, D::ID_SND_SPINSTOP, D::ID_PAY_TRUE, D::ID_LAST_PLAYER,
          D::ID_HIGHPAY_INFO, D::ID_SPEED_FASTER, D::ID_SHOW_BANKROLL},
         false},
        {"unknown values: speed 7 is Normal, payout mode 2 is True",
         true,
         {{"ReelSpeed", 7}, {"options.payouts.high", 2}, {"option.bankroll.show", 2}},
         kAbsent,
         {D::ID_SND_ALL, D::ID_SND_SPINNING, D::ID_SND_SPINSTOP, D::ID_PAY_TRUE, D::ID_PROMPT,
          D::ID_HIGHPAY_INFO, D::ID_SPEED_NORMAL, D::ID_SHOW_BANKROLL},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        // The profile is not part of the player settings, so clearing those leaves it alone. With
        // 0 here, a case whose startPlayer is kAbsent opens on the prompt and not on the previous
        // case's choice.
        setProfileLong(zString("StartPlayer"), 0);
        given(c.soundOn, c.settings, c.startPlayer);
        // Taken after the case's own values are in, so that any byte the dialog writes before or
        // on Escape shows up as a difference.
        const std::string before = settingsBytes();
        const long startBefore = startPlayer();
        script.then([&] {
            plat::Window d = window(kPrefs);
            // A failed ASSERT inside a step leaves only that step's lambda, not the test.
            ASSERT_NE(d, nullptr);
            // The whole sets are compared, so a box checked by mistake fails as surely as one
            // missing.
            EXPECT_EQ(checkedIds(d), c.checked);
            EXPECT_EQ(enabled(d, D::ID_HIGHPAY_INFO), c.infoEnabled);
            EXPECT_EQ(zSlotOptionsDlg::openDialog() != nullptr, true);
            // Centred on the main window.
            plat::Rect r = plat::windowRect(d);
            plat::Rect f = plat::windowRect(plat::Window(frame->getPeer()));
            // The midpoints come from integer division, so two centred windows may differ by one
            // pixel.
            EXPECT_NEAR((r.left + r.right) / 2, (f.left + f.right) / 2, 1);
            EXPECT_NEAR((r.top + r.bottom) / 2, (f.top + f.bottom) / 2, 1);
            key(plat::Key::Escape);
        });
        runPreferences();
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_EQ(startPlayer(), startBefore);
        EXPECT_EQ(soundCommand(), c.soundOn);
    }
}

// OK by mouse or Enter stores what the boxes show, with the Sound command's rules.
TEST_F(PreferencesTest, OkStoresTheChoices) {
    // The expected list names only the values a case is about; anything else the dialog stores is
    // not looked at.
    struct Case {
        const char* name;
        bool soundOn;
        Settings settings;
        std::vector<int> clicks; // then OK is clicked
        bool soundAfter;
        Settings expected; // kAbsent: not stored
        long startPlayer;
    };
    // The sound values are inverted here too, snd.on included: 0 is on and 1 is off. In the first
    // case the command is off, so every kind opens unchecked; one click on Spinning then gives 0
    // for it, 1 for the other two and snd.on 0. In the second, all kinds end unchecked, so only
    // snd.on becomes 1 and the kinds keep their stored 0, 0 and 1 for when sound returns.
    const Case cases[] = {
        {"with sound off, one kind checked turns the Sound command on",
         false,
         {},
         {D::ID_SND_SPINNING},
         true,
         {{"snd.on", 0},
          {"option.snd.spinning", 0},
          {"option.snd.spinstop", 1},
          {"option.snd.all", 1}},
         0},
        {"with sound on, every kind unchecked turns it off and keeps the kinds",
         true,
         {{"option.snd.all", 0}, {"option.snd.spinning", 0}, {"option.snd.spinstop", 1}},
         {D::ID_SND_ALL, D::ID_SND_SPINNING},
         false,
         {{"snd.on", 1},
          {"option.snd.all", 0},
          {"option.snd.spinning", 0},
          {"option.snd.spinstop", 1}},
         0},
        {"with sound off and no kind checked nothing of sound changes",
         false,
         {},
         {},
         false,
         {{"snd.on", kAbsent}, {"option.snd.all", kAbsent}, {"option.snd.spinning", kAbsent}},
         0},
        {"true payouts store no skipping of the warning",
         true,
         {{"skip highpay warn", 1}, {"options.payouts.high", 0}},
         {},
         true,
         {{"skip highpay warn", 0}, {"options.payouts.high", 0}, {"ReelSpeed", 0}},
         0},
        {"a stored speed of 7 is stored back as 0",
         true,
         {{"ReelSpeed", 7}},
         {},
         true,
         {{"ReelSpeed", 0}},
         0},
        {"every other choice by mouse",
         true,
         {{"skip highpay warn", 1}},
         {D::ID_PAY_HIGH, D::ID_LAST_PLAYER, D::ID_SPEED_FASTEST, D::ID_SHOW_BANKROLL,
          D::ID_SND_SPINSTOP},
         true,
         {{"options.payouts.high", 1},
          {"skip highpay warn", 1},
          {"ReelSpeed", 2},
          {"option.bankroll.show", 1},
          {"option.snd.spinstop", 1},
          {"option.snd.all", 0}},
         1},
        {"faster, the read-out shown again",
         true,
         {{"option.bankroll.show", 1}},
         {D::ID_SPEED_FASTER, D::ID_SHOW_BANKROLL},
         true,
         {{"ReelSpeed", 1}, {"option.bankroll.show", 0}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        // Every case starts on the prompt, so an expected 1 can only come from the click on the
        // last-player radio.
        setProfileLong(zString("StartPlayer"), 0);
        given(c.soundOn, c.settings);
        script.then([&] {
            plat::Window d = window(kPrefs);
            ASSERT_NE(d, nullptr);
            for (int id : c.clicks)
                click(d, id);
        });
        // OK gets a step of its own, after the one that clicks the choices, and finds the window
        // again by its title.
        script.then([&] { click(window(kPrefs), D::ID_OK); });
        runPreferences();
        EXPECT_EQ(soundCommand(), c.soundAfter);
        // Reading with kAbsent as the default lets an expected "not stored" compare equal, and
        // tells it from a stored 0.
        for (auto [k, v] : c.expected)
            EXPECT_EQ(setting(k, kAbsent), v) << k;
        EXPECT_EQ(startPlayer(), c.startPlayer);
    }
}

// Tab visits the tab stops in template order, entering each radio group once on its checked
// radio; the arrows stay inside a group and check as they go; Space and the mnemonics work
// the boxes; Enter applies from anywhere.
TEST_F(PreferencesTest, Keyboard) {
    // Nothing is stored, so the dialog opens with True payouts, the prompt and Normal speed, and
    // with High Payout Info disabled. The steps below count their Tabs from that state.
    given(true, {});
    std::vector<int> tabs;
    script.then([&] {
        plat::Window d = window(kPrefs);
        ASSERT_NE(d, nullptr);
        tabs.push_back(focusId(d));
        for (int i = 0; i < 9; ++i)
            key(plat::Key::Tab);
    });
    script.then([&] {
        // Focus is read in the step after the one that sent the keys. The nine Tabs should have
        // come full circle by now.
        tabs.push_back(focusId(window(kPrefs)));
        // Back to the payout group: Shift+Tab from the first box.
        backend.injectKey(nullptr, plat::Key::Shift, true);
        // Shift is pressed and released as separate events around the Tab, and must be released or
        // later Tabs would also go backwards.
        key(plat::Key::Tab);
        backend.injectKey(nullptr, plat::Key::Shift, false);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_SHOW_BANKROLL);
        // Into the payout group, then down: Extra High enables the info.
        for (int i = 0; i < 4; ++i)
            key(plat::Key::Tab);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        // Four Tabs from the bankroll box go through Spinning, Spin Stop and All Other Sounds to
        // the payout group, which is entered on its checked radio.
        EXPECT_EQ(focusId(d), D::ID_PAY_TRUE);
        key(plat::Key::Down);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_PAY_HIGH);
        EXPECT_TRUE(checked(d, D::ID_PAY_HIGH));
        EXPECT_FALSE(checked(d, D::ID_PAY_TRUE));
        EXPECT_TRUE(enabled(d, D::ID_HIGHPAY_INFO));
        // Down again wraps inside the group of two.
        key(plat::Key::Down);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_PAY_TRUE);
        EXPECT_FALSE(enabled(d, D::ID_HIGHPAY_INFO));
        // Up from the first radio wraps as Down did from the second, so one key is enough to
        // return to Extra High.
        key(plat::Key::Up); // Extra High once more
        key(plat::Key::Tab);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_PROMPT);
        // Checks the last-player radio, the other one of this group of two; the next step confirms
        // it.
        key(plat::Key::Up);
        key(plat::Key::Tab); // Reel Speed, on Normal
        // Two Downs go from Normal through Faster to Fastest, each checking the radio it reaches.
        key(plat::Key::Down);
        key(plat::Key::Down);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_SPEED_FASTEST);
        EXPECT_TRUE(checked(d, D::ID_LAST_PLAYER));
        EXPECT_FALSE(checked(d, D::ID_PROMPT));
        // The last radio wraps to the first: OK is not in the group. The other groups keep
        // their checks.
        key(plat::Key::Down);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_EQ(focusId(d), D::ID_SPEED_NORMAL);
        EXPECT_TRUE(checked(d, D::ID_PAY_HIGH));
        EXPECT_TRUE(checked(d, D::ID_LAST_PLAYER));
        // Mnemonics act wherever the focus is, so these four need no Tabs between them. The last
        // one also takes the focus to High Payout Info, from where the next step counts.
        alt('r'); // Faste&r
        alt('a'); // &All Other Sounds off
        alt('k'); // ban&kroll off
        alt('i'); // High Payout &Info off: no warning
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        EXPECT_TRUE(checked(d, D::ID_SPEED_FASTER));
        EXPECT_FALSE(checked(d, D::ID_SPEED_NORMAL));
        EXPECT_FALSE(checked(d, D::ID_SND_ALL));
        EXPECT_FALSE(checked(d, D::ID_SHOW_BANKROLL));
        EXPECT_FALSE(checked(d, D::ID_HIGHPAY_INFO));
        // Space on the focused box: on from High Payout Info (now a tab stop too) to Reel
        // Spinning Sounds.
        for (int i = 0; i < 2; ++i)
            key(plat::Key::Tab);
    });
    script.then([&] {
        plat::Window d = window(kPrefs);
        // High Payout Info comes between Cancel and the bankroll box, so two Tabs go over the
        // bankroll box and round to the first stop.
        EXPECT_EQ(focusId(d), D::ID_SND_SPINNING);
        key(plat::Key::Space);
    });
    script.then([&] {
        EXPECT_FALSE(checked(window(kPrefs), D::ID_SND_SPINNING));
        // With High Payout Info unchecked, Enter closes the preferences without the warning, and
        // the script needs no step for a second dialog.
        key(plat::Key::Return);
    });
    runPreferences();
    const std::vector<int> expectedTabs = {D::ID_SND_SPINNING, D::ID_SND_SPINNING};
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs, expectedTabs); // nine stops round to the first again
    // The stored values follow the last states above. Unchecked boxes give 1, and Spin Stop, never
    // touched, stays checked and gives 0.
    EXPECT_EQ(setting("ReelSpeed"), 1);
    EXPECT_EQ(setting("options.payouts.high"), 1);
    EXPECT_EQ(setting("skip highpay warn"), 1);
    EXPECT_EQ(setting("option.snd.all"), 1);
    EXPECT_EQ(setting("option.snd.spinning"), 1);
    EXPECT_EQ(setting("option.snd.spinstop"), 0);
    EXPECT_EQ(setting("option.bankroll.show"), 1);
    EXPECT_EQ(startPlayer(), 1);
}

// The nine tab stops one by one.
TEST_F(PreferencesTest, TabOrder) {
    given(true, {});
    std::vector<int> seen;
    // Ten rounds for nine stops: the first records the focus before any Tab, and the tenth shows
    // the return to the start.
    for (int i = 0; i < 10; ++i) {
        // The steps run only once the dialog is open, when this loop is over, so they may use seen
        // but not the loop counter.
        script.then([&] {
            seen.push_back(focusId(window(kPrefs)));
            key(plat::Key::Tab);
        });
    }
    script.then([&] { key(plat::Key::Escape); });
    runPreferences();
    // A radio group appears once, as its checked radio. High Payout Info is absent because True
    // payouts leave it disabled; with Extra High it would stand between Cancel and the bankroll
    // box.
    const std::vector<int> expected = {D::ID_SND_SPINNING, D::ID_SND_SPINSTOP, D::ID_SND_ALL,
                                       D::ID_PAY_TRUE,     D::ID_PROMPT,       D::ID_SPEED_NORMAL,
                                       D::ID_OK,           D::ID_CANCEL,       D::ID_SHOW_BANKROLL,
                                       D::ID_SND_SPINNING};
    EXPECT_EQ(seen, expected);
}

// Every way out but OK stores nothing, whatever was changed.
TEST_F(PreferencesTest, CancelStoresNothing) {
    // The way out gets the fixture as an argument because the lambdas in the table capture
    // nothing.
    struct Case {
        const char* name;
        std::function<void(PreferencesTest&, plat::Window)> leave;
    };
    const Case cases[] = {
        {"Escape", [](PreferencesTest& t, plat::Window) { t.key(plat::Key::Escape); }},
        {"Escape with Caps Lock on",
         [](PreferencesTest& t, plat::Window) {
             t.key(plat::Key::Capital);
             t.key(plat::Key::Escape);
         }},
        {"the close box", [](PreferencesTest& t, plat::Window d) { t.closeBox(d); }},
        {"Cancel clicked", [](PreferencesTest& t, plat::Window d) { t.click(d, D::ID_CANCEL); }},
        {"Alt+C", [](PreferencesTest& t, plat::Window) { t.alt('c'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        // A stored speed of 1 makes the click on Fastest a real change, and gives the byte
        // comparison something that could be overwritten.
        given(true, {{"ReelSpeed", 1}});
        const std::string before = settingsBytes();
        script.then([&] {
            plat::Window d = window(kPrefs);
            ASSERT_NE(d, nullptr);
            // Extra High is chosen with High Payout Info checked, which on OK would bring up the
            // warning. No step answers one here, so leaving must not open it.
            for (int id : {D::ID_SPEED_FASTEST, D::ID_LAST_PLAYER, D::ID_SND_ALL,
                           D::ID_SND_SPINNING, D::ID_SND_SPINSTOP, D::ID_PAY_HIGH})
                click(d, id);
        });
        script.then([&] { c.leave(*this, window(kPrefs)); });
        runPreferences();
        EXPECT_EQ(settingsBytes(), before);
        // Unlike the tests above, this one never writes StartPlayer, so it must still be missing
        // and not merely 0.
        EXPECT_EQ(startPlayer(), kAbsent);
        EXPECT_TRUE(soundCommand());
        // Caps Lock toggles, so a second press turns it off again for the cases after this one.
        // The name is compared as a std::string, since two char pointers would compare by address.
        if (c.name == std::string("Escape with Caps Lock on"))
            key(plat::Key::Capital);
    }
}

// Extra High with High Payout Info checked shows the warning after OK; its box mirrors itself
// into the preferences still open beneath it.
TEST_F(PreferencesTest, WarningAfterOk) {
    struct Case {
        const char* name;
        int dontShowClicks;
        bool escape; // leave the warning by Escape instead of OK
        long skipAfter;
    };
    // The box counts by parity: one click leaves it ticked and stores 1, two clicks untick it and
    // store 0. Escape drops the tick, so what stays is the 0 from the preferences' own OK.
    const Case cases[] = {
        {"ticked and OK", 1, false, 1},
        {"ticked twice and OK", 2, false, 0},
        {"ticked and Escape", 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        given(true, {});
        script.then([&] {
            plat::Window d = window(kPrefs);
            click(d, D::ID_PAY_HIGH);
            key(plat::Key::Return);
        });
        script.then([&] {
            plat::Window w = window(kWarning);
            ASSERT_NE(w, nullptr);
            plat::Window d = window(kPrefs);
            // The preferences' OK does not close them before the warning opens; both windows exist
            // at once.
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(checked(d, D::ID_HIGHPAY_INFO));
            EXPECT_FALSE(plat::isWindowEnabled(d)); // the warning is modal over it
            for (int i = 0; i < c.dontShowClicks; ++i)
                click(w, zPayoutsWarningDlg::ID_DONT_SHOW);
        });
        script.then([&] {
            // The two boxes are opposites: "don't show" ticked means info unchecked. One click
            // gives 1 % 2 = 1, so unchecked; two give 0, so checked again.
            EXPECT_EQ(checked(window(kPrefs), D::ID_HIGHPAY_INFO), c.dontShowClicks % 2 == 0);
            key(c.escape ? plat::Key::Escape : plat::Key::Return);
        });
        runPreferences();
        EXPECT_EQ(window(kWarning), nullptr);
        // After Escape this is 0 although the box in the preferences had gone unchecked, so the
        // mirrored box alone does not decide what is stored.
        EXPECT_EQ(setting("skip highpay warn"), c.skipAfter);
        // The payout mode is kept even when the warning is left by Escape.
        EXPECT_EQ(setting("options.payouts.high"), 1);
    }
}

// The warning on its own, as a machine start offers it: shown only while not skipped.
TEST_F(PreferencesTest, WarningAlone) {
    struct Case {
        const char* name;
        long skip; // kAbsent: not stored
        bool shown;
        bool tick;
        bool ok;
        long skipAfter;
    };
    // OK stores the box either way, so an unticked one turns "not stored" into 0. Escape leaves
    // the value missing even after a tick.
    const Case cases[] = {
        {"nothing stored, OK", kAbsent, true, false, true, 0},
        {"0, ticked by its mnemonic, OK", 0, true, true, true, 1},
        {"ticked, then Escape", kAbsent, true, true, false, kAbsent},
        {"skipped", 1, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        if (c.skip != kAbsent)
            setPlayerLong("skip highpay warn", c.skip);
        bool seen = false;
        // A skipped warning opens no window, so no steps are queued and the script is not started;
        // done() must hold all the same.
        if (c.shown) {
            script.then([&] {
                plat::Window w = window(kWarning);
                ASSERT_NE(w, nullptr);
                seen = true;
                // The label is compared letter for letter, quotation marks and spelling included.
                EXPECT_EQ(plat::windowText(plat::dlgItem(w, 0xFFFF)),
                          "The game is set to pay \"Extra Hight Payouts.\"");
                if (c.tick)
                    alt('n');
            });
            script.then([&] {
                EXPECT_EQ(checked(window(kWarning), zPayoutsWarningDlg::ID_DONT_SHOW), c.tick);
                key(c.ok ? plat::Key::Return : plat::Key::Escape);
            });
            script.start();
        }
        // Whether to show anything is settled inside the constructor, so the caller needs no check
        // of the setting first.
        delete new zPayoutsWarningDlg(frame);
        EXPECT_EQ(seen, c.shown);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(setting("skip highpay warn", kAbsent), c.skipAfter);
    }
}

// The payout choice: either button stores the mode and the box, closing stores nothing.
TEST_F(PreferencesTest, PayoutChoice) {
    // high is the expected payout mode and again the expected option.highpay2, which is 1 when the
    // box was ticked. kAbsent in both means the dialog was closed without a choice.
    struct Case {
        const char* name;
        std::function<void(PreferencesTest&, plat::Window)> act;
        long high;
        long again;
    };
    // Enter takes Extra High, where the focus starts, and still does so when the focus has moved
    // on to the box: Tab, Tab, Space, Enter gives 1 and 1.
    const Case cases[] = {
        {"Enter", [](PreferencesTest& t, plat::Window) { t.key(plat::Key::Return); }, 1, 0},
        {"Alt+T", [](PreferencesTest& t, plat::Window) { t.alt('t'); }, 0, 0},
        {"Alt+X", [](PreferencesTest& t, plat::Window) { t.alt('x'); }, 1, 0},
        {"the box, then True by mouse",
         [](PreferencesTest& t, plat::Window w) {
             t.click(w, zSelectPayoutsDlg::ID_DONT_SHOW);
             t.click(w, zSelectPayoutsDlg::ID_TRUE);
         },
         0, 1},
        {"Tab to the box, Space, Enter",
         [](PreferencesTest& t, plat::Window) {
             t.keys({plat::Key::Tab, plat::Key::Tab, plat::Key::Space, plat::Key::Return});
         },
         1, 1},
        {"Escape", [](PreferencesTest& t, plat::Window) { t.key(plat::Key::Escape); }, kAbsent,
         kAbsent},
        {"the close box, after ticking the box",
         [](PreferencesTest& t, plat::Window w) {
             t.click(w, zSelectPayoutsDlg::ID_DONT_SHOW);
             t.closeBox(w);
         },
         kAbsent, kAbsent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        script.then([&] {
            plat::Window w = window(kChoice);
            ASSERT_NE(w, nullptr);
            // The Enter and Tab cases count from this button, so a different first focus would
            // change what they test.
            EXPECT_EQ(focusId(w), zSelectPayoutsDlg::ID_EXTRA_HIGH);
            c.act(*this, w);
        });
        script.start();
        delete new zSelectPayoutsDlg(frame);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(window(kChoice), nullptr);
        EXPECT_EQ(setting("options.payouts.high", kAbsent), c.high);
        EXPECT_EQ(setting("option.highpay2", kAbsent), c.again);
    }
}

// A machine start offers the payout dialogs from inside a timer listener; keys and the mouse
// work there. The input is scripted ahead, so it comes whatever else the timers do.
TEST_F(PreferencesTest, PayoutChoiceInsideATimerListener) {
    // Where the buttons will be: the dialog opens at the same place each time.
    plat::Rect extraHigh{}, dontShow{};
    // A first run only measures the buttons and leaves by Escape. The mouse case below has to
    // queue its clicks before its dialog exists, so it cannot ask the window for them.
    script.then([&] {
        plat::Window w = window(kChoice);
        ASSERT_NE(w, nullptr);
        extraHigh = plat::windowRect(item(w, zSelectPayoutsDlg::ID_EXTRA_HIGH));
        dontShow = plat::windowRect(item(w, zSelectPayoutsDlg::ID_DONT_SHOW));
        key(plat::Key::Escape);
    });
    script.start();
    delete new zSelectPayoutsDlg(frame);
    // From here on the input comes at set times from the backend, with no script steps.
    script.stop();
    ASSERT_TRUE(script.done());

    // Opens the dialog from within the timer's callback, so the dialog has to handle its input
    // while that callback is still on the stack.
    struct Opener : zTimerListener {
        zWindow* parent = nullptr;
        bool ran = false;
        void timerPopped(zTimer&) override {
            // Set before the dialog opens, but the waiting loop sees it only when timerPopped has
            // returned, and by then the dialog is closed.
            ran = true;
            delete new zSelectPayoutsDlg(parent);
        }
    };
    // Queues a full click on the middle of a rectangle: move, press and release, all at the same
    // time and in that order. buttons holds what is down after the event, so it is 1 for the press
    // and 0 for the release.
    auto clickAtTime = [&](plat::Ticks at, const plat::Rect& r) {
        const plat::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        plat::InputEvent e;
        e.kind = plat::InputKind::MouseMove;
        e.point = p;
        backend.inject(e, at);
        e.kind = plat::InputKind::ButtonDown;
        e.button = 1;
        e.buttons = 1;
        backend.inject(e, at);
        e.kind = plat::InputKind::ButtonUp;
        e.buttons = 0;
        backend.inject(e, at);
    };
    struct Case {
        const char* name;
        bool byMouse;
        long high;
        long again;
    };
    const Case cases[] = {
        {"Alt+T", false, 0, 0},
        {"the box and Extra High by mouse", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerSettings().clear();
        // The input is due 200 ticks ahead and the timer is set for 5, so the dialog is up well
        // before the first key or click reaches it.
        const plat::Ticks at = zTimer::getCurTime() + 200;
        if (c.byMouse) {
            clickAtTime(at, dontShow);
            // The box has to be clicked first, since the button closes the dialog; 50 ticks keep
            // the two clicks apart.
            clickAtTime(at + 50, extraHigh);
        } else {
            backend.injectKeyAt(at, nullptr, plat::Key::Menu, true);
            // The letter goes down and up while Menu is held, which makes it Alt+T.
            backend.injectKeyAt(at, nullptr, 'T', true);
            backend.injectKeyAt(at, nullptr, 'T', false);
            backend.injectKeyAt(at, nullptr, plat::Key::Menu, false);
        }
        Opener opener;
        opener.parent = frame;
        // Declared after the opener, so it is destroyed before the listener it points to.
        zTimer once(5, &opener, 0, false);
        // Time moves one tick per round, and pump then lets whatever is due run. The round in
        // which the timer fires lasts until the dialog is closed.
        while (!opener.ran) {
            backend.advance(1);
            pump();
        }
        EXPECT_EQ(window(kChoice), nullptr);
        EXPECT_EQ(setting("options.payouts.high", kAbsent), c.high);
        EXPECT_EQ(setting("option.highpay2", kAbsent), c.again);
    }
}

} // namespace
