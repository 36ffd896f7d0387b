// Message boxes answered with real key input on the headless backend.
#include <filesystem>

#include "controls_fixture.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"

namespace {

using namespace plat;

// Each test sets up its answer before calling messageBox, because that call keeps control until
// the box is answered. Keys are injected beforehand, either at once or for a later time on the
// backend's clock, and timer callbacks run while the box is up to inspect it, click in it or end
// it. The callbacks are plain static functions, so they hand their findings to the test through
// static locals, which are checked after messageBox returns.
class MessageBoxes : public wmtest::Controls {
protected:
    void TearDown() override {
        // Dialog state is cleared first, while the base fixture is still set up.
        resetDialogs();
        Controls::TearDown();
    }
    void keys(const std::vector<std::uint32_t>& vks) {
        for (std::uint32_t k : vks) {
            // Shift sends nothing by itself but marks the next key. {Shift, Tab, Return} becomes
            // Shift down, Tab down, Tab up, Shift up, then a plain Return down and up.
            if (k == Key::Shift) {
                shiftNext = true;
                continue;
            }
            if (shiftNext)
                backend.injectKey(nullptr, Key::Shift, true);
            backend.injectKey(nullptr, k, true);
            backend.injectKey(nullptr, k, false);
            if (shiftNext)
                backend.injectKey(nullptr, Key::Shift, false);
            shiftNext = false;
        }
    }
    // A member, so a Shift at the end of one list would carry over to the first key of the next
    // keys() call.
    bool shiftNext = false;
};

TEST_F(MessageBoxes, KeysAnswerTheButtons) {
    struct Case {
        const char* name;
        std::uint32_t style;
        std::vector<std::uint32_t> keys; // Shift before a key holds it for that key
        int answer;
    };
    // The later rows step from the default button. With Abort, Retry, Ignore, the keys Right,
    // Right, Left go to Retry, Ignore and back to Retry. In the Help row Tab reaches Help, Return
    // presses it without closing the box, and Escape then answers OK.
    const Case cases[] = {
        {"Enter on OK", MsgBox::Ok, {Key::Return}, DialogId::Ok},
        {"Esc on a lone OK answers OK", MsgBox::Ok, {Key::Escape}, DialogId::Ok},
        {"Esc is Cancel", MsgBox::OkCancel, {Key::Escape}, DialogId::Cancel},
        {"the second default",
         MsgBox::OkCancel | MsgBox::DefButton2,
         {Key::Return},
         DialogId::Cancel},
        {"Yes is the first default", MsgBox::YesNo, {Key::Return}, DialogId::Yes},
        {"No as default", MsgBox::YesNo | MsgBox::DefButton2, {Key::Return}, DialogId::No},
        {"Esc is ignored without Cancel", MsgBox::YesNo, {Key::Escape, Key::Return}, DialogId::Yes},
        {"the third default",
         MsgBox::YesNoCancel | MsgBox::DefButton3,
         {Key::Return},
         DialogId::Cancel},
        {"Tab moves to the next button",
         MsgBox::YesNoCancel,
         {Key::Tab, Key::Return},
         DialogId::No},
        {"Shift+Tab wraps back",
         MsgBox::YesNoCancel,
         {Key::Shift, Key::Tab, Key::Return},
         DialogId::Cancel},
        {"arrows move between the buttons",
         MsgBox::AbortRetryIgnore,
         {Key::Right, Key::Right, Key::Left, Key::Return},
         DialogId::Retry},
        {"a mnemonic presses its button", MsgBox::AbortRetryIgnore, {'I'}, DialogId::Ignore},
        {"mnemonic N", MsgBox::YesNoCancel, {'N'}, DialogId::No},
        {"Retry and Cancel",
         MsgBox::RetryCancel | MsgBox::DefButton2,
         {Key::Return},
         DialogId::Cancel},
        {"Help does not end the box",
         MsgBox::Ok | MsgBox::Help,
         {Key::Tab, Key::Return, Key::Escape},
         DialogId::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are queued before the box exists, and its own loop takes them once it is up.
        keys(c.keys);
        EXPECT_EQ(messageBox(nullptr, "Line one\r\nLine two", "Caption", c.style), c.answer);
        EXPECT_EQ(findWindow(dialogClassName), nullptr) << "the box is gone on return";
        // A key release may still be waiting after the press that closed the box; it is run here,
        // before the next case queues its keys.
        pump();
    }
    EXPECT_TRUE(backend.messageBoxes().empty()) << "every box was shown, none only recorded";
}

TEST_F(MessageBoxes, TheMouseAnswersToo) {
    // Static because Hook writes it and Clicker reads it, and neither can reach an ordinary local
    // of the test.
    static Window seenNo = nullptr;
    struct Hook {
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            Window box = findWindow(dialogClassName);
            seenNo = dlgItem(box, DialogId::No);
        }
    };
    // Due at 10, ahead of the Clicker's 30, so seenNo is set before it is clicked.
    setTimer(10, &Hook::fire);
    // The click comes once the first timer found the button; until then a later key keeps
    // the script alive, so the box is shown (Esc is no answer to Yes and No).
    backend.injectKeyAt(backend.now() + 150, nullptr, Key::Escape, true);
    struct Clicker {
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            // The qualified name is needed: a bare backend would find the fixture's member, which
            // a static function has no object for. The cast is unchecked and relies on the
            // headless backend being installed.
            auto* b = static_cast<HeadlessBackend*>(plat::backend());
            b->injectButton(seenNo, MouseButton::Left, true, Point{5, 5});
            b->injectButton(seenNo, MouseButton::Left, false, Point{5, 5});
        }
    };
    setTimer(30, &Clicker::fire);
    EXPECT_EQ(messageBox(nullptr, "Click No", "Mouse", MsgBox::YesNo), DialogId::No);
    EXPECT_NE(seenNo, nullptr);
}

TEST_F(MessageBoxes, WithNoOneToAnswerTheDefaultButtonAnswersAndTheBoxIsRecorded) {
    // No key or timer is pending here. DefButton2 makes the default No, so the answer differs from
    // the first button's Yes.
    EXPECT_EQ(messageBox(nullptr, "Nobody here", "Headless", MsgBox::YesNo | MsgBox::DefButton2),
              DialogId::No);
    // An assertion that stops the test, since the next lines index entry 0.
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].title, "Headless");
    EXPECT_EQ(backend.messageBoxes()[0].text, "Nobody here");
    EXPECT_EQ(findWindow(dialogClassName), nullptr);
}

TEST_F(MessageBoxes, TaskModalDisablesTheThreadsWindowsWhileItRuns) {
    // Starts as true, so the test also fails if the callback never runs.
    static bool parentEnabledInside = true;
    static Window watched = nullptr;
    watched = parent;
    struct Hook {
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            parentEnabledInside = isWindowEnabled(watched);
        }
    };
    setTimer(10, &Hook::fire);
    // Later than the timer at 10, so the parent's state is read before Return closes the box.
    backend.injectKeyAt(backend.now() + 100, nullptr, Key::Return, true);
    backend.injectKeyAt(backend.now() + 100, nullptr, Key::Return, false);
    EXPECT_EQ(messageBox(nullptr, "Wait", "Task", MsgBox::Ok | MsgBox::TaskModal), DialogId::Ok);
    EXPECT_FALSE(parentEnabledInside);
    EXPECT_TRUE(isWindowEnabled(parent));
}

TEST_F(MessageBoxes, AnOwnerlessBoxGivesActivationBack) {
    backend.injectKeyAt(backend.now() + 100, nullptr, Key::Return, true);
    backend.injectKeyAt(backend.now() + 100, nullptr, Key::Return, false);
    EXPECT_EQ(messageBox(nullptr, "Wait", "Task", MsgBox::Ok | MsgBox::TaskModal), DialogId::Ok);
    // The box was given no owner, yet the window that was active before it must be active again.
    EXPECT_EQ(activeWindow(), parent);
}

TEST_F(MessageBoxes, LineBreaksMakeTheBoxTaller) {
    static int heights[2] = {0, 0};
    // Doubles as the loop counter below, so the callback stores each height under the text being
    // shown.
    static int slot = 0;
    struct Hook {
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            Window box = findWindow(dialogClassName);
            heights[slot] = windowRect(dlgItem(box, 0xFFFF)).height();
            endDialog(box, DialogId::Ok);
        }
    };
    const char* texts[2] = {"One line", "One\r\nTwo\r\nThree"};
    for (slot = 0; slot < 2; ++slot) {
        setTimer(10, &Hook::fire);
        backend.injectKeyAt(backend.now() + 1000, nullptr, Key::Escape, true);
        // The fallback Escape would answer OK too, so it is the recorded heights that show the
        // callback ran.
        EXPECT_EQ(messageBox(nullptr, texts[slot], "Lines", MsgBox::Ok), DialogId::Ok);
        pump();
    }
    ASSERT_GT(heights[0], 0);
    EXPECT_GE(heights[1], 3 * heights[0]) << "three lines stand under each other";
}

TEST_F(MessageBoxes, ScreenshotOfAMessageBox) {
    static bool written = false;
    static std::uint32_t iconCentre = 0;
    struct Hook {
        static void fire(TimerId id, Ticks) {
            killTimer(id);
            Window box = findWindow(dialogClassName);
            // Paints the box now, so that the composed picture includes its contents.
            updateWindow(box);
            const Framebuffer& fb = composeDesktop();
            std::filesystem::create_directories("screens");
            written = writePng("screens/message_box.png", fb.pixels.data(), fb.width, fb.height,
                               fb.width);
            // Left of the X, inside the stop sign's red disc.
            const Point p = clientToScreen(box, Point{12 + 5, 12 + 16});
            // Rows follow each other without padding, so the index is row times width plus column:
            // in a frame 800 wide, (17, 28) is 28 * 800 + 17 = 22417.
            iconCentre = fb.pixels[p.y * fb.width + p.x];
            endDialog(box, DialogId::Cancel);
        }
    };
    setTimer(10, &Hook::fire);
    backend.injectKeyAt(backend.now() + 1000, nullptr, Key::Escape, true);
    EXPECT_EQ(messageBox(parent, "The reels & sounds could not be loaded.\r\nTry again?",
                         "Tavrin Slots", MsgBox::RetryCancel | MsgBox::IconHand),
              DialogId::Cancel);
    EXPECT_TRUE(written);
    // The mask drops the top byte, leaving only the colour to compare.
    EXPECT_EQ(iconCentre & 0xFFFFFF, 0xCC0000u);
}

} // namespace
