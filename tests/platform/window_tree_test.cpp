// Window classes, creation, destruction, the tree and per-window data.
#include "plat/error.h"
#include "wm_fixture.h"

using namespace wmtest;
using Strings = std::vector<std::string>;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Tree : public Wm {};

TEST_F(Tree, ClassesAreMatchedWithoutCaseAndRegisteredOnce) {
    plat::WindowClass c;
    c.name = "zWinBaseApp";
    c.proc = &journalProc;
    ASSERT_TRUE(plat::registerClass(c));
    // Only the case of the name changes, so the refusal must come from comparing names without
    // case.
    c.name = "ZWINBASEAPP";
    EXPECT_FALSE(plat::registerClass(c));
    EXPECT_EQ(plat::lastError(), plat::Error::ClassExists);

    plat::Window w = make("w", 0, {0, 0, 10, 10}, nullptr, "zwinbaseapp");
    ASSERT_NE(w, nullptr);
    // The window was created with a lower-case name, yet it reports the spelling that was
    // registered.
    EXPECT_EQ(plat::windowClassName(w), "zWinBaseApp");
    EXPECT_EQ(plat::findWindow("ZWinBaseAPP"), w);
    EXPECT_FALSE(plat::unregisterClass("zWinBaseApp")); // a window still uses it

    // A failed creation returns null, and lastError tells the reasons apart: an unknown class
    // here, a child without a parent below.
    EXPECT_EQ(make("x", 0, {0, 0, 1, 1}, nullptr, "Nobody"), nullptr);
    EXPECT_EQ(plat::lastError(), plat::Error::ClassNotFound);
    EXPECT_EQ(make("y", plat::Style::Child, {0, 0, 1, 1}), nullptr); // a child needs a parent
    EXPECT_EQ(plat::lastError(), plat::Error::TopLevelChild);
}

TEST_F(Tree, CreationSendsTheCreateMessagesAndAVisibleTopLevelIsActivated) {
    plat::Window w = make("w", plat::Style::Visible | frame, {10, 20, 200, 100});
    ASSERT_NE(w, nullptr);
    // All of these arrive before make returns, since no message has been pumped yet. Size and Move
    // come before ShowWindow, and the activation messages end with the focus.
    EXPECT_EQ(lines(), (Strings{"w NcCreate", "w Create", "w Size", "w Move", "w ShowWindow",
                                "w ActivateApp", "w Activate", "w SetFocus"}));
    // It paints once the queue comes to it, erasing first.
    journal().clear();
    pump();
    // Paint is logged first because the erase message is sent from within its handling, when
    // painting begins.
    EXPECT_EQ(lines(), (Strings{"w Paint", "w EraseBkgnd"}));
    // The window's title was taken from the creation parameters.
    EXPECT_EQ(plat::windowText(w), "w");
    EXPECT_EQ(plat::activeWindow(), w);
    EXPECT_EQ(plat::focusWindow(), w);
}

TEST_F(Tree, ARefusedCreationFailsAndLeavesNoWindow) {
    for (std::uint32_t refused : {plat::Msg::NcCreate, plat::Msg::Create}) {
        SCOPED_TRACE(refused);
        journal().clear();
        // refused is copied into the handler, which stays installed after this pass of the loop
        // and its variable have ended.
        override_() = [refused](plat::Window, std::uint32_t m, plat::WParam, plat::LParam,
                                plat::LResult& r) {
            if (m != refused)
                return false;
            // The two messages refuse in different ways: NcCreate with 0, Create with -1.
            r = m == plat::Msg::NcCreate ? 0 : -1;
            return true;
        };
        EXPECT_EQ(make("w", plat::Style::Visible, {0, 0, 10, 10}), nullptr);
        // Even a window whose creation was refused gets NcDestroy, as its last message, so a
        // procedure can free there what it set up.
        EXPECT_EQ(journal().back().message, plat::Msg::NcDestroy);
        EXPECT_EQ(plat::findWindow("Plain"), nullptr);
    }
}

TEST_F(Tree, DestructionOrderOwnedFirstThenParentBeforeChildrenAndNcDestroyLast) {
    plat::Window p = make("P", 0, {0, 0, 300, 300});
    plat::Window a = make("A", plat::Style::Child, {0, 0, 50, 50}, p);
    make("A1", plat::Style::Child, {0, 0, 10, 10}, a);
    make("B", plat::Style::Child, {60, 0, 50, 50}, p);
    // O is a popup, so the window passed to make becomes an owner rather than a parent, and
    // ownership moves up from A to its top-level window P.
    plat::Window o = make("O", plat::Style::Popup, {0, 0, 20, 20}, a); // owned by A's top level
    EXPECT_EQ(plat::ownerWindow(o), p);

    bool childrenAliveAtParentsDestroy = false;
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam, plat::LResult&) {
        // Looks at the tree from inside P's Destroy: the owned O must be gone by then, while the
        // child A must still be usable.
        if (w == p && m == plat::Msg::Destroy)
            childrenAliveAtParentsDestroy = plat::isWindow(a) && !plat::isWindow(o);
        return false;
    };
    // Leaves a message waiting for A, so that the empty queue further down shows it was dropped
    // along with the window.
    plat::postMessage(a, plat::Msg::App, 0, 0);
    journal().clear();
    ASSERT_TRUE(plat::destroyWindow(p));
    // Destroy travels from parent to child and NcDestroy comes back from child to parent. A's
    // whole branch, A1 included, is finished before B starts, and P's NcDestroy closes the list.
    EXPECT_EQ(lines({plat::Msg::Destroy, plat::Msg::NcDestroy}),
              (Strings{"O Destroy", "O NcDestroy", "P Destroy", "A Destroy", "A1 Destroy",
                       "A1 NcDestroy", "A NcDestroy", "B Destroy", "B NcDestroy", "P NcDestroy"}));
    EXPECT_TRUE(childrenAliveAtParentsDestroy);

    // Stale handles: refused, their posts dropped, and never handed out again.
    EXPECT_FALSE(plat::isWindow(a));
    EXPECT_FALSE(plat::destroyWindow(p));
    EXPECT_FALSE(plat::postMessage(a, plat::Msg::App, 0, 0));
    plat::Message m;
    EXPECT_FALSE(plat::peekMessage(m));
    std::set<plat::Window> fresh;
    // Makes several windows rather than one, to give a freed handle more chances of turning up
    // again.
    for (int i = 0; i < 8; ++i)
        fresh.insert(make("n", 0, {0, 0, 1, 1}));
    EXPECT_FALSE(fresh.count(p) || fresh.count(a) || fresh.count(o));
}

TEST_F(Tree, AHandlerThatThrowsDuringDestructionStillLeavesTheTreeGone) {
    plat::Window p = make("P", 0, {0, 0, 100, 100});
    plat::Window c = make("C", plat::Style::Child, {0, 0, 10, 10}, p);
    override_() = [&](plat::Window w, std::uint32_t m, plat::WParam, plat::LParam,
                      plat::LResult&) -> bool {
        // The exception starts in the child's handler, when the destruction of P is already under
        // way.
        if (w == c && m == plat::Msg::Destroy)
            throw std::runtime_error("boom");
        return false;
    };
    // The exception still reaches the caller of destroyWindow, but only after both windows are
    // gone; their handles must not stay valid.
    EXPECT_THROW(plat::destroyWindow(p), std::runtime_error);
    EXPECT_FALSE(plat::isWindow(p));
    EXPECT_FALSE(plat::isWindow(c));
}

TEST_F(Tree, EnumerationVisitsEveryDescendantInCreationOrder) {
    plat::Window p = make("P", 0, {0, 0, 300, 300});
    plat::Window a = make("A", plat::Style::Child, {0, 0, 50, 50}, p, "Plain", 1);
    plat::Window a1 = make("A1", plat::Style::Child, {0, 0, 10, 10}, a, "Plain", 11);
    plat::Window b = make("B", plat::Style::Child, {60, 0, 50, 50}, p, "Plain", 2);
    plat::Window c = make("C", plat::Style::Child, {120, 0, 50, 50}, p, "Plain", 3);

    std::vector<plat::Window> seen;
    // The result says whether the visitor stopped the walk: false here, because it returned true
    // for every window, and true in the next walk.
    EXPECT_FALSE(plat::enumChildWindows(p, [&](plat::Window w) {
        seen.push_back(w);
        return true;
    }));
    // The walk goes depth first: A1 comes right after its parent A, before A's sibling B.
    EXPECT_EQ(seen, (std::vector<plat::Window>{a, a1, b, c}));

    // A visitor that stops, and one that destroys a window it has not reached yet.
    seen.clear();
    EXPECT_TRUE(plat::enumChildWindows(p, [&](plat::Window w) {
        seen.push_back(w);
        return w != a1;
    }));
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    plat::enumChildWindows(p, [&](plat::Window w) {
        // B is destroyed while A is being visited, so the walk has to skip a window that has died
        // since it began, and still go on to C.
        if (w == a)
            plat::destroyWindow(b);
        seen.push_back(w);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<plat::Window>{a, a1, c}));

    EXPECT_EQ(plat::relatedWindow(p, plat::Relation::Child), a);
    // B was destroyed in the last walk, so A and C are now neighbours.
    EXPECT_EQ(plat::relatedWindow(a, plat::Relation::Next), c);
    EXPECT_EQ(plat::relatedWindow(c, plat::Relation::Prev), a);
    EXPECT_EQ(plat::relatedWindow(c, plat::Relation::Next), nullptr);
    EXPECT_EQ(plat::parentWindow(a1), a);
    EXPECT_EQ(plat::parentWindow(p), nullptr);
    EXPECT_EQ(plat::topLevelOf(a1), p);
    EXPECT_EQ(plat::dlgCtrlId(c), 3);
    EXPECT_EQ(plat::dlgItem(p, 3), c);
    EXPECT_EQ(plat::dlgItem(p, 11), nullptr); // a grandchild is not a dialog item
}

TEST_F(Tree, ThreadWindowsComeInZOrderAndFindWindowSeesTopLevelsOnly) {
    plat::Window first = make("first", plat::Style::Visible, {0, 0, 10, 10}, nullptr, "Bare");
    plat::Window second = make("second", plat::Style::Visible, {0, 0, 10, 10}, nullptr, "Bare");
    // Has a class that no other window here uses, so a search for that class could only find this
    // child.
    make("child", plat::Style::Child, {0, 0, 5, 5}, first, "Dbl");
    std::vector<plat::Window> seen;
    plat::enumThreadWindows([&](plat::Window w) {
        seen.push_back(w);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<plat::Window>{second, first})); // the newest is on top
    // Both windows match the class, and the one higher in z-order wins. Giving a title as well, as
    // below, picks out the lower one.
    EXPECT_EQ(plat::findWindow("bare"), second);
    EXPECT_EQ(plat::findWindow("Bare", "first"), first);
    EXPECT_EQ(plat::findWindow("Dbl"), nullptr);
    plat::setActiveWindow(first);
    EXPECT_EQ(plat::relatedWindow(second, plat::Relation::First), first);

    // An owned window stays above its owner when the owner is raised.
    plat::Window owned =
        make("owned", plat::Style::Visible | plat::Style::Popup, {0, 0, 10, 10}, second, "Bare");
    // Puts first on top again, so that activating second really has to raise it, and its owned
    // window with it.
    plat::setActiveWindow(first);
    plat::setActiveWindow(second);
    seen.clear();
    plat::enumThreadWindows([&](plat::Window w) {
        seen.push_back(w);
        return true;
    });
    // Only second was activated, yet owned came up too and stayed above it.
    EXPECT_EQ(seen, (std::vector<plat::Window>{owned, second, first}));
}

TEST_F(Tree, ChildAtPointFindsTheTopmostVisibleChild) {
    plat::Window p = make("P", plat::Style::Visible, {100, 100, 200, 200});
    plat::Window a = make("A", plat::Style::Child | plat::Style::Visible, {10, 10, 50, 50}, p);
    plat::Window b = make("B", plat::Style::Child | plat::Style::Visible, {40, 40, 50, 50}, p);
    // Created without Visible and covering all of P's client area, it would be the answer at (150,
    // 150) if hidden children were not skipped.
    make("hidden", plat::Style::Child, {0, 0, 200, 200}, p);
    // Points are relative to P's client area, not the screen: A covers 10 to 60 and B 40 to 90
    // both ways.
    EXPECT_EQ(plat::childWindowFromPoint(p, {20, 20}), a);
    // A and B overlap at (45, 45); created first, A is above B in z-order.
    EXPECT_EQ(plat::childWindowFromPoint(p, {45, 45}), a);
    EXPECT_EQ(plat::childWindowFromPoint(p, {80, 80}), b);
    // Inside P but on no visible child the answer is P itself; outside P, as at x 250 with a width
    // of 200, it is null.
    EXPECT_EQ(plat::childWindowFromPoint(p, {150, 150}), p);
    EXPECT_EQ(plat::childWindowFromPoint(p, {250, 10}), nullptr);
}

// A window procedure is a plain function pointer and cannot capture anything, so the test shares
// its state with subclassProc through these two globals.
plat::LResult g_chained = 0;
plat::WindowProc g_previous = nullptr;
// Adds 100 for each App message, then hands every message to the procedure it replaced and returns
// that result. g_previous must hold that procedure before a message gets here.
plat::LResult subclassProc(plat::Window w, std::uint32_t m, plat::WParam wp, plat::LParam lp) {
    if (m == plat::Msg::App)
        g_chained += 100;
    return plat::callWindowProc(g_previous, w, m, wp, lp);
}

TEST_F(Tree, WindowDataLongsAndSubclassing) {
    plat::Window w = make("w", 0, {0, 0, 10, 10});
    int object = 0;
    // Extra long 0 holds a whole pointer.
    EXPECT_EQ(plat::setWindowLong(w, 0, reinterpret_cast<std::intptr_t>(&object)), 0);
    EXPECT_EQ(plat::windowLong(w, 0), reinterpret_cast<std::intptr_t>(&object));
    EXPECT_EQ(plat::windowLong(w, 4), 0); // the class asked for 4 bytes only
    // A stored 0 and a bad index both read as 0; only lastError tells them apart.
    EXPECT_EQ(plat::lastError(), plat::Error::InvalidIndex);
    plat::setWindowUserData(w, &object);
    EXPECT_EQ(plat::windowUserData(w), &object);
    // The pointer call and the UserData index reach the same slot.
    EXPECT_EQ(plat::windowLong(w, plat::WindowLong::UserData),
              reinterpret_cast<std::intptr_t>(&object));

    // The return value is the procedure being replaced; keeping it lets subclassProc pass messages
    // on.
    g_previous = plat::setWindowProc(w, &subclassProc);
    EXPECT_EQ(g_previous, &journalProc);
    EXPECT_EQ(plat::windowProc(w), &subclassProc);
    journal().clear();
    g_chained = 0;
    plat::sendMessage(w, plat::Msg::App, 0, 0);
    // Exactly 100 means the new procedure ran once for the one message sent.
    EXPECT_EQ(g_chained, 100);
    ASSERT_EQ(journal().size(), 1u); // the previous procedure saw it too
    EXPECT_EQ(journal()[0].message, plat::Msg::App);
}

TEST_F(Tree, AClassChangeReachesEveryWindowOfTheClass) {
    plat::Window a = make("a", 0, {0, 0, 10, 10});
    plat::Window b = make("b", 0, {0, 0, 10, 10});
    auto icon = reinterpret_cast<std::intptr_t>(&a);
    EXPECT_EQ(plat::setClassLong(a, plat::ClassLong::Icon, icon), 0);
    // Set through a and read through b: the value belongs to the class, not to the window it was
    // set through.
    EXPECT_EQ(plat::classLong(b, plat::ClassLong::Icon), icon);
    EXPECT_EQ(plat::classInfo("plain")->icon, reinterpret_cast<plat::IconHandle>(icon));
}

TEST_F(Tree, StyleChangesTakeEffect) {
    plat::Window p = make("P", plat::Style::Visible | frame, {0, 0, 200, 200});
    plat::Window c = make("C", plat::Style::Child | plat::Style::Visible, {0, 0, 20, 20}, p);
    // The child needs the focus first, or there would be nothing for disabling to take away.
    plat::setFocus(c);
    // Disabling through the style takes the focus away; the frame bits change the client area.
    auto style = static_cast<std::uint32_t>(plat::windowLong(c, plat::WindowLong::Style));
    plat::setWindowLong(c, plat::WindowLong::Style, style | plat::Style::Disabled);
    EXPECT_FALSE(plat::isWindowEnabled(c));
    EXPECT_EQ(plat::focusWindow(), nullptr);
    plat::setWindowLong(c, plat::WindowLong::Style, style | plat::Style::Border);
    // The border takes one pixel on each side, so a width of 20 leaves 18.
    EXPECT_EQ(plat::clientRect(c).right, 18);
    plat::setWindowLong(c, plat::WindowLong::Style, style & ~plat::Style::Visible);
    EXPECT_FALSE(plat::isWindowVisible(c));
    plat::setWindowLong(p, plat::WindowLong::ExStyle, plat::ExStyle::ClientEdge);
    EXPECT_EQ(plat::windowExStyle(p), plat::ExStyle::ClientEdge);
    // Each side loses the thick frame and two more pixels for the client edge, hence twice the
    // sum.
    EXPECT_EQ(plat::clientRect(p).right, 200 - 2 * (plat::Metric::ThickFrame + 2));
    EXPECT_EQ(plat::windowLong(c, plat::WindowLong::Id), 0);
}

TEST_F(Tree, TextGoesThroughTheWindowsOwnMessages) {
    plat::Window w = make("w", 0, {0, 0, 10, 10});
    EXPECT_TRUE(plat::setWindowText(w, "Reels"));
    EXPECT_EQ(plat::windowText(w), "Reels");
    // The length does not count the terminating zero.
    EXPECT_EQ(plat::windowTextLength(w), 5);
    // A window that keeps its text elsewhere answers for itself.
    override_() = [](plat::Window, std::uint32_t m, plat::WParam wp, plat::LParam lp,
                     plat::LResult& r) {
        if (m == plat::Msg::GetTextLength) {
            r = 3;
            return true;
        }
        if (m == plat::Msg::GetText) {
            // wp is the size of the caller's buffer and lp its address; snprintf cuts the text to
            // that size and terminates it.
            std::snprintf(reinterpret_cast<char*>(lp), wp, "abc");
            r = 3;
            return true;
        }
        return false;
    };
    // "Reels" was set earlier, yet the handler's answer is returned, so the text is asked for by
    // message and not read from the window's stored title.
    EXPECT_EQ(plat::windowText(w), "abc");
    // GetText cuts to the buffer and terminates.
    override_() = nullptr;
    char small[3];
    // A buffer of three holds two characters of "Reels" and the terminating zero, and the result
    // counts only the two characters.
    EXPECT_EQ(plat::sendMessage(w, plat::Msg::GetText, sizeof small,
                                reinterpret_cast<plat::LParam>(small)),
              2);
    EXPECT_STREQ(small, "Re");
}

} // namespace
