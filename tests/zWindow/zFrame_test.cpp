// Top-level windows, frames and the main frame: limits, show states, bounds in the profile,
// frame styles, the menu bar with its help menu, the system menu and menu-select notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigDir.h"
#include "plat/accel.h"
#include "plat/fs.h"
#include "plat/headless.h"
#include "plat/help.h"
#include "plat/input.h"
#include "plat/menu.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "TempDir.h"
#include "zApp.h"
#include "zError.h"
#include "zFrame.h"
#include "zFSdir.h"
#include "zIcon.h"
#include "zMainFrame.h"
#include "zMenu.h"

namespace {

// getPeer() gives an opaque pointer while the plat functions take their own handle type. The cast
// changes only the type, so the handle compares equal to what plat returns for the same window.
plat::Window nativeOf(const zWindow* w) {
    return reinterpret_cast<plat::Window>(w->getPeer());
}

plat::Menu menuOf(const zMenu* m) {
    return reinterpret_cast<plat::Menu>(m->getPeer());
}

// A frame made with new (it goes with its window) that records what it hears.
struct Frame : zFrame {
    // Rectangles are left, top, right, bottom, so the default is 300 wide and 200 high. The tests
    // that expect a window to grow to its minimum depend on that size.
    Frame(zWindow* parent, int style, zRect bounds = zRect(50, 40, 350, 240))
        : zFrame(parent, bounds, style, zString("Frame")) {}
    // Ids are kept in order of arrival, so a test can check both how many notices came and what
    // each one named.
    bool onMenuSelect(int id) override {
        selected.push_back(id);
        return true;
    }
    void onUserDrag(bool starting) override { drags.push_back(starting); }
    // Calling an empty std::function throws, so the hook is tested first; a frame whose test sets
    // no hook is destroyed without one.
    void onDestroy() override {
        if (destroying)
            destroying();
    }
    std::vector<int> selected;
    std::vector<bool> drags;
    std::function<void()> destroying;

    using zTopLevel::decodeShowState;
};

// Like Frame, this is made with new and goes with its window. It records the commands that reach
// it, whether they come from a menu or from elsewhere.
struct Main : zMainFrame {
    explicit Main(zApp* app, int style = 0x3F)
        : zMainFrame(app, nullptr, zRect(20, 20, 420, 320), style, zString("Main"), 0) {}
    bool onCommand(int id, int) override {
        commands.push_back(id);
        return true;
    }
    std::vector<int> commands;
};

// Members are built in the order config, backend, app and destroyed in reverse. The windows must
// be gone before that, which is why TearDown() clears them rather than leaving it to the
// destructors.
class Frames : public testing::Test {
protected:
    void SetUp() override {
        // The screen is 800 x 600 but the work area is only 560 high, so a result based on the
        // wrong one of the two differs by up to 40 pixels. The expected numbers in the tests below
        // are worked out from these sizes.
        backend.setScreen(plat::ScreenInfo{800, 600, plat::Rect{0, 0, 800, 560}, 32});
        plat::installBackend(&backend);
        // Messages left over from an earlier test would otherwise be handled by this test's
        // pump().
        plat::resetQueue();
    }
    void TearDown() override {
        // The windows go first, while the backend is still installed. The backend is a member of
        // the fixture, so it has to be uninstalled before the fixture is destroyed, or plat would
        // keep a dangling pointer.
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Handles what is queued, including messages added while it runs, and returns once the queue
    // is empty. It doesn't wait for input, so whatever a test wants handled must be injected
    // before the call.
    void pump() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Bypasses the queue: the window procedure has run by the time this returns, so results
    // written through lp can be read at once.
    static plat::LResult send(zWindow* w, std::uint32_t msg, plat::WParam wp = 0,
                              plat::LParam lp = 0) {
        return plat::sendMessage(nativeOf(w), msg, wp, lp);
    }
    // Destroys a frame's window, which deletes the frame.
    static void close(zWindow* w) { plat::destroyWindow(nativeOf(w)); }

    // Builds the tree many tests share: Spin (4003), a separator, then the submenu Speed holding
    // Fast (4010). Looking up 4010 therefore proves that a search goes down into submenus. The
    // caller owns the result until it is appended to another menu.
    static zMenu* gameMenu() {
        auto* game = new zMenu(true, false);
        game->setLabel(zString("&Game"));
        game->append(new zMenuItem(4003, zString("&Spin\tSpace"), false, false));
        game->append(new zMenuItem(zMenuItem::SEPARATOR));
        auto* deeper = new zMenu(true, false);
        deeper->setLabel(zString("&Speed"));
        deeper->append(new zMenuItem(4010, zString("&Fast"), false, false));
        game->append(deeper);
        return game;
    }

    ConfigDir config;
    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
};

} // namespace

// ---- zTopLevel ----

TEST_F(Frames, LimitsAreClientSizesKeptAsOuterSizes) {
    auto* f = new Frame(nullptr, 0x03);
    f->setVisible(true);
    // The insets are the thickness of the frame on each side. Adding left and right, or top and
    // bottom, turns a client size into an outer size.
    zInset in = f->getInsets();
    f->setLimits(zSize(400, 300), zSize(600, 500));
    // The visible window grew to the minimum at once.
    EXPECT_EQ(f->getSize().width, 400 + in.left + in.right);
    EXPECT_EQ(f->getSize().height, 300 + in.top + in.bottom);
    zSize minimum, maximum;
    // The limits come back as the client sizes that were passed in, with no insets added.
    f->getLimits(minimum, maximum);
    EXPECT_EQ(minimum.width, 400);
    EXPECT_EQ(minimum.height, 300);
    EXPECT_EQ(maximum.width, 600);
    EXPECT_EQ(maximum.height, 500);
    plat::MinMaxInfo mm;
    // Filled in as the system would before sending the message. The handler overwrites only what
    // the limits call for, so a value left unchanged shows that it did not step in.
    mm.maxSize = plat::Point{800, 560};
    send(f, plat::Msg::GetMinMaxInfo, 0, reinterpret_cast<plat::LParam>(&mm));
    EXPECT_EQ(mm.maxSize.x, 600 + in.left + in.right);
    EXPECT_EQ(mm.maxSize.y, 500 + in.top + in.bottom);

    // No limits: the message is left to the default handling.
    f->setLimits(zSize(0, 0), zSize(0, 0));
    f->getLimits(minimum, maximum);
    EXPECT_EQ(maximum.width, 0);
    // The structure still holds the limited size from the first message, so it is reset before the
    // second one.
    mm.maxSize = plat::Point{800, 560};
    send(f, plat::Msg::GetMinMaxInfo, 0, reinterpret_cast<plat::LParam>(&mm));
    EXPECT_EQ(mm.maxSize.x, 800);
    close(f);
}

TEST_F(Frames, AMaximumWidthAloneKeepsTheUsualMaximisedHeight) {
    auto* f = new Frame(nullptr, 0x07);
    f->setVisible(true);
    // A zero means no limit in that direction only: the width is capped at 300 client pixels,
    // while the height has to come from the work area.
    f->setLimits(zSize(0, 0), zSize(300, 0));
    f->setShow(zWindow::SHOW_MAXIMIZED);
    EXPECT_EQ(f->getShow(), zWindow::SHOW_MAXIMIZED);
    plat::Rect r = plat::windowRect(nativeOf(f));
    zInset in = f->getInsets();
    EXPECT_EQ(r.right - r.left, 300 + in.left + in.right);
    EXPECT_EQ(r.bottom - r.top, 560); // the work area's height, not 0
    // Going from maximised to minimised to normal checks that each state is left properly, not
    // just entered from the normal one.
    f->setShow(zWindow::SHOW_MINIMIZED);
    EXPECT_EQ(f->getShow(), zWindow::SHOW_MINIMIZED);
    f->setShow(zWindow::SHOW_NORMAL);
    EXPECT_EQ(f->getShow(), zWindow::SHOW_NORMAL);
    close(f);
}

TEST_F(Frames, SizingKeepsTheEdgeOppositeTheOneDragged) {
    auto* f = new Frame(nullptr, 0x03);
    f->setVisible(true);
    zInset in = f->getInsets();
    f->setLimits(zSize(200, 100), zSize(0, 0));
    // The limits are client sizes but the Sizing message carries an outer rectangle, so the
    // expected values need the insets added.
    const int minW = 200 + in.left + in.right, minH = 100 + in.top + in.bottom;
    // Each drag starts from the 50 x 50 square 250..300, which is below the minimum both ways.
    // With TopLeft dragged, right and bottom stay at 300 and left moves out to 300 - minW; with
    // BottomRight, left and top stay at 250 instead.
    struct Case {
        plat::WParam edge;
        plat::Rect expect;
    } cases[] = {
        {plat::SizeEdge::TopLeft, {300 - minW, 300 - minH, 300, 300}},
        {plat::SizeEdge::BottomRight, {250, 250, 250 + minW, 250 + minH}},
        {plat::SizeEdge::BottomLeft, {300 - minW, 250, 300, 250 + minH}},
        {plat::SizeEdge::TopRight, {250, 300 - minH, 250 + minW, 300}},
    };
    for (const Case& c : cases) {
        // The handler corrects the rectangle in place, so each case needs a fresh one.
        plat::Rect r{250, 250, 300, 300};
        // The result 1 tells the system that the message was handled and the changed rectangle is
        // to be used.
        EXPECT_EQ(send(f, plat::Msg::Sizing, c.edge, reinterpret_cast<plat::LParam>(&r)), 1);
        EXPECT_EQ(r.left, c.expect.left) << c.edge;
        EXPECT_EQ(r.top, c.expect.top) << c.edge;
        EXPECT_EQ(r.right, c.expect.right) << c.edge;
        EXPECT_EQ(r.bottom, c.expect.bottom) << c.edge;
    }
    // Entering and leaving the size loop are reported as one pair, true and then false.
    send(f, plat::Msg::EnterSizeMove);
    send(f, plat::Msg::ExitSizeMove);
    EXPECT_EQ(f->drags, (std::vector<bool>{true, false}));
    close(f);
}

TEST_F(Frames, ShowStatesAreDecodedFromTheirFirstThreeLetters) {
    // Case does not matter, and what follows the third letter is ignored. Text too short to
    // decide, such as "mi" or the empty string, falls back to the normal state, as does an unknown
    // word.
    const std::pair<const char*, zWindow::ShowState> cases[] = {
        {"maximized", zWindow::SHOW_MAXIMIZED},
        {"Min", zWindow::SHOW_MINIMIZED},
        {"", zWindow::SHOW_NORMAL},
        {"mi", zWindow::SHOW_NORMAL},
        {"MAXIMUM", zWindow::SHOW_MAXIMIZED},
        {"restored", zWindow::SHOW_NORMAL},
    };
    for (auto [text, state] : cases)
        EXPECT_EQ(Frame::decodeShowState(zString(text)), state) << text;
}

TEST_F(Frames, CentringWithoutAParentUsesTheWorkArea) {
    auto* f = new Frame(nullptr, 0x01, zRect(10, 10, 210, 110));
    // The window is 200 x 100, so left is (800 - 200) / 2 = 300 and top is (560 - 100) / 2 = 230.
    // The full screen height of 600 would give 250.
    f->center(false);
    plat::Rect r = plat::windowRect(nativeOf(f));
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 230);
    EXPECT_EQ(r.right - r.left, 200);
    // An owned frame centres on its owner.
    auto* owned = new Frame(f, 0x01, zRect(0, 0, 100, 50));
    // The owner lies at 300, 230 with size 200 x 100. A 100 x 50 window centred on it starts at
    // 300 + 50 = 350 and 230 + 25 = 255.
    owned->center(false);
    plat::Rect o = plat::windowRect(nativeOf(owned));
    EXPECT_EQ(o.left, 350);
    EXPECT_EQ(o.top, 255);
    close(f);
}

TEST_F(Frames, AnIconBelongsToItsWindowAlone) {
    auto* a = new Frame(nullptr, 0x10);
    auto* b = new Frame(nullptr, 0x10);
    // Read before a gets its icon. b has none of its own, so this is what its class supplies, and
    // it would change if setIcon() wrote to the shared class.
    plat::IconHandle classIcon = plat::windowIcon(nativeOf(b));
    // The icon is a local that the window refers to, so a has to be closed before the end of the
    // scope, as it is below.
    zIcon icon(nullptr, 1);
    a->setIcon(&icon);
    EXPECT_EQ(plat::windowIcon(nativeOf(a)),
              reinterpret_cast<plat::IconHandle>(icon.getPeer(nullptr)));
    EXPECT_EQ(plat::windowIcon(nativeOf(b)), classIcon);
    EXPECT_EQ(plat::classLong(nativeOf(a), plat::ClassLong::Icon),
              plat::classLong(nativeOf(b), plat::ClassLong::Icon));
    close(a);
    close(b);
}

TEST_F(Frames, BoundsAreStoredAndLoadedUnderTheirKey) {
    auto* f = new Frame(nullptr, 0x03);
    f->setBounds(zRect(30, 40, 330, 240));
    // The name and the key together identify an entry, so the same name can be used under several
    // keys.
    ASSERT_TRUE(f->storeBounds(zString("Box"), zString("KeyA")));
    auto* g = new Frame(nullptr, 0x03);
    // Another key holds nothing: the defaults stay.
    EXPECT_EQ(g->loadBounds(zString("Box"), zRect(5, 6, 105, 106), false, zString("KeyB")),
              zWindow::SHOW_NORMAL);
    EXPECT_EQ(g->getBounds().left, 5);
    EXPECT_EQ(g->loadBounds(zString("Box"), zRect(5, 6, 105, 106), true, zString("KeyB")),
              zWindow::SHOW_MINIMIZED);
    // A stored entry wins over both defaults, so g leaves the minimised state of the previous call
    // and takes f's rectangle.
    EXPECT_EQ(g->loadBounds(zString("Box"), zRect(5, 6, 105, 106), false, zString("KeyA")),
              zWindow::SHOW_NORMAL);
    zRect b = g->getBounds();
    EXPECT_EQ(b.left, 30);
    EXPECT_EQ(b.top, 40);
    EXPECT_EQ(b.right, 330);
    EXPECT_EQ(b.bottom, 240);
    // Destroying g stores its bounds again under the name and key it loaded with.
    g->setBounds(zRect(60, 70, 160, 170));
    // Maximising changes the window's size on screen, but what gets stored is the normal rectangle
    // set just before. The show state is kept beside it as a text suffix.
    g->setShow(zWindow::SHOW_MAXIMIZED);
    close(g);
    std::vector<long> v;
    zString suffix;
    // Reads the raw entry: four numbers for the edges, and whatever text follows them in suffix.
    ASSERT_TRUE(zApp::getProfileValue(zString("Box"), v, 4, suffix, true, zString("KeyA")));
    EXPECT_EQ(v, (std::vector<long>{60, 70, 160, 170}));
    EXPECT_EQ(std::string(suffix.c_str()), "maximized");
    auto* h = new Frame(nullptr, 0x03);
    // The suffix "maximized" is decoded back into a show state. The empty default rectangle does
    // no harm, because the entry exists.
    EXPECT_EQ(h->loadBounds(zString("Box"), zRect(), false, zString("KeyA")),
              zWindow::SHOW_MAXIMIZED);
    close(f);
    close(h);
}

TEST_F(Frames, LoadedBoundsStayWithinTheLimitsAndTheWorkArea) {
    // A rectangle is moved before it is cut. 700..900 is 200 wide and ends 100 past the work area,
    // so it shifts left to 600..800; 500..650 shifts up by 90 to 410..560. Only one larger than
    // the work area, such as -10..1000, is cut down to it.
    struct Case {
        std::vector<long> stored;
        zRect expect; // right and bottom 0: the minimum size from the left and top
    } cases[] = {
        {{700, 500, 900, 650}, zRect(600, 410, 800, 560)}, // beyond right and bottom
        {{-50, -20, 150, 180}, zRect(0, 0, 200, 200)},     // before left and top
        {{-10, 0, 1000, 700}, zRect(0, 0, 800, 560)},      // larger than the work area
        {{100, 100, 120, 120}, zRect(100, 100, 0, 0)},     // below the minimum
    };
    for (const Case& c : cases) {
        auto* f = new Frame(nullptr, 0x03);
        zInset in = f->getInsets();
        f->setLimits(zSize(150, 90), zSize(0, 0));
        zRect expect = c.expect;
        // The minimum is a client size and the insets are known only once a frame exists, so this
        // case's right and bottom are worked out here.
        if (!expect.right) {
            expect.right = expect.left + 150 + in.left + in.right;
            expect.bottom = expect.top + 90 + in.top + in.bottom;
        }
        // Written anew for each case, because closing the previous frame stored its corrected
        // bounds under this same name and key.
        zApp::setProfileValue(zString("Place"), c.stored, zString(""), true, zString("K"));
        f->loadBounds(zString("Place"), zRect(), false, zString("K"));
        zRect b = f->getBounds();
        EXPECT_EQ(b.left, expect.left);
        EXPECT_EQ(b.top, expect.top);
        EXPECT_EQ(b.right, expect.right);
        EXPECT_EQ(b.bottom, expect.bottom);
        close(f);
    }
    auto* p = new Frame(nullptr, 0x03, zRect(0, 0, 300, 200));
    // A position entry holds two numbers and the window keeps its own size. At 300 x 200 it has to
    // move from 700, 500 to 800 - 300 = 500 and 560 - 200 = 360. The suffix "min" makes it
    // minimised, yet getPosition() still gives the normal position.
    zApp::setProfileValue(zString("Pos"), std::vector<long>{700, 500}, zString("min"), true,
                          zString("K"));
    EXPECT_EQ(p->loadPosition(zString("Pos"), false, zString("K")), zWindow::SHOW_MINIMIZED);
    EXPECT_EQ(p->getPosition().x, 500);
    EXPECT_EQ(p->getPosition().y, 360);
    close(p);
}

// ---- zFrame ----

TEST_F(Frames, StyleBitsMakeTheFrame) {
    namespace S = plat::Style;
    // The close box is listed apart from the style because no style bit shows it: 0x2F and 0x30
    // both give SysMenu, but only the second has a close box.
    struct Case {
        int bits;
        std::uint32_t style;
        bool closeBox;
    } cases[] = {
        {0x00, 0, false},
        {0x01, S::Border, false},
        {0x2F, S::Border | S::ThickFrame | S::MaximizeBox | S::MinimizeBox | S::SysMenu, false},
        {0x30, S::SysMenu, true},
        {0xC0, S::HScroll | S::VScroll, false},
    };
    for (const Case& c : cases) {
        auto* f = new Frame(nullptr, c.bits);
        std::uint32_t style = plat::windowStyle(nativeOf(f));
        // Visible is masked out since it is a matter of state. ClipChildren and DlgFrame are
        // expected for every combination, even when no bits are given.
        EXPECT_EQ(style & ~(S::Visible), c.style | S::ClipChildren | S::DlgFrame) << c.bits;
        EXPECT_EQ(plat::windowExStyle(nativeOf(f)), 0u);
        std::string cls = plat::windowClassName(nativeOf(f));
        // The close box depends on the window class, so frames without one use a class whose name
        // ends in "nc".
        EXPECT_EQ(cls.ends_with("nc"), !c.closeBox) << c.bits;
        // The native handle leads back to the same C++ object, which shows that the frame is
        // registered under its handle.
        EXPECT_EQ(zWindow::findWindow(f->getPeer()), f);
        close(f);
    }
}

TEST_F(Frames, AMenuBarIsAttachedOnceAndPopupsBecomeBars) {
    auto* f = new Frame(nullptr, 0x21);
    auto* popup = new zMenu(true, false);
    popup->append(gameMenu());
    // setMenu() returns the bar it replaces, and this frame had none. The popup is turned into a
    // bar on the way, so its handle is read only afterwards.
    EXPECT_EQ(f->setMenu(popup), nullptr);
    EXPECT_FALSE(popup->isPopup());
    EXPECT_EQ(plat::windowMenu(nativeOf(f)), menuOf(popup));
    EXPECT_TRUE(plat::windowHasMenu(nativeOf(f)));
    // The submenus survived the conversion, and their wrappers still match.
    zMenuItem* fast = popup->findId(4010);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(std::string(fast->getLabel().c_str()), "&Fast");
    // An item two levels down still finds its frame through the menus above it.
    EXPECT_EQ(fast->getWindow(), f);
    // A menu serves one frame at a time, and cannot pop up while it does.
    auto* other = new Frame(nullptr, 0x21);
    try {
        other->setMenu(popup);
        ADD_FAILURE() << "attached twice";
    } catch (const zError& e) {
        EXPECT_EQ(std::string(e.getMessage().c_str()), "Cannot use menu which is already in use");
    }
    try {
        popup->popUp(f, zPoint(10, 10), false, zMenu::ALIGN_LEFT, zMenu::ALIGN_LEFT, false);
        ADD_FAILURE() << "popped up";
    } catch (const zError& e) {
        EXPECT_EQ(std::string(e.getMessage().c_str()), "Cannot convert menu when used by window");
    }
    // Taking the bar back hands it to the caller.
    EXPECT_EQ(f->setMenu(nullptr), popup);
    EXPECT_FALSE(plat::windowHasMenu(nativeOf(f)));
    EXPECT_EQ(other->setMenu(popup), nullptr);
    close(f);
    close(other); // deletes the menu it holds
}

TEST_F(Frames, TheHelpMenuStaysAtTheEndOfTheBar) {
    auto* f = new Frame(nullptr, 0x21);
    auto* bar = new zMenu(false, false);
    bar->append(gameMenu());
    f->setMenu(bar);
    auto* help = new zMenu(true, false);
    help->setLabel(zString("&Help"));
    help->append(new zMenuItem(4040, zString("&Contents"), false, false));
    EXPECT_EQ(f->setHelpMenu(help), nullptr);
    plat::Menu native = menuOf(bar);
    // The native bar has two entries, Game and Help, while the wrapper counts only its own one.
    // Code that goes by getCount() does not see the help menu.
    ASSERT_EQ(plat::menuItemCount(native), 2);
    EXPECT_EQ(bar->getCount(), 1);
    plat::MenuItemInfo last;
    last.mask = plat::MenuMask::All;
    plat::menuItemInfo(native, 1, last);
    EXPECT_EQ(last.text, "&Help");
    EXPECT_EQ(last.subMenu, menuOf(help));
    // The item's data field holds the wrapper's address, which is how a native item is traced back
    // to its zMenu.
    EXPECT_EQ(last.data, reinterpret_cast<std::uintptr_t>(help));
    // Items appended to the bar go before the help menu.
    bar->append(new zMenuItem(4001, zString("&Now"), false, false));
    plat::menuItemInfo(native, 2, last);
    EXPECT_EQ(last.text, "&Help");

    // Without a bar the window's menu holds the help menu alone.
    EXPECT_EQ(f->setMenu(nullptr), bar);
    delete bar;
    plat::Menu only = plat::windowMenu(nativeOf(f));
    ASSERT_NE(only, nullptr);
    ASSERT_EQ(plat::menuItemCount(only), 1);
    plat::menuItemInfo(only, 0, last);
    EXPECT_EQ(last.subMenu, menuOf(help));
    EXPECT_EQ(f->getHelpMenu(), help);
    // A new bar gets the help menu at its end again.
    auto* bar2 = new zMenu(false, false);
    bar2->append(gameMenu());
    f->setMenu(bar2);
    // The stand-alone menu existed only to show the help menu without a bar, so it is destroyed
    // once a real bar takes over.
    EXPECT_FALSE(plat::isMenu(only));
    ASSERT_EQ(plat::menuItemCount(menuOf(bar2)), 2);
    plat::menuItemInfo(menuOf(bar2), 1, last);
    EXPECT_EQ(last.subMenu, menuOf(help));
    // Taking the help menu out leaves the bar as it was.
    EXPECT_EQ(f->setHelpMenu(nullptr), help);
    EXPECT_EQ(plat::menuItemCount(menuOf(bar2)), 1);
    EXPECT_TRUE(plat::isMenu(menuOf(help)));
    delete help;
    close(f);
}

TEST_F(Frames, AHelpMenuWithoutALabelShowsItsFirstItem) {
    auto* f = new Frame(nullptr, 0x21);
    auto* help = new zMenu(true, false);
    auto* inner = new zMenu(true, false);
    inner->setLabel(zString("&Help"));
    inner->append(new zMenuItem(4040, zString("&Contents"), false, false));
    help->append(inner);
    // The outer menu has no label to show in the bar, so the submenu in its first item is used
    // instead, and getHelpMenu() reports that inner menu.
    f->setHelpMenu(help);
    EXPECT_EQ(f->getHelpMenu(), inner);
    plat::MenuItemInfo item;
    item.mask = plat::MenuMask::All;
    plat::menuItemInfo(plat::windowMenu(nativeOf(f)), 0, item);
    EXPECT_EQ(item.text, "&Help");
    EXPECT_EQ(item.subMenu, menuOf(inner));
    close(f);
}

TEST_F(Frames, MenuSelectNamesTheCommandOrNothing) {
    auto* f = new Frame(nullptr, 0x21);
    auto* bar = new zMenu(false, false);
    bar->append(gameMenu());
    f->setMenu(bar);
    auto lparam = reinterpret_cast<plat::LParam>(bar->getPeer());
    // MenuSelect packs the item into the low 16 bits and the flags into the high 16. For a command
    // the item is its id, for a popup it is a position.
    auto wparam = [](unsigned item, unsigned flags) {
        return static_cast<plat::WParam>((flags << 16) | item);
    };
    send(f, plat::Msg::MenuSelect, wparam(4003, plat::MenuFlagBits::Hilite), lparam);
    send(f, plat::Msg::MenuSelect,
         wparam(0, plat::MenuFlagBits::Popup | plat::MenuFlagBits::Hilite), lparam);
    // Flags of 0xFFFF with no menu handle announce that the menu has closed. This gives 0, and so
    // does the next message, whose id 4003 comes without a menu to belong to.
    send(f, plat::Msg::MenuSelect, wparam(0, 0xFFFF), 0);
    send(f, plat::Msg::MenuSelect, wparam(4003, 0), 0);
    EXPECT_EQ(f->selected, (std::vector<int>{4003, 0, 0, 0}));
    close(f);
}

TEST_F(Frames, TheSystemMenuIsWrappedOnceAndRevertedOnReset) {
    auto* f = new Frame(nullptr, 0x31);
    zMenu* sys = f->getSystemMenu();
    ASSERT_NE(sys, nullptr);
    // A second call must return the same wrapper, otherwise two objects would stand for one native
    // menu.
    EXPECT_EQ(f->getSystemMenu(), sys);
    EXPECT_EQ(sys->getCount(), 7);
    ASSERT_NE(sys->findId(static_cast<unsigned short>(plat::SysCmd::Close)), nullptr);
    EXPECT_EQ(sys->getWindow(), f);
    sys->append(new zMenuItem(4050, zString("&About"), false, false));
    // Appending through the wrapper changes the native menu itself: 7 entries become 8.
    EXPECT_EQ(plat::menuItemCount(plat::systemMenu(nativeOf(f), false)), 8);
    f->resetSystemMenu();
    EXPECT_EQ(plat::menuItemCount(plat::systemMenu(nativeOf(f), false)), 7);
    // The system menu is fetched again rather than through sys, as the reset discarded the changes
    // made through that wrapper.
    EXPECT_NE(f->getSystemMenu(), nullptr);
    close(f);
}

TEST_F(Frames, AnOwnedFrameGoesWhileItsOwnersMenuStillExists) {
    auto* main = new Main(&app);
    auto* bar = new zMenu(false, false);
    bar->append(gameMenu());
    main->setMenu(bar);
    auto* stats = new Frame(main, 0x31);
    bool sawMenu = false;
    // The hook looks up an item in the nested submenu, so it passes only if the owner's whole menu
    // tree is still there. sawMenu starts out false, so a hook that is not called fails the test
    // too.
    stats->destroying = [&] { sawMenu = main->getMenu() && main->getMenu()->findId(4010); };
    main->setVisible(true);
    stats->setVisible(true);
    // Quitting: the main frame goes, and the application with it.
    main->destroy();
    // The result is read only after start() has returned, when the shutdown has run its course.
    EXPECT_EQ(app.start(), 0);
    EXPECT_TRUE(sawMenu);
}

// ---- zMainFrame and its menus at work ----

TEST_F(Frames, AGreyCommandOfTheMainFramesBarSwallowsItsAccelerator) {
    auto* main = new Main(&app);
    auto* bar = new zMenu(false, false);
    bar->append(gameMenu());
    main->setMenu(bar);
    plat::Window w = nativeOf(main);
    EXPECT_TRUE(plat::menuCommandEnabled(w, 4003));
    // changeState() takes the flags to set and then the flags to clear, so this call disables the
    // item and the one with the arguments swapped enables it again.
    bar->changeState(4003, 0, zMenuItem::ENABLED);
    EXPECT_FALSE(plat::menuCommandEnabled(w, 4003));
    // The item sits in the Speed submenu, so the check has to search below the bar's top level.
    bar->changeState(4010, 0, zMenuItem::ENABLED);
    EXPECT_FALSE(plat::menuCommandEnabled(w, 4010));
    bar->changeState(4003, zMenuItem::ENABLED, 0);
    EXPECT_TRUE(plat::menuCommandEnabled(w, 4003));
    close(main);
}

TEST_F(Frames, TheBarOfTheMainFrameAnswersTheKeyboard) {
    auto* main = new Main(&app);
    auto* bar = new zMenu(false, false);
    bar->append(gameMenu());
    main->setMenu(bar);
    main->setVisible(true);
    // The keys are injected without naming a window, so the main frame must be active to receive
    // them. The pump() that follows clears the messages from showing and activating it.
    plat::setActiveWindow(nativeOf(main));
    pump();
    // Alt+G opens Game; Down twice passes the separator to Speed; Right, Enter: Fast.
    backend.injectKey(nullptr, plat::Key::Menu, true);
    backend.injectKey(nullptr, 'G', true);
    backend.injectKey(nullptr, 'G', false);
    backend.injectKey(nullptr, plat::Key::Menu, false);
    // Right opens the Speed submenu and Return picks Fast. Its id, 4010, must reach onCommand()
    // exactly once.
    for (std::uint32_t k : {plat::Key::Down, plat::Key::Right, plat::Key::Return}) {
        backend.injectKey(nullptr, k, true);
        backend.injectKey(nullptr, k, false);
    }
    pump();
    EXPECT_EQ(main->commands, std::vector<int>{4010});
    close(main);
}

// ---- Help ----

TEST_F(Frames, HelpOpensFromTheSearchPathAndClosesWithTheMainFrame) {
    TempDir dir;
    // The contents page is titled Slots and links to topic 5, titled Rules. The titles are what
    // the checks below compare.
    dir.write("help/slots.hlp", "@contents Slots\n[[5|Rules]]\n@topic 5 Rules\n@keywords rules\n"
                                "Three of a kind pays.\n");
    auto* main = new Main(&app);
    // Nothing to open yet: no default file, no name given.
    EXPECT_FALSE(main->openHelpContents(zString("")));
    EXPECT_EQ(plat::helpWindow(), nullptr);
    EXPECT_FALSE(main->isHelpOpen());
    // libraryPath() turns the host's directory name into the form the library uses. Relative names
    // such as help\slots.hlp are then looked for below it.
    app.appendFileSearchPath(zFSdir(zString(plat::libraryPath(dir.path()).c_str())));
    EXPECT_FALSE(main->openHelpContents(zString("help\\missing.hlp")));
    main->setDefaultHelp(zString("help\\slots.hlp"));
    // An empty name stands for the default file, so the same call that failed before now succeeds.
    EXPECT_TRUE(main->openHelpContents(zString("")));
    EXPECT_TRUE(main->isHelpOpen());
    EXPECT_EQ(plat::helpShownTitle(), "Slots");
    // The suffix ul selects the overload that takes a topic number; the one taking a string looks
    // the topic up by text.
    EXPECT_TRUE(main->openHelpTopic(5ul, zString("")));
    EXPECT_EQ(plat::helpShownTitle(), "Rules");
    // A topic the file does not contain gives false, even though the file itself can be opened.
    EXPECT_FALSE(main->openHelpTopic(6ul, zString("")));
    EXPECT_TRUE(main->openHelpTopic(zString("Rules"), zString("help\\slots.hlp")));
    EXPECT_TRUE(main->openHelpSystem());
    EXPECT_EQ(plat::helpShownTitle(), "Using Help");
    main->closeHelp();
    EXPECT_FALSE(main->isHelpOpen());
    EXPECT_EQ(plat::helpWindow(), nullptr);
    // The main frame's end closes the viewer.
    EXPECT_TRUE(main->openHelpContents(zString("")));
    main->destroy();
    EXPECT_EQ(app.start(), 0);
    EXPECT_EQ(plat::helpWindow(), nullptr);
}
