// Dialogs made from templates: end codes, closing, modeless lifetime, the no-initial-focus
// request and the lookup of a dialog's object.
#include <array>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/input.h"
#include "plat/resource.h"
#include "WindowFixture.h"
#include "zApp.h"
#include "zDialog.h"
#include "zError.h"
#include "zMainFrame.h"

namespace {

// The template id that the tests pass to go. 999 in the failing test has no template here.
constexpr std::uint16_t sampleId = 700;

// The edit comes first and the button last. The focus tests rely on this when they expect the
// first or the last child window.
const std::array<plat::DialogItemResource, 2> items = {{
    {"edit", "", 10, plat::Style::TabStop | plat::Style::Visible, 0, 4, 4, 60, 12},
    {"button", "OK", 1,
     plat::ButtonStyle::DefPushButton | plat::Style::TabStop | plat::Style::Visible, 0, 4, 20, 40,
     14},
}};
const std::array<plat::DialogResource, 1> dialogs = {{
    {sampleId, plat::Style::Popup | plat::Style::Caption | plat::Style::Visible, 0, 0, 0, 100, 40,
     "Sample", "Sans", 8, items},
}};
// The items, the dialogs, the table and its registration build on one another, so they must stay
// in this order. The registration is a global object, which lets the tests find the template by
// id.
const plat::ResourceTable table{.dialogs = dialogs};
const plat::ResourceRegistration registration(table);

// Ends itself with `code` from InitDialog, or asks to be closed, or does nothing, or fails.
struct Sample : zDialog {
    // What onInitDialog does while go is still setting the dialog up. Nothing leaves the dialog
    // open, so that the test decides when it ends.
    enum Action { EndWith, Close, Nothing, Throw };
    Sample(zWindow* parent, bool modal, Action a, int code = 0)
        : zDialog(parent, modal), action(a), code(code) {}
    ~Sample() override { ++deleted(); }
    // EndWith ends the dialog before its set-up has finished. Close is posted rather than sent, so
    // it arrives only after this method has returned. Throw leaves through go and reaches the
    // test.
    bool onInitDialog() override {
        if (action == EndWith)
            destroy(code);
        else if (action == Close)
            plat::postMessage(reinterpret_cast<plat::Window>(getPeer()), plat::Msg::Close, 0, 0);
        else if (action == Throw)
            throw zError("Sample could not be set up", 0, __FILE__, __LINE__);
        return true;
    }
    static int& deleted() {
        static int n = 0;
        return n;
    }
    Action action;
    int code;
};

class DialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        owner = new Probe(nullptr, plat::Style::Visible, 0, zRect(0, 0, 300, 200));
        Sample::deleted() = 0;
    }
    void TearDown() override {
        // The dialog state is reset before the base fixture takes the windows down.
        plat::resetDialogs();
        WindowTest::TearDown();
    }
    Probe* owner = nullptr;
};

TEST_F(DialogTest, ModalAnswersItsEndCodeAndZeroWhenClosed) {
    {
        Sample d(owner, true, Sample::EndWith, 7);
        EXPECT_EQ(d.go(sampleId, false, nullptr), 7);
        // An object serves for one dialog only. A second go throws, even though the first dialog
        // has already ended.
        EXPECT_THROW(d.go(sampleId, false, nullptr), zError) << "a dialog cannot be recreated";
    }
    Sample closed(owner, true, Sample::Close);
    EXPECT_EQ(closed.go(sampleId, false, nullptr), 0);
    // The one deletion is that of d, whose block has ended. The closed object has lost its window
    // but is still alive, otherwise the count would be 2.
    EXPECT_EQ(Sample::deleted(), 1) << "a modal dialog object outlives its window";
}

TEST_F(DialogTest, TemplateThatFailsIsNoAnswerOfTheUser) {
    Sample d(owner, true, Sample::EndWith, 7);
    // No dialog is made for id 999, so onInitDialog never runs and the end code 7 never comes into
    // play.
    EXPECT_EQ(d.go(999, false, nullptr), 0) << "answered as closing, not -1";
}

TEST_F(DialogTest, ModelessIsDeletedWithItsWindow) {
    // A modeless dialog deletes itself with its window, so it has to come from new and must not be
    // deleted again after destroy.
    auto* d = new Sample(owner, false, Sample::Nothing);
    EXPECT_EQ(d->go(sampleId, false, nullptr), 0);
    // The handle is saved while the object exists. After destroy it is the only thing left to ask
    // about the window.
    plat::Window w = reinterpret_cast<plat::Window>(d->getPeer());
    ASSERT_TRUE(plat::isWindow(w));
    EXPECT_EQ(zDialog::findDWindow(d->getPeer(), nullptr), d);
    EXPECT_EQ(zWindow::findWindow(d->getPeer()), d);
    d->destroy();
    pump();
    EXPECT_FALSE(plat::isWindow(w));
    EXPECT_EQ(Sample::deleted(), 1);
}

// A dialog object that goes while its window is still there: the window goes with it, and
// nothing calls into the object while it is taken apart (the sanitizer build reports such a
// call, and a modeless dialog would delete itself a second time).
TEST_F(DialogTest, ADialogDeletedBeforeItsWindowTakesTheWindowAlong) {
    struct Case {
        const char* name;
        bool modal;
        Sample::Action action;
    };
    const Case cases[] = {
        {"modeless, deleted while open", false, Sample::Nothing},
        {"modeless, its set-up throws", false, Sample::Throw},
        {"modal, its set-up throws", true, Sample::Throw},
    };
    // A main frame brings the application state in which the dialogs are listed.
    auto* frame = new zMainFrame(&app, nullptr, zRect(20, 20, 420, 320), 0x3F, zString("Main"), 0);
    frame->setVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample::deleted() = 0;
        auto* d = new Sample(frame, c.modal, c.action);
        // The exception comes out of go, but the window and the object both remain, as the checks
        // below show. Cleaning up is left to the delete.
        if (c.action == Sample::Throw)
            EXPECT_THROW(d->go(sampleId, false, nullptr), zError);
        else
            d->go(sampleId, false, nullptr);
        plat::Window w = reinterpret_cast<plat::Window>(d->getPeer());
        ASSERT_TRUE(plat::isWindow(w));
        EXPECT_EQ(app.getActiveDialog(), d);
        delete d;
        pump();
        EXPECT_FALSE(plat::isWindow(w));
        // Exactly one deletion is expected. A modeless dialog that also deleted itself when its
        // window went would make it 2.
        EXPECT_EQ(Sample::deleted(), 1);
        EXPECT_EQ(app.getActiveDialog(), nullptr) << "the application still lists it";
        // A modal dialog disables its owner while it is open. The frame must be usable again even
        // though go was left by an exception.
        EXPECT_TRUE(plat::isWindowEnabled(nativeOf(frame)));
    }
    plat::destroyWindow(nativeOf(frame));
    app.handleMessages();
}

TEST_F(DialogTest, NoInitialFocusUntilTheFirstTab) {
    auto* d = new Sample(owner, false, Sample::Nothing);
    // The second argument asks for no initial focus, so after the messages are handled no window
    // has it.
    d->go(sampleId, true, nullptr);
    plat::Window w = reinterpret_cast<plat::Window>(d->getPeer());
    pump();
    EXPECT_EQ(plat::focusWindow(), nullptr);
    backend.injectKey(nullptr, plat::Key::Tab, true);
    backend.injectKey(nullptr, plat::Key::Tab, false);
    plat::Message m;
    // Each message is offered to the dialog first, and only what it does not take is translated
    // and dispatched. Without that offer, Tab would not be treated as a move between controls.
    while (plat::peekMessage(m, plat::Peek::Remove))
        if (!plat::isDialogMessage(w, m)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    EXPECT_EQ(plat::focusWindow(), plat::childWindows(w).front());
    d->destroy();
    pump();
}

TEST_F(DialogTest, TheAppLoopGivesRegisteredModelessDialogsTheirKeyboard) {
    auto* frame = new zMainFrame(&app, nullptr, zRect(20, 20, 420, 320), 0x3F, zString("Main"), 0);
    frame->setVisible(true);
    auto* d = new Sample(frame, false, Sample::Nothing);
    d->go(sampleId, false, nullptr);
    plat::Window w = reinterpret_cast<plat::Window>(d->getPeer());
    ASSERT_EQ(app.getActiveDialog(), d);
    // Handling the waiting messages first lets the dialog settle with the focus on the edit, so
    // the Tab that follows has a known starting point.
    app.handleMessages();
    const std::vector<plat::Window> children = plat::childWindows(w);
    ASSERT_EQ(plat::focusWindow(), children.front());
    // The edit does not move the focus itself: only the dialog manager, offered the key by
    // the application's loop, takes it to the next tab stop.
    backend.injectKey(nullptr, plat::Key::Tab, true);
    backend.injectKey(nullptr, plat::Key::Tab, false);
    app.handleMessages();
    EXPECT_EQ(plat::focusWindow(), children.back());
    d->destroy();
    plat::destroyWindow(reinterpret_cast<plat::Window>(frame->getPeer()));
    app.handleMessages();
}

// A dialog procedure that is not the library's. It handles nothing and only makes the dialog in
// the next test a foreign one.
std::intptr_t foreignProc(plat::Window, std::uint32_t, plat::WParam, plat::LParam) {
    return 0;
}

TEST_F(DialogTest, FindDWindowKnowsOnlyItsOwnProcedure) {
    plat::Window other = plat::createDialog(nullptr, dialogs[0], nativeOf(owner), &foreignProc, 0);
    ASSERT_NE(other, nullptr);
    // The window is a real dialog, but its procedure is not zDialog's. The lookup answers null and
    // does not take the foreign window's data for an object.
    EXPECT_EQ(zDialog::findDWindow(reinterpret_cast<SYSTEM_INFO_STRUCT*>(other), "x"), nullptr);
    plat::destroyWindow(other);
}

} // namespace
