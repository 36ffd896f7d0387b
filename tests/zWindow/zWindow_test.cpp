// Window classes, creation, destruction and the library's private messages.
#include <gtest/gtest.h>

#include "plat/error.h"
#include "plat/input.h"
#include "WindowFixture.h"
#include "zAppListener.h"
#include "zError.h"
#include "zMainFrame.h"

namespace {

using Lifecycle = WindowTest;

// The second class is named by adding "nc" to the base name. Apart from NoClose it must match the
// first, down to the window procedure.
TEST_F(Lifecycle, BothBaseClassesAreRegisteredTheSecondWithoutACloseBox) {
    EXPECT_EQ(zWindow::getBaseClassName(), zString("zWinBaseTest"));
    auto base = plat::classInfo("zWinBaseTest");
    auto nc = plat::classInfo("zWinBaseTestnc");
    ASSERT_TRUE(base && nc);
    const std::uint32_t common =
        plat::ClassStyle::GlobalClass | plat::ClassStyle::HRedraw | plat::ClassStyle::VRedraw;
    EXPECT_EQ(base->style, common);
    EXPECT_EQ(nc->style, common | plat::ClassStyle::NoClose);
    // The four extra bytes hold the pointer to the object, at offset 0. findWindow depends on it.
    EXPECT_EQ(base->windowExtra, 4);
    EXPECT_EQ(base->proc, nc->proc);
    EXPECT_TRUE(plat::isSystemCursor(base->cursor, plat::SystemCursor::Arrow));
}

TEST_F(Lifecycle, TheObjectIsStoredOnlyAfterCreationSoCreationMessagesGetTheDefault) {
    auto* w = new Probe;
    EXPECT_TRUE(w->record.empty()); // Size and Move of the creation went past the object
    EXPECT_EQ(zWindow::findWindow(w->getPeer()), w);
    EXPECT_TRUE(w->isValid());
    // NoSize makes the two zeros count for nothing, so the call yields a move and no size entry in
    // the record.
    plat::setWindowPos(nativeOf(w), nullptr, 5, 6, 0, 0, plat::Swp::NoSize | plat::Swp::NoZOrder);
    EXPECT_EQ(w->record, (std::vector<std::string>{"move 5,6"}));
}

TEST_F(Lifecycle, CreationFailureRaisesWithThePlatformsError) {
    struct Case {
        const char* name;
        const char* className;
        unsigned long style;
        plat::Error error;
    } cases[] = {
        {"unknown class", "NoSuchClass", plat::Style::Popup, plat::Error::ClassNotFound},
        {"child without a parent", "", plat::Style::Child, plat::Error::TopLevelChild},
    };
    for (const Case& c : cases) {
        // Its constructor makes no window, so the failure comes from a call on a finished object.
        // Thrown from a constructor, it would leave no object whose peer could be examined.
        struct Bare : zWindow {
            Bare() : zWindow(nullptr) {}
            using zWindow::createPeer;
        };
        auto* w = new Bare;
        zCreateInfo info;
        info.className = c.className;
        info.style = c.style;
        try {
            w->createPeer(zRect(0, 0, 10, 10), info);
            ADD_FAILURE() << c.name;
        } catch (const zError& e) {
            EXPECT_EQ(e.getMessage(), zString("Failed to create control peer")) << c.name;
            // The value of the exception is the platform's error code as a number, so a caller can
            // tell the two cases apart although the message is the same.
            EXPECT_EQ(e.getValue(), static_cast<long>(c.error)) << c.name;
        }
        EXPECT_EQ(w->getPeer(), nullptr) << c.name;
        // No window was made, so no window message will ever delete this object.
        delete w;
    }
}

// With -1 everywhere the window gets three quarters of the 640 by 440 work area, that is 480 by
// 330. Only the size is checked, as the place is the window manager's choice. The second window
// shows that other values are taken as edges, not as a width and a height: its right edge is 110.
TEST_F(Lifecycle, CoordinatesOfMinusOneLeaveThePlaceToTheWindowManager) {
    auto* w = new Probe(nullptr, 0, 0, zRect(-1, -1, -1, -1));
    plat::Rect r = plat::windowRect(nativeOf(w));
    EXPECT_EQ(r.right - r.left, 640 * 3 / 4);
    EXPECT_EQ(r.bottom - r.top, 440 * 3 / 4);
    auto* fixed = new Probe(nullptr, 0, 0, zRect(10, 20, 110, 70));
    plat::Rect f = plat::windowRect(nativeOf(fixed));
    EXPECT_EQ(f.left, 10);
    EXPECT_EQ(f.top, 20);
    EXPECT_EQ(f.right, 110);
    EXPECT_EQ(f.bottom, 70);
}

TEST_F(Lifecycle, ChildrenCarryTheirIdAndTheClassFormsMakeOneByOne) {
    auto* top = new Probe;
    auto* child = new Probe(top, 0, 42);
    EXPECT_EQ(plat::parentWindow(nativeOf(child)), nativeOf(top));
    EXPECT_EQ(plat::dlgCtrlId(nativeOf(child)), 42);

    // Uses the form of createPeer that takes a class and no rectangle, which is why the window is
    // 1 by 1.
    struct Plain : zWindow {
        Plain(zWindow* parent, const zString& cls) : zWindow(parent) { createPeer(cls, nullptr); }
    };
    auto* base = new Plain(top, zString());
    plat::Rect r = plat::windowRect(nativeOf(base));
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.bottom - r.top, 1);
    EXPECT_EQ(zWindow::findWindow(base->getPeer()), base);
    EXPECT_TRUE(plat::windowStyle(nativeOf(base)) & plat::Style::ClipChildren);

    // A class of its own keeps its procedure: the object is not stored in the window.
    plat::WindowClass own;
    own.name = "OwnClass";
    own.proc = &plat::defWindowProc;
    // Leaves room for an object pointer, so the 0 read below means that none was stored, not that
    // there was no place for one.
    own.windowExtra = 4;
    ASSERT_TRUE(plat::registerClass(own));
    auto* foreign = new Plain(top, zString("OwnClass"));
    EXPECT_EQ(plat::windowLong(nativeOf(foreign), 0), 0);
    EXPECT_EQ(zWindow::findWindow(foreign->getPeer()), nullptr);
    delete foreign; // never reached by its window's messages, so deleted by its maker
    delete base;
}

// Both forms report the same bounds, 40 by 30 at 2,3: these are the outer edges, and the thick
// frame takes its width from the inside.
TEST_F(Lifecycle, TheSizableFormMakesAChildWithAThickFrame) {
    struct Sized : zWindow {
        Sized(zWindow* parent, bool sizable) : zWindow(parent, zRect(2, 3, 42, 33), sizable) {}
    };
    auto* top = new Probe;
    for (bool sizable : {false, true}) {
        auto* w = new Sized(top, sizable);
        std::uint32_t style = plat::windowStyle(nativeOf(w));
        EXPECT_TRUE(style & plat::Style::Child);
        EXPECT_EQ((style & plat::Style::ThickFrame) != 0, sizable);
        EXPECT_EQ(w->getBounds(), zRect(2, 3, 42, 33));
        EXPECT_EQ(zWindow::findWindow(w->getPeer()), w);
    }
}

// The exception travels out through destroyWindow, but the window and its object must be gone by
// then. If the throw skipped the deletion, the object would leak, because no later message reaches
// it.
TEST_F(Lifecycle, AnObjectWhoseLastHandlerThrowsIsStillDeleted) {
    struct Throwing : Probe {
        void onWindowGone() override { throw zError("gone"); }
    };
    auto* w = new Throwing;
    // Taken before the destruction, since the object may not be touched afterwards.
    plat::Window h = nativeOf(w);
    EXPECT_THROW(plat::destroyWindow(h), zError);
    EXPECT_FALSE(plat::isWindow(h));
    EXPECT_EQ(Probe::deletions(), 1);
}

// destroy only posts 0xB000, so the object survives the call and the code that made it. Each call
// made before the window goes posts one more, and the extra ones must do no harm.
TEST_F(Lifecycle, DestroyIsDeferredAndASecondDestroyFindsTheWindowGone) {
    std::vector<zWindow*> gone;
    auto* w = new Probe;
    w->goneLog = &gone;
    plat::Window h = nativeOf(w);
    w->destroy();
    w->destroy();
    plat::Message m;
    int deferred = 0;
    std::vector<plat::Message> queued;
    // The messages are taken out without being dispatched, so they can be counted while the window
    // still exists and replayed at the end.
    while (plat::peekMessage(m, plat::Peek::Remove))
        queued.push_back(m);
    for (const plat::Message& q : queued)
        deferred += q.message == 0xB000 && q.window == h;
    EXPECT_EQ(deferred, 2);
    EXPECT_TRUE(plat::isWindow(h));
    EXPECT_EQ(Probe::deletions(), 0);
    // The first one destroys the window; the second is dropped with it, and would find the
    // gone flag set anyway.
    unsigned long result = 0;
    // Handling the message destroys the window and deletes the object before process returns. From
    // here on w is dangling, and only h and the logs may be used.
    EXPECT_TRUE(w->process(0xB000, 0, 0, result));
    EXPECT_FALSE(plat::isWindow(h));
    EXPECT_EQ(Probe::deletions(), 1);
    EXPECT_EQ(gone.size(), 1u);
    // The messages now name a window that no longer exists, so dispatching them reaches no object
    // and the deletion count stays at 1.
    for (const plat::Message& q : queued)
        plat::dispatchMessage(q);
    EXPECT_EQ(Probe::deletions(), 1);
}

TEST_F(Lifecycle, ASecondDeferredDestroyOfAGoneWindowIsNotHandled) {
    auto* w = new Probe;
    // Sent by hand, the message sets the flag but destroys nothing. That gives a state in which
    // the object is invalid while its window still exists.
    send(w, plat::Msg::Destroy); // the window is going: the gone flag is set
    EXPECT_FALSE(w->isValid());
    // Starts at 7 so that the 0 checked below must have been written by process, even though it
    // returns false.
    unsigned long result = 7;
    EXPECT_FALSE(w->process(0xB000, 0, 0, result));
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(plat::isWindow(nativeOf(w)));
    w->destroy(); // posts nothing for a window that is going
    plat::Message m;
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::NoRemove));
}

// A wrapper is built around a handle that another object owns. It counts as not valid, which keeps
// destroy from posting, and deleting it leaves both the window and the pointer to the owner stored
// there as they were.
TEST_F(Lifecycle, AWrapperNeverPostsADestroyNorDestroysItsWindow) {
    auto* owner = new Probe;
    struct Wrapper : zWindow {
        explicit Wrapper(SYSTEM_INFO_STRUCT* h) : zWindow(nullptr, h) {}
    };
    auto* wrapper = new Wrapper(owner->getPeer());
    EXPECT_FALSE(wrapper->isValid());
    wrapper->destroy();
    plat::Message m;
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::NoRemove));
    delete wrapper;
    EXPECT_TRUE(plat::isWindow(nativeOf(owner)));
    EXPECT_EQ(zWindow::findWindow(owner->getPeer()), owner);
}

TEST_F(Lifecycle, DestroyingAParentDeletesEveryObjectBelowItOnce) {
    std::vector<zWindow*> gone;
    auto* top = new Probe;
    auto* child = new Probe(top);
    auto* grandchild = new Probe(child);
    for (Probe* p : {top, child, grandchild})
        p->goneLog = &gone;
    // Only posts the request; the pump carries it out. All three objects write to the same log, so
    // its order is the order in which they went.
    top->destroy();
    pump();
    EXPECT_EQ(Probe::deletions(), 3);
    // The window itself hears NcDestroy last, after its children.
    EXPECT_EQ(gone, (std::vector<zWindow*>{grandchild, child, top}));
}

TEST_F(Lifecycle, DeletingAnObjectDestroysItsWindowWithoutCallingBack) {
    auto* top = new Probe;
    auto* child = new Probe(top);
    plat::Window h = nativeOf(top);
    plat::Window c = nativeOf(child);
    // The other direction of ownership: here the object goes first and takes the window along. The
    // count of 2 is top by this delete and child by the end of its window; a third would mean that
    // top's window had tried to delete top again.
    delete top; // the child's object goes with its window
    EXPECT_FALSE(plat::isWindow(h));
    EXPECT_FALSE(plat::isWindow(c));
    EXPECT_EQ(Probe::deletions(), 2);
}

TEST_F(Lifecycle, CloseAsksOnCloseAndDestroysOnlyWhenItAgrees) {
    for (bool agrees : {false, true}) {
        auto* w = new Probe;
        w->mayClose = agrees;
        plat::Window h = nativeOf(w);
        send(w, plat::Msg::Close);
        // Handled either way: the default handling would have destroyed the window at once.
        EXPECT_TRUE(plat::isWindow(h));
        // Checked before the pump, because w is deleted there when it agreed to close.
        EXPECT_EQ(w->record, (std::vector<std::string>{"close 0"}));
        pump();
        EXPECT_EQ(plat::isWindow(h), !agrees);
        // A window that refused is still alive and has to be deleted here. One that agreed has
        // already deleted its object, and a second delete would free it twice.
        if (!agrees)
            delete w;
    }
}

// A user id is added to 0x8000: id 0 becomes message 0x8000 and 0x2FFF becomes 0xAFFF. Id 0x3000
// would become 0xB000, the library's own deferred destroy, so the limit keeps callers from
// destroying a window by accident. A refused send answers -1 and a refused post leaves nothing in
// the queue.
TEST_F(Lifecycle, UserMessagesUpTo0x2FFFReachTheHandlerAndLargerIdsAreRefused) {
    auto* w = new Probe;
    EXPECT_EQ(w->sendUserMessage(0x2FFF, 4, 0), 5);
    EXPECT_EQ(w->sendUserMessage(0x3000, 4, 0), -1);
    EXPECT_EQ(w->sendUserMessage(-1, 4, 0), -1);
    w->postUserMessage(0, 0, 0);
    w->postUserMessage(0x3000, 0, 0);
    plat::Message m;
    ASSERT_TRUE(plat::peekMessage(m, plat::Peek::Remove));
    EXPECT_EQ(m.message, 0x8000u);
    EXPECT_FALSE(plat::peekMessage(m, plat::Peek::Remove));
    plat::dispatchMessage(m);
    // 12287 is 0x2FFF. It comes first because a sent message is handled at once, while the posted
    // one waits for the dispatch above.
    EXPECT_EQ(w->record, (std::vector<std::string>{"user 12287", "user 0"}));
    // 0xB000 and above are the library's own; 0xAFFF is the last user message.
    EXPECT_EQ(send(w, 0xAFFF, 1), 2);
    EXPECT_EQ(send(w, 0xB005, 1), 0);
    // The third entry is from 0xAFFF; 0xB005 added none.
    EXPECT_EQ(w->record.size(), 3u);
}

// A modal loop that finds its queue empty sends WM_ENTERIDLE; the window keeps the
// application's idle processing going until a message arrives.
TEST_F(Lifecycle, EnterIdleRunsIdlePassesUntilAMessageWaits) {
    struct Frame : zMainFrame {
        explicit Frame(zApp* app) : zMainFrame(app, nullptr, zRect(), 0, zString(), 0) {}
    };
    auto* frame = new Frame(&app);
    // The third pass posts the message that stops the idling. Without it the EnterIdle handler
    // would go on calling onIdle and the send below would not return.
    struct Listener : zAppListener {
        std::vector<unsigned long> counts;
        zWindow* target = nullptr;
        void onIdle(unsigned long count) override {
            counts.push_back(count);
            if (counts.size() == 3)
                target->postUserMessage(1, 0, 0);
        }
    } listener;
    listener.target = frame;
    app.registerIdle(&listener);
    send(frame, plat::Msg::EnterIdle);
    // Passes are numbered from 0, and the message posted in pass 2 prevents a pass 3.
    EXPECT_EQ(listener.counts, (std::vector<unsigned long>{0, 1, 2}));
    // The listener is a local variable, so the application must let go of it before the test ends.
    app.unregisterIdle(&listener);
    delete frame;
}

} // namespace
