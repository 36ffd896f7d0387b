// Child enumeration, lookup of objects behind windows, the parent chain and geometry.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "zChildList.h"
#include "zMainFrame.h"
#include "zModule.h"

namespace {

using Children = WindowTest;

// Records what the enumeration hands over. The child passed in is a wrapper and not the window's
// own object, so the real object is looked up through the peer, and the facts are noted during the
// visit instead of keeping the wrapper's pointer.
struct Visits : zChildList {
    struct Visit {
        zWindow* object; // the real object behind the wrapper
        int id;
        bool wrapperOwnsNothing;
        zWindow* wrapperParent;
    };
    std::vector<Visit> seen;
    // No window in the tree below has this id, so by default the walk runs to its end.
    int stopAtId = -1;
    bool visit(zWindow* child, int controlId) override {
        seen.push_back({zWindow::findWindow(child->getPeer()), controlId, !child->isValid(),
                        child->getParent()});
        // True ends the walk and becomes the result of enumChildren. The visit is noted first, so
        // the child that stops the walk is still in the list.
        return controlId == stopAtId;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Visit& v : seen)
            out.push_back(v.id);
        return out;
    }
};

// The ids spell out the place in the tree: 11 lies under 1, 21 under 2 and 211 under 21. An
// expected id list therefore shows both depth and order.
class Tree : public Children {
protected:
    void SetUp() override {
        Children::SetUp();
        top = new Probe;
        a = new Probe(top, 0, 1);
        a1 = new Probe(a, 0, 11);
        b = new Probe(top, 0, 2);
        b1 = new Probe(b, 0, 21);
        b11 = new Probe(b1, 0, 211);
    }
    Probe *top, *a, *a1, *b, *b1, *b11;
};

TEST_F(Tree, DirectChildrenOnlySkipGrandchildrenAndGoOn) {
    Visits v;
    // False means that no visit asked to stop, not that there were no children.
    EXPECT_FALSE(top->enumChildren(v, false));
    EXPECT_EQ(v.ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(v.seen[0].object, a);
    EXPECT_EQ(v.seen[1].object, b);
    for (const auto& s : v.seen) {
        EXPECT_TRUE(s.wrapperOwnsNothing);
        EXPECT_EQ(s.wrapperParent, top);
    }
    // Every window is still there: the wrappers destroyed nothing.
    EXPECT_EQ(Probe::deletions(), 0);
}

TEST_F(Tree, AllDescendantsDepthFirstWithoutAParentLink) {
    Visits v;
    EXPECT_FALSE(top->enumChildren(v, true));
    EXPECT_EQ(v.ids(), (std::vector<int>{1, 11, 2, 21, 211}));
    // In this mode the wrapper has no parent even though the window behind it has one. A visitor
    // that needs the parent must go through the real object.
    for (const auto& s : v.seen)
        EXPECT_EQ(s.wrapperParent, nullptr);
}

TEST_F(Tree, AVisitorThatAnswersTrueStopsTheWalk) {
    Visits v;
    // The stop comes from a grandchild, so the answer has to pass up through the nested level as
    // well; otherwise 2 would still be visited.
    v.stopAtId = 11;
    EXPECT_TRUE(top->enumChildren(v, true));
    EXPECT_EQ(v.ids(), (std::vector<int>{1, 11}));
}

TEST_F(Tree, ControlPeersAreFoundAmongTheDirectChildren) {
    EXPECT_EQ(top->getControlPeer(2), b->getPeer());
    EXPECT_EQ(top->getControlPeer(21), nullptr); // a grandchild
    EXPECT_EQ(b1->getControlPeer(211), b11->getPeer());
}

TEST_F(Tree, WrappersOfTheNextSiblingAndOfTheChildAtAPoint) {
    // The caller gets a wrapper of its own and must delete it. It is not valid in the sense of
    // isValid, and deleting it leaves the window alone.
    zWindow* next = a->getNextWindow();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPeer(), b->getPeer());
    EXPECT_FALSE(next->isValid());
    delete next;
    // b was created last under top, so no sibling follows it.
    EXPECT_EQ(b->getNextWindow(), nullptr);
    // The children are created without the Visible style. Showing b gives the lookup at the point
    // a visible child to find.
    plat::showWindow(nativeOf(b), plat::Show::Show);
    zWindow* at = top->childWindow(zPoint(5, 5));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->getPeer(), b->getPeer());
    delete at;
    EXPECT_TRUE(plat::isWindow(nativeOf(b)));
}

TEST_F(Tree, TheMainWindowIsTheTopOfTheParentChain) {
    // The climb ends at the window without a parent, which for top is top itself.
    EXPECT_EQ(b11->getMain(), top);
    EXPECT_EQ(top->getMain(), top);
}

// The module of a window is its main frame's; a chain that ends elsewhere has none.
TEST_F(Children, TheModuleComesOnlyFromAMainFrameAtTheTop) {
    zModule module(nullptr);
    struct Frame : zMainFrame {
        Frame(zApp* app, zModule* m) : zMainFrame(app, m, zRect(0, 0, 50, 50), 0, zString(), 0) {}
    };
    auto* frame = new Frame(&app, &module);
    auto* inFrame = new Probe(frame);
    auto* inner = new Probe(inFrame);
    EXPECT_EQ(inner->getModule(), &module);
    auto* loose = new Probe;
    auto* inLoose = new Probe(loose);
    EXPECT_EQ(inLoose->getModule(), nullptr);
    // The module is a local object and the frame was given its address, so the frame has to go
    // before the scope ends.
    delete frame;
}

TEST_F(Children, ObjectsAreFoundOnlyBehindWindowsOfTheBaseClass) {
    auto* w = new Probe;
    EXPECT_EQ(zWindow::findWindow(nullptr), nullptr);
    EXPECT_EQ(zWindow::findWindow(w->getPeer()), w);
    // Other classes are the dialogs' and the controls' to answer for, in that order.
    plat::Window other = plat::createWindow("SomeControl", &plat::defWindowProc);
    auto* handle = reinterpret_cast<SYSTEM_INFO_STRUCT*>(other);
    EXPECT_EQ(zWindow::findWindow(handle), nullptr);
    // Static so that the lambdas below can read them without capturing. They keep their values
    // between runs, hence the fresh assignment each time.
    static zWindow* dialogAnswer;
    static zWindow* controlAnswer;
    dialogAnswer = nullptr;
    controlAnswer = w;
    zWindowLinks::get().findDialog = [](SYSTEM_INFO_STRUCT*) { return dialogAnswer; };
    zWindowLinks::get().findControl = [](SYSTEM_INFO_STRUCT*) { return controlAnswer; };
    // The dialog lookup answers null here, so the control lookup's answer counts. Below the roles
    // are swapped.
    EXPECT_EQ(zWindow::findWindow(handle), w);
    dialogAnswer = w;
    controlAnswer = nullptr;
    EXPECT_EQ(zWindow::findWindow(handle), w);
    char name[8];
    zWindow::getClassName(handle, name, sizeof name);
    // The eight-byte buffer has room for seven characters and the terminator, so the longer name
    // is cut.
    EXPECT_STREQ(name, "SomeCon");
    plat::destroyWindow(other);
}

TEST_F(Children, GeometryFollowsTheRestoredRectangle) {
    auto* top = new Probe(nullptr, plat::Style::DlgFrame | plat::Style::Visible, 0,
                          zRect(10, 20, 210, 170));
    EXPECT_EQ(top->getBounds(), zRect(10, 20, 210, 170));
    EXPECT_EQ(top->getInsets(), zInset(3, 3, 3, 3));
    // The 200 by 150 window loses 3 on each side: 200 - 6 = 194 and 150 - 6 = 144. Client bounds
    // start at 0,0, not at the window's place.
    EXPECT_EQ(top->getClientBounds(), zRect(0, 0, 194, 144));
    top->move(5, -5);
    // move takes an offset, not a target: 10 + 5 and 20 - 5.
    EXPECT_EQ(top->getPosition(), zPoint(15, 15));
    top->setSize(zSize(100, 60));
    // A new size keeps the top left corner: 15 + 100 = 115 and 15 + 60 = 75.
    EXPECT_EQ(top->getBounds(), zRect(15, 15, 115, 75));
    top->setBounds(zRect(0, 0, 30, 40));
    EXPECT_EQ(top->getSize(), zSize(30, 40));
    // The window is at 0,0 now, so only the frame of 3 is added to the client point.
    EXPECT_EQ(top->convertToScreen(zPoint(1, 2)), zPoint(4, 5));
    plat::showWindow(nativeOf(top), plat::Show::Maximize);
    EXPECT_EQ(top->getSize(), zSize(640, 440)); // the work area
    // While the window is maximized getSize gives the size on the screen, but getBounds still
    // gives the rectangle it would be restored to.
    EXPECT_EQ(top->getBounds(), zRect(0, 0, 30, 40));
}

TEST_F(Children, VisibilityCountsAMinimisedWindowAsHidden) {
    auto* w = new Probe;
    EXPECT_FALSE(w->isVisible());
    w->setVisible(true);
    EXPECT_TRUE(w->isVisible());
    plat::showWindow(nativeOf(w), plat::Show::Minimize);
    EXPECT_FALSE(w->isVisible());
    w->setVisible(true); // restores it
    EXPECT_FALSE(plat::isIconic(nativeOf(w)));
    EXPECT_TRUE(w->isVisible());
    w->setVisible(false);
    EXPECT_FALSE(w->isVisible());
    w->setAutoClip(false);
    EXPECT_FALSE(plat::windowStyle(nativeOf(w)) & plat::Style::ClipChildren);
    w->setAutoClip(true);
    EXPECT_TRUE(plat::windowStyle(nativeOf(w)) & plat::Style::ClipChildren);
}

} // namespace
