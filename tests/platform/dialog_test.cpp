// The dialog manager with real key input on the headless backend.
#include <array>
#include <filesystem>

#include "controls_fixture.h"
#include "plat/dialog.h"
#include "plat/instance.h"

namespace {

using namespace plat;

constexpr int idEdit = 10;
constexpr int idCheck = 11;
constexpr int idRadioA = 12;
constexpr int idRadioB = 13;
constexpr int idLabel = 14;

// The order matters: Tab follows it, and the label's mnemonic goes to the item after the label.
// Group on Radio A opens the radio group and Group on OK closes it, so the arrows stay between the
// two radios. The last four numbers are left, top, width and height in dialog units.
const std::array<DialogItemResource, 7> items = {{
    {"static", "&Name:", idLabel, StaticStyle::Left | Style::Visible, 0, 4, 4, 40, 10},
    {"edit", "abc", idEdit, Style::TabStop | Style::Visible | EditStyle::AutoHScroll, 0, 50, 4, 80,
     12},
    {"button", "&Check", idCheck, ButtonStyle::AutoCheckBox | Style::TabStop | Style::Visible, 0, 4,
     20, 60, 10},
    {"button", "Radio &A", idRadioA,
     ButtonStyle::AutoRadioButton | Style::Group | Style::TabStop | Style::Visible, 0, 4, 34, 60,
     10},
    {"button", "Radio &B", idRadioB, ButtonStyle::AutoRadioButton | Style::Visible, 0, 4, 46, 60,
     10},
    {"button", "OK", DialogId::Ok,
     ButtonStyle::DefPushButton | Style::Group | Style::TabStop | Style::Visible, 0, 80, 60, 40,
     14},
    {"button", "Cancel", DialogId::Cancel,
     ButtonStyle::PushButton | Style::TabStop | Style::Visible, 0, 124, 60, 40, 14},
}};

// The 170 and 80 are the client size in dialog units. Their size in pixels depends on the font
// named here.
const DialogResource sample{
    1,
    Style::Popup | Style::Caption | Style::SysMenu | DialogStyle::ModalFrame | Style::Visible,
    0,
    0,
    0,
    170,
    80,
    "Sample",
    "Sans",
    8,
    items};

// What the sample's procedure saw.
struct Seen {
    // Low words of the Command messages in order of arrival, whichever item sent them.
    std::vector<int> commands;
    // Starts as true, the failing answer, so a test passes only if the procedure really looked and
    // found the owner disabled.
    bool ownerEnabledInside = true;
    // While this is null the procedure does not look at the owner.
    Window owner = nullptr;
    bool postClose = false;
    int endOnCommand = 0; // 0: every command from a button ends the dialog with its id
};
// Global because the dialog procedure is a plain function with no object to write to. SetUp resets
// it, and the modal test resets it again for each case.
Seen seen;

// Ends the dialog with 100 for OK and 200 for Cancel, values unlike the ids, so a test can tell
// that the result came from here. Returning 1 marks a message as handled. For InitDialog it also
// leaves the first focus to the dialog manager.
std::intptr_t sampleProc(Window dialog, std::uint32_t m, WParam wp, LParam) {
    switch (m) {
    case Msg::InitDialog:
        checkRadioButton(dialog, idRadioA, idRadioB, idRadioB);
        // Posted rather than sent, so the close arrives after initialisation, when the dialog's
        // loop is taking messages.
        if (seen.postClose)
            postMessage(dialog, Msg::Close, 0, 0);
        return 1;
    case Msg::Command: {
        const int id = static_cast<int>(wp & 0xFFFF);
        seen.commands.push_back(id);
        if (id == DialogId::Ok || id == DialogId::Cancel) {
            // The owner has to be looked at while the dialog still runs, since it is enabled again
            // by the time dialogBox returns.
            if (seen.owner)
                seen.ownerEnabledInside = isWindowEnabled(seen.owner);
            endDialog(dialog, id == DialogId::Ok ? 100 : 200);
        }
        return 1;
    }
    default:
        return 0;
    }
}

class Dialogs : public wmtest::Controls {
protected:
    // The base goes first because it makes the parent that is stored here as the owner.
    void SetUp() override {
        Controls::SetUp();
        seen = Seen{};
        seen.owner = parent;
    }
    void TearDown() override {
        // Clears the dialog manager's state before the fixture takes down what the dialogs were
        // using.
        resetDialogs();
        Controls::TearDown();
    }
    // Pumps a modeless dialog's messages through its keyboard interface.
    void pumpDialog(Window dialog) {
        Message m;
        while (peekMessage(m, Peek::Remove)) {
            // A message the dialog takes is already dealt with. Dispatching it as well would make
            // one key act twice.
            if (!isDialogMessage(dialog, m)) {
                translateMessage(m);
                dispatchMessage(m);
            }
        }
    }
    // The modifier goes down before the key and up after it, and the messages are pumped once all
    // of that is queued. The keys name no window, so they go where the focus is.
    void press(Window dialog, std::uint32_t vk, std::uint32_t modifier = 0) {
        if (modifier)
            backend.injectKey(nullptr, modifier, true);
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        if (modifier)
            backend.injectKey(nullptr, modifier, false);
        pumpDialog(dialog);
    }
    static int focusId() { return dlgCtrlId(focusWindow()); }
    static LResult sendDlgCheck(Window dialog, int id) {
        return sendMessage(dlgItem(dialog, id), ButtonMsg::GetCheck, 0, 0);
    }
};

TEST_F(Dialogs, ModalKeysAnswerTheirButtons) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> keys;
        bool postClose;
        std::intptr_t answer;
    };
    // In the last case four Tabs go from the edit to the check box, Radio B, OK and Cancel. Return
    // must then give Cancel's 200 and not the default button's 100.
    const Case cases[] = {
        {"Enter presses the default button", {Key::Return}, false, 100},
        {"Esc is Cancel", {Key::Escape}, false, 200},
        {"closing is Cancel", {}, true, 200},
        {"Enter on a focused push button presses it",
         {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Return},
         false,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = Seen{};
        seen.owner = parent;
        seen.postClose = c.postClose;
        // The keys are queued beforehand because dialogBox does not return until the dialog ends.
        // Its own loop takes them.
        for (std::uint32_t k : c.keys) {
            backend.injectKey(nullptr, k, true);
            backend.injectKey(nullptr, k, false);
        }
        EXPECT_EQ(dialogBox(nullptr, sample, parent, sampleProc, 0), c.answer);
        EXPECT_FALSE(seen.ownerEnabledInside) << "the owner is disabled while the dialog runs";
        EXPECT_TRUE(isWindowEnabled(parent));
        EXPECT_EQ(activeWindow(), parent);
        EXPECT_EQ(findWindow(dialogClassName), nullptr) << "the dialog is gone on return";
    }
}

TEST_F(Dialogs, ModalLoopRunsTimers) {
    // The timer callback receives no window, so the procedure leaves the dialog here for it.
    static Window running = nullptr;
    struct Hook {
        static void fire(TimerId id, Ticks) {
            // Killed on its first firing, so it cannot go off again after the dialog has ended.
            killTimer(id);
            endDialog(running, 42);
        }
        static std::intptr_t proc(Window dialog, std::uint32_t m, WParam, LParam) {
            if (m == Msg::InitDialog) {
                running = dialog;
                setTimer(50, &Hook::fire);
            }
            return 0;
        }
    };
    // Nothing else ends this dialog, so the call returns only if the modal loop runs timers.
    EXPECT_EQ(dialogBox(nullptr, sample, parent, &Hook::proc, 0), 42);
}

// A later start of the program asks it, by a windowless message, to come forward. While a
// modal dialog holds the program in its loop the request is answered there: the real window
// raised, the minimised owner restored, and the dialog, not its disabled owner, active with
// the focus it had.
TEST_F(Dialogs, ALaterStartsRequestIsAnsweredWhileAModalDialogRuns) {
    static constexpr std::uint32_t look = Msg::App + 7;
    struct Inside {
        // Each member starts with the failing answer, so the checks do not pass if the look
        // message never arrives.
        bool ownerIconic = true;
        bool dialogActive = false;
        int focus = 0;
    };
    static Inside inside;
    static Window owner;
    inside = Inside{};
    owner = parent;
    auto proc = [](Window dialog, std::uint32_t m, WParam, LParam) -> std::intptr_t {
        if (m == Msg::InitDialog) {
            // The focus is set by hand, and returning 0 below keeps it there instead of moving it
            // to the first tab stop, the edit.
            setFocus(dlgItem(dialog, idCheck));
            showWindow(owner, Show::Minimize);
            postMessage(nullptr, plat::Msg::ActivateInstance, 0, 0);
            // Posted behind the request, so the request has been handled by the time this one is
            // read and the state is noted.
            postMessage(dialog, look, 0, 0);
            return 0;
        }
        if (m == look) {
            inside = {isIconic(owner), activeWindow() == dialog, focusId()};
            endDialog(dialog, 7);
            return 1;
        }
        return 0;
    };
    // Counted before the call, because the check is for exactly one more raise.
    const int raises = backend.raises();
    EXPECT_EQ(dialogBox(nullptr, sample, parent, proc, 0), 7);
    EXPECT_FALSE(inside.ownerIconic);
    EXPECT_TRUE(inside.dialogActive);
    EXPECT_EQ(inside.focus, idCheck);
    EXPECT_EQ(backend.raises(), raises + 1);
}

TEST_F(Dialogs, TemplateThatFailsAnswersMinusOne) {
    const std::array<DialogItemResource, 1> bad = {{{"no such class", "", 1, 0, 0, 0, 0, 10, 10}}};
    DialogResource t = sample;
    t.items = bad;
    // An item of an unknown class fails the whole dialog: -1 comes back, the owner is left enabled
    // and no half-made window remains.
    EXPECT_EQ(dialogBox(nullptr, t, parent, sampleProc, 0), -1);
    EXPECT_TRUE(isWindowEnabled(parent));
    EXPECT_EQ(findWindow(dialogClassName), nullptr);
}

TEST_F(Dialogs, TabShiftTabArrowsAndMnemonicsMoveTheFocus) {
    Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
    ASSERT_NE(dialog, nullptr);
    pumpDialog(dialog);
    EXPECT_EQ(focusId(), idEdit) << "the first tab stop has the focus";
    // GetSel packs the start into the low word and the end into the high word. All of "abc" is 0
    // to 3, which gives 3 << 16.
    EXPECT_EQ(sendMessage(focusWindow(), EditMsg::GetSel, 0, 0), 3 << 16) << "its text selected";

    press(dialog, Key::Tab);
    EXPECT_EQ(focusId(), idCheck);
    press(dialog, Key::Tab);
    // Radio A has the tab stop, but initialisation checked Radio B.
    EXPECT_EQ(focusId(), idRadioB) << "tabbing into the group lands on its checked radio";
    press(dialog, Key::Up);
    EXPECT_EQ(focusId(), idRadioA) << "arrows move inside the group";
    EXPECT_EQ(sendDlgCheck(dialog, idRadioA), ButtonState::Checked);
    EXPECT_EQ(sendDlgCheck(dialog, idRadioB), ButtonState::Unchecked);
    // One Tab leaves the whole group, going from Radio A to OK without stopping at Radio B.
    press(dialog, Key::Tab);
    EXPECT_EQ(focusId(), DialogId::Ok);
    press(dialog, Key::Tab);
    EXPECT_EQ(focusId(), DialogId::Cancel);
    press(dialog, Key::Tab);
    EXPECT_EQ(focusId(), idEdit) << "Tab wraps round";
    press(dialog, Key::Tab, Key::Shift);
    EXPECT_EQ(focusId(), DialogId::Cancel) << "Shift+Tab goes back";

    press(dialog, 'C', Key::Menu);
    EXPECT_EQ(focusId(), idCheck);
    EXPECT_EQ(sendDlgCheck(dialog, idCheck), ButtonState::Checked) << "Alt+C clicks the check box";
    press(dialog, 'N', Key::Menu);
    EXPECT_EQ(focusId(), idEdit) << "a label's mnemonic focuses the item after it";
    destroyWindow(dialog);
}

TEST_F(Dialogs, DefaultButtonLookFollowsTheFocus) {
    Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
    pumpDialog(dialog);
    // Asks the button itself through its dialog code, so this shows the button's present look and
    // not the id the dialog has stored.
    auto isDefault = [&](int id) {
        return (sendMessage(dlgItem(dialog, id), Msg::GetDlgCode, 0, 0) & DlgCode::DefPushButton) !=
               0;
    };
    // The high word says that there is a default button and the low word holds its id.
    EXPECT_EQ(sendMessage(dialog, Msg::GetDefId, 0, 0), (hasDefId << 16) | DialogId::Ok);
    EXPECT_TRUE(isDefault(DialogId::Ok));
    // Edit, check box, Radio B, OK, Cancel: four steps to a push button that is not the default.
    for (int i = 0; i < 4; ++i)
        press(dialog, Key::Tab);
    ASSERT_EQ(focusId(), DialogId::Cancel);
    EXPECT_TRUE(isDefault(DialogId::Cancel));
    EXPECT_FALSE(isDefault(DialogId::Ok));
    press(dialog, Key::Tab);
    EXPECT_TRUE(isDefault(DialogId::Ok)) << "away from the buttons the default one has it back";

    // The focus is on the edit now, so the new default button takes the look at once and Return
    // goes to it.
    sendMessage(dialog, Msg::SetDefId, DialogId::Cancel, 0);
    EXPECT_EQ(sendMessage(dialog, Msg::GetDefId, 0, 0) & 0xFFFF, DialogId::Cancel);
    EXPECT_TRUE(isDefault(DialogId::Cancel));
    seen.commands.clear();
    press(dialog, Key::Return);
    ASSERT_FALSE(seen.commands.empty());
    EXPECT_EQ(seen.commands.front(), DialogId::Cancel);
    destroyWindow(dialog);
}

TEST_F(Dialogs, FocusComesBackWithActivation) {
    Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
    pumpDialog(dialog);
    press(dialog, Key::Tab);
    ASSERT_EQ(focusId(), idCheck);
    // A second active window takes the focus away from the dialog, which must remember the check
    // box meanwhile.
    Window other = make("other", Style::Popup | Style::Visible, Rect{300, 300, 50, 50});
    setActiveWindow(other);
    EXPECT_NE(focusId(), idCheck);
    setActiveWindow(dialog);
    EXPECT_EQ(focusId(), idCheck);
    destroyWindow(dialog);
}

// A dialog made hidden that shows itself while it initialises (as a modeless one that fills in
// its items first does) has the keyboard at once: its first tab stop holds the focus, and
// Escape reaches it.
TEST_F(Dialogs, ADialogShownWhileItInitialisesHasTheFocus) {
    DialogResource hidden = sample;
    // Clears just the Visible bit, so the dialog would stay hidden if its procedure did not show
    // it.
    hidden.style &= ~Style::Visible;
    Window dialog = createDialog(
        nullptr, hidden, parent,
        [](Window d, std::uint32_t m, WParam wp, LParam lp) -> std::intptr_t {
            // Shown before sampleProc answers 1, so the dialog is already visible when the first
            // focus is given.
            if (m == Msg::InitDialog)
                showWindow(d, Show::Normal);
            return sampleProc(d, m, wp, lp);
        },
        0);
    ASSERT_NE(dialog, nullptr);
    pumpDialog(dialog);
    EXPECT_EQ(activeWindow(), dialog);
    EXPECT_EQ(focusId(), idEdit);
    seen.commands.clear();
    press(dialog, Key::Escape);
    ASSERT_FALSE(seen.commands.empty()) << "Escape reached nothing";
    EXPECT_EQ(seen.commands.front(), DialogId::Cancel);
    destroyWindow(dialog);
}

TEST_F(Dialogs, DialogUnitsComeFromTheFontAndRepositionKeepsItOnScreen) {
    Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
    const Size units = dialogBaseUnits(dialog);
    EXPECT_GT(units.width, 2);
    EXPECT_GT(units.height, units.width);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. With a base of 6 by 13, 170 by 80 units give 255 by 130 pixels. Multiplying first
    // keeps the fraction until the final division.
    EXPECT_EQ(clientRect(dialog).width(), 170 * units.width / 4);
    EXPECT_EQ(clientRect(dialog).height(), 80 * units.height / 8);
    const Rect edit = windowRect(dlgItem(dialog, idEdit));
    const Point origin = clientToScreen(dialog, Point{0, 0});
    EXPECT_EQ(edit.left - origin.x, 50 * units.width / 4);
    EXPECT_EQ(edit.top - origin.y, 4 * units.height / 8);

    // NoSize makes the two zeros ignored. The base width is at least 3, so the client is at least
    // 127 wide and from 600 runs past the screen's 640.
    setWindowPos(dialog, nullptr, 600, 450, 0, 0, Swp::NoSize | Swp::NoZOrder);
    sendMessage(dialog, Msg::Reposition, 0, 0);
    const Rect r = windowRect(dialog);
    EXPECT_LE(r.right, 640);
    EXPECT_LE(r.bottom, 480);
    destroyWindow(dialog);
}

} // namespace

namespace {

TEST_F(Dialogs, ScreenshotOfADialogOverItsOwner) {
    Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
    pumpDialog(dialog);
    const Framebuffer& fb = composeDesktop();
    std::filesystem::create_directories("screens");
    ASSERT_TRUE(writePng("screens/dialog.png", fb.pixels.data(), fb.width, fb.height, fb.width));
    // The dialog's client shows the button face where no item covers it.
    const Point p = clientToScreen(dialog, Point{clientRect(dialog).width() - 2, 2});
    EXPECT_EQ(fb.pixels[p.y * fb.width + p.x], sysColorXrgb(SysColor::ButtonFace));
    destroyWindow(dialog);
}

} // namespace

namespace {

TEST_F(Dialogs, FocusStaysInsideTheDialogWhenItsItemGoes) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*take)(Window item);
    };
    const Case cases[] = {
        {"destroyed", [](Window item) { destroyWindow(item); }},
        {"hidden", [](Window item) { showWindow(item, Show::Hide); }},
        {"disabled", [](Window item) { enableWindow(item, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window dialog = createDialog(nullptr, sample, parent, sampleProc, 0);
        ASSERT_NE(dialog, nullptr);
        pumpDialog(dialog);
        // The keyboard took the focus to the check box; a plain setFocus (as a click does)
        // then put it on a radio.
        press(dialog, Key::Tab);
        ASSERT_EQ(focusId(), idCheck);
        // This does not pass through the dialog's keyboard handling, so the item it remembers is
        // still the check box.
        setFocus(dlgItem(dialog, idRadioA));
        c.take(dlgItem(dialog, idRadioA));
        EXPECT_EQ(focusId(), idCheck) << "back to the item the dialog last gave the focus";
        // The remembered item can no longer hold the focus, so the search starts over from the
        // first tab stop.
        c.take(dlgItem(dialog, idCheck));
        EXPECT_EQ(focusId(), idEdit) << "that one gone too: the first tab stop";
        // Each case damages its items, so the next one begins with a new dialog.
        destroyWindow(dialog);
    }
}

} // namespace
