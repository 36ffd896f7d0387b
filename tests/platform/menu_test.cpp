// Menus: the objects, the window's menu bar, and choosing from menus with keys and mouse.
#include <string>
#include <vector>

#include "plat/accel.h"
#include "plat/error.h"
#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/module.h"
#include "plat/ownerdraw.h"
#include "wm_fixture.h"

using namespace wmtest;

namespace {

// Sets the mask to All so that text, id and state all count when the item is added. An & in the
// text marks the access key, and the part after a tab is the shortcut label.
plat::MenuItemInfo textItem(const std::string& text, std::uint16_t id, std::uint32_t state = 0) {
    plat::MenuItemInfo i;
    i.mask = plat::MenuMask::All;
    i.text = text;
    i.id = id;
    i.state = state;
    return i;
}

// An entry that opens sub rather than sending a command, which is why its id is 0.
plat::MenuItemInfo popupItem(const std::string& text, plat::Menu sub) {
    plat::MenuItemInfo i = textItem(text, 0);
    i.subMenu = sub;
    return i;
}

plat::MenuItemInfo separator() {
    plat::MenuItemInfo i;
    i.mask = plat::MenuMask::All;
    i.type = plat::MenuType::Separator;
    return i;
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. On a bad position the
// test fails but goes on with an item holding just the mask.
plat::MenuItemInfo read(plat::Menu m, int position) {
    plat::MenuItemInfo i;
    i.mask = plat::MenuMask::All;
    EXPECT_TRUE(plat::menuItemInfo(m, position, i));
    return i;
}

// The commands (low word of wParam) that reached a window as the given message.
std::vector<int> received(std::uint32_t message, plat::Window w = nullptr) {
    // Keeps the order in which the messages arrived. A null w accepts messages to any window. The
    // low word is a command id for Command, the reason for EnterIdle and the system command for
    // SysCommand.
    std::vector<int> out;
    for (const Entry& e : journal()) {
        if (e.message == message && (!w || e.window == w))
            out.push_back(static_cast<int>(e.w & 0xFFFF));
    }
    return out;
}

// Fixture for the menu tests. Helpers build a known bar and frame and queue keystrokes; the
// journal then tells which messages the frame got. Menus a test still owns at its end go into
// made.
class Menus : public Wm {
protected:
    void SetUp() override {
        Wm::SetUp();
        // True colour, so drawn colours come out exactly as given.
        plat::ScreenInfo screen{640, 480, plat::Rect{0, 0, 640, 460}, 32};
        backend.setScreen(screen);
    }
    void TearDown() override {
        // Some of these handles may be stale by now, because a bar is destroyed along with its
        // window. destroyMenu refuses a stale handle, so listing such a bar here does no harm.
        for (plat::Menu m : made)
            plat::destroyMenu(m);
        Wm::TearDown();
    }

    // File: Open (101), a separator, Exit (102); Edit: Copy (201, grey), Options ▸ Sound
    // (301, checked), Speed (302); Help: About (401).
    plat::Menu makeBar() {
        plat::Menu file = plat::createPopupMenu();
        plat::appendMenuItem(file, textItem("&Open\tCtrl+O", 101));
        plat::appendMenuItem(file, separator());
        plat::appendMenuItem(file, textItem("E&xit", 102));
        plat::Menu options = plat::createPopupMenu();
        plat::appendMenuItem(options, textItem("&Sound", 301, plat::MenuState::Checked));
        plat::appendMenuItem(options, textItem("S&peed", 302));
        plat::Menu edit = plat::createPopupMenu();
        plat::appendMenuItem(edit, textItem("&Copy", 201, plat::MenuState::Grayed));
        plat::appendMenuItem(edit, popupItem("&Options", options));
        plat::Menu help = plat::createPopupMenu();
        plat::appendMenuItem(help, textItem("&About", 401));
        plat::Menu bar = plat::createMenu();
        plat::appendMenuItem(bar, popupItem("&File", file));
        plat::appendMenuItem(bar, popupItem("&Edit", edit));
        plat::appendMenuItem(bar, popupItem("&Help", help));
        // Only the bar is recorded: destroying it takes File, Edit, Options and Help along.
        made.push_back(bar);
        return bar;
    }

    // A visible, active frame with the bar, focus on it.
    plat::Window makeFrame(plat::Menu bar) {
        plat::Window w = make("frame",
                              plat::Style::Visible | frame | plat::Style::SysMenu |
                                  plat::Style::MinimizeBox | plat::Style::MaximizeBox,
                              {40, 30, 300, 200});
        // The pump and the clearing that follow get rid of the messages from creation and layout,
        // so a test's journal starts with what its own input causes.
        EXPECT_TRUE(plat::setMenu(w, bar));
        pump();
        journal().clear();
        return w;
    }

    // Queues the keystrokes without pumping. Menu tracking reads the queue in its own loop, so the
    // whole script has to be waiting before the pump or trackPopupMenu starts that loop.
    void keys(std::initializer_list<std::uint32_t> vks) {
        for (std::uint32_t vk : vks) {
            backend.injectKey(nullptr, vk, true);
            backend.injectKey(nullptr, vk, false);
        }
    }
    // Alt pressed and released with no key between moves to the menu bar without opening a popup.
    void altTap() {
        backend.injectKey(nullptr, plat::Key::Menu, true);
        backend.injectKey(nullptr, plat::Key::Menu, false);
    }
    // The key goes down and up while Alt is held, which is what makes Alt+F open File at once
    // instead of just entering the bar.
    void altWith(std::uint32_t vk) {
        backend.injectKey(nullptr, plat::Key::Menu, true);
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        backend.injectKey(nullptr, plat::Key::Menu, false);
    }

    std::vector<plat::Menu> made;
};

} // namespace

// ---- Objects ----

TEST_F(Menus, ItemsKeepEveryFieldTheyAreGiven) {
    plat::Menu sub = plat::createPopupMenu();
    plat::Menu m = plat::createPopupMenu();
    made.push_back(m);
    std::string longText(120, 'x');
    plat::MenuItemInfo a = textItem(longText + "\tF5", 7, plat::MenuState::Checked);
    a.data = 0xDEADBEEF;
    // Any distinct address will do here, as the mark is only compared with what is read back.
    a.checkedMark = &a;
    a.type |= plat::MenuType::RightJustify;
    ASSERT_TRUE(plat::appendMenuItem(m, a));
    ASSERT_TRUE(plat::appendMenuItem(m, popupItem("&Sub", sub)));
    plat::MenuItemInfo owner;
    owner.mask = plat::MenuMask::All;
    owner.type = plat::MenuType::OwnerDraw;
    // An owner-drawn item keeps no text; it reads back as an empty string below.
    owner.text = "ignored";
    owner.id = 9;
    ASSERT_TRUE(plat::appendMenuItem(m, owner));

    plat::MenuItemInfo got = read(m, 0);
    EXPECT_EQ(got.text, longText + "\tF5"); // no length limit
    EXPECT_EQ(got.id, 7);
    EXPECT_EQ(got.state, plat::MenuState::Checked);
    EXPECT_EQ(got.data, 0xDEADBEEFu);
    EXPECT_EQ(got.checkedMark, &a);
    EXPECT_EQ(got.type, plat::MenuType::RightJustify);
    EXPECT_EQ(read(m, 1).subMenu, sub);
    EXPECT_EQ(read(m, 2).text, "");
    EXPECT_EQ(read(m, 2).type, plat::MenuType::OwnerDraw);

    // Only the fields the mask names are read or changed.
    plat::MenuItemInfo stateOnly;
    stateOnly.mask = plat::MenuMask::State;
    stateOnly.state = plat::MenuState::Grayed;
    // The mask names State alone, so this 99 must be passed over and the id stay 7.
    stateOnly.id = 99;
    ASSERT_TRUE(plat::setMenuItemInfo(m, 0, stateOnly));
    EXPECT_EQ(read(m, 0).state, plat::MenuState::Grayed);
    EXPECT_EQ(read(m, 0).id, 7);
    plat::MenuItemInfo idOnly;
    // Reading follows the same rule: the id is filled in and the text stays empty, although item 0
    // has a long one.
    idOnly.mask = plat::MenuMask::Id;
    ASSERT_TRUE(plat::menuItemInfo(m, 0, idOnly));
    EXPECT_EQ(idOnly.id, 7);
    EXPECT_TRUE(idOnly.text.empty());
}

TEST_F(Menus, PositionsInsertRemoveAndBadArguments) {
    plat::Menu m = plat::createMenu();
    made.push_back(m);
    // The list grows as b, then a b, then a b d, then a b c d. Position 99 lies past the end and
    // appends, and c goes in before d at position 2, so the ids read 1 to 4 in order.
    ASSERT_TRUE(plat::insertMenuItem(m, 0, textItem("b", 2)));
    ASSERT_TRUE(plat::insertMenuItem(m, 0, textItem("a", 1)));
    ASSERT_TRUE(plat::insertMenuItem(m, 99, textItem("d", 4))); // past the end appends
    ASSERT_TRUE(plat::insertMenuItem(m, 2, textItem("c", 3)));
    ASSERT_EQ(plat::menuItemCount(m), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read(m, i).id, i + 1);
    // With four items the valid positions are 0 to 3, so both 4 and -1 are refused. Removing
    // position 1 afterwards moves c, id 3, into its place.
    plat::MenuItemInfo none;
    none.mask = plat::MenuMask::All;
    EXPECT_FALSE(plat::menuItemInfo(m, 4, none));
    EXPECT_FALSE(plat::menuItemInfo(m, -1, none));
    EXPECT_FALSE(plat::removeMenu(m, 4));
    ASSERT_TRUE(plat::removeMenu(m, 1));
    EXPECT_EQ(read(m, 1).id, 3);
    // A menu cannot hold itself, directly or further down.
    EXPECT_FALSE(plat::appendMenuItem(m, popupItem("self", m)));
    plat::Menu inner = plat::createPopupMenu();
    ASSERT_TRUE(plat::appendMenuItem(m, popupItem("inner", inner)));
    plat::MenuItemInfo loop = popupItem("loop", m);
    EXPECT_FALSE(plat::appendMenuItem(inner, loop));
    EXPECT_FALSE(plat::isPopupMenu(m));
    EXPECT_TRUE(plat::isPopupMenu(inner));
}

TEST_F(Menus, RemovingLeavesTheSubmenuDestroyingTakesItAlongAndStaleHandlesAreRefused) {
    plat::Menu sub = plat::createPopupMenu();
    plat::Menu deeper = plat::createPopupMenu();
    plat::appendMenuItem(sub, popupItem("deeper", deeper));
    plat::Menu m = plat::createMenu();
    plat::appendMenuItem(m, popupItem("sub", sub));
    // Removing an item only detaches its submenu, which stays valid and can be attached again.
    // Destroying the parent goes all the way down, so sub and deeper both become invalid.
    ASSERT_TRUE(plat::removeMenu(m, 0));
    EXPECT_TRUE(plat::isMenu(sub));
    plat::appendMenuItem(m, popupItem("sub", sub));
    ASSERT_TRUE(plat::destroyMenu(m));
    EXPECT_FALSE(plat::isMenu(m));
    EXPECT_FALSE(plat::isMenu(sub));
    EXPECT_FALSE(plat::isMenu(deeper));
    // -1 sets a dead handle apart from an empty menu, which would count 0, and the last error
    // gives the reason.
    EXPECT_EQ(plat::menuItemCount(m), -1);
    EXPECT_EQ(plat::lastError(), plat::Error::InvalidHandle);
    // The slot of the old menu is used again under a new generation.
    plat::Menu again = plat::createMenu();
    made.push_back(again);
    EXPECT_NE(again, m);
    EXPECT_FALSE(plat::destroyMenu(m));
}

TEST_F(Menus, AResourceMenuBecomesABarWithPopups) {
    // The test module holds a menu under id 2003 and none under 2004. The loaded menu is a bar
    // whose single entry opens a popup of three items.
    plat::Module module = plat::loadModule(PELLAN_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    plat::Menu m = plat::loadMenu(module, 2003);
    ASSERT_NE(m, nullptr);
    made.push_back(m);
    EXPECT_EQ(plat::loadMenu(module, 2004), nullptr);
    EXPECT_FALSE(plat::isPopupMenu(m));
    ASSERT_EQ(plat::menuItemCount(m), 1);
    plat::MenuItemInfo game = read(m, 0);
    EXPECT_EQ(game.text, "&Game");
    ASSERT_TRUE(plat::isPopupMenu(game.subMenu));
    ASSERT_EQ(plat::menuItemCount(game.subMenu), 3);
    EXPECT_EQ(read(game.subMenu, 0).id, 4003);
    EXPECT_EQ(read(game.subMenu, 1).type, plat::MenuType::Separator);
    // Masked, because the resource may set other state bits next to Grayed.
    EXPECT_EQ(read(game.subMenu, 2).state & plat::MenuState::Grayed, plat::MenuState::Grayed);
    // The menu outlives its module: TearDown destroys it after this call.
    plat::freeModule(module);
}

// ---- The window's menu bar ----

TEST_F(Menus, ABarTakesItsHeightFromTheClientAreaAndIsDrawnWhereTheMetricsSay) {
    plat::Window w = make("frame", plat::Style::Visible | frame, {40, 30, 300, 200});
    pump();
    plat::Rect before = plat::clientRect(w);
    plat::Menu bar = makeBar();
    // Cleared here so that the single Size expected below can only come from setMenu.
    journal().clear();
    ASSERT_TRUE(plat::setMenu(w, bar));
    EXPECT_TRUE(plat::windowHasMenu(w));
    EXPECT_EQ(plat::windowMenu(w), bar);
    plat::Rect after = plat::clientRect(w);
    EXPECT_EQ(after.bottom, before.bottom - plat::Metric::MenuBar);
    EXPECT_EQ(lines({plat::Msg::Size}), std::vector<std::string>{"frame Size"});
    // The outer rectangle is what adjustWindowRect makes of the client rectangle.
    plat::Point origin = plat::clientToScreen(w, {0, 0});
    plat::Rect outer{origin.x, origin.y, origin.x + after.right, origin.y + after.bottom};
    // The last argument says that the window has a bar. The client rectangle must grow by the
    // frame, the caption and the bar to match the window rectangle on all four sides.
    plat::adjustWindowRect(outer, plat::windowStyle(w), true);
    plat::Rect wr = plat::windowRect(w);
    EXPECT_EQ(outer.left, wr.left);
    EXPECT_EQ(outer.top, wr.top);
    EXPECT_EQ(outer.right, wr.right);
    EXPECT_EQ(outer.bottom, wr.bottom);
    // The bar's row just above the client area, between its items, is the menu colour;
    // the caption row above the bar is the caption's.
    pump();
    const plat::Framebuffer& fb = plat::composeDesktop();
    // Repacks a ColorRef into the framebuffer's layout, with red in the high byte and blue in the
    // low one: red 0x12, green 0x34 and blue 0x56 give 0x123456.
    auto screenColor = [](int index) {
        plat::ColorRef c = plat::sysColorBgr(index);
        return (plat::redOf(c) << 16) | (plat::greenOf(c) << 8) | plat::blueOf(c);
    };
    // Ten pixels from the right edge is well past the three bar items, so this is bare bar.
    EXPECT_EQ(fb.at(wr.right - 10, origin.y - 2), screenColor(plat::SysColorIndex::Menu));
    // The bar is MenuBar rows high and ends just above the client area, so one row further up is
    // the last row of the caption.
    EXPECT_EQ(fb.at(wr.right - 10, origin.y - plat::Metric::MenuBar - 1),
              screenColor(plat::SysColorIndex::ActiveCaption));
    EXPECT_EQ(fb.at(wr.right - 60, origin.y - plat::Metric::MenuBar - 3),
              screenColor(plat::SysColorIndex::ActiveCaption));
    // Taking the bar away gives the room back.
    ASSERT_TRUE(plat::setMenu(w, nullptr));
    EXPECT_EQ(plat::clientRect(w).bottom, before.bottom);
    EXPECT_FALSE(plat::windowHasMenu(w));
    // A popup cannot be a bar, a child cannot have one.
    plat::Menu popup = plat::createPopupMenu();
    // setMenu refuses the popup, so no window will destroy it and the test has to.
    made.push_back(popup);
    EXPECT_FALSE(plat::setMenu(w, popup));
    plat::Window child =
        make("child", plat::Style::Child | plat::Style::Visible, {0, 0, 20, 20}, w);
    EXPECT_FALSE(plat::setMenu(child, bar));
}

TEST_F(Menus, AMenuBarGoesWithItsWindowUnlessTakenBack) {
    plat::Menu bar = plat::createMenu();
    // The bar is not put into made, because the window takes it over in setMenu. The system menu
    // belongs to the window in the same way.
    plat::Window w = make("frame", frame, {0, 0, 200, 100});
    plat::setMenu(w, bar);
    plat::Menu sys = plat::systemMenu(w, false);
    ASSERT_TRUE(plat::isMenu(sys));
    plat::destroyWindow(w);
    EXPECT_FALSE(plat::isMenu(bar));
    EXPECT_FALSE(plat::isMenu(sys));
}

TEST_F(Menus, GreyCommandsOfTheBarAreDisabledForAccelerators) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    EXPECT_FALSE(plat::menuBarCommandEnabled(w, 201)); // Copy, grey
    EXPECT_TRUE(plat::menuBarCommandEnabled(w, 302));  // two popups down
    EXPECT_TRUE(plat::menuBarCommandEnabled(w, 999));  // no such item
    // translateAccelerator asks this query whether a command is enabled. It outlives the window,
    // so it is taken out again once the queue is empty; otherwise it would stay in force for later
    // tests.
    plat::setMenuCommandQuery(&plat::menuBarCommandEnabled);
    static const plat::AccelEntry entries[] = {
        {plat::AccelFlag::VirtKey | plat::AccelFlag::Control, 'C', 201},
        {plat::AccelFlag::VirtKey | plat::AccelFlag::Control, 'O', 101}};
    static const plat::AccelTableResource table{1, entries};
    backend.injectKey(nullptr, plat::Key::Control, true);
    keys({'C', 'O'});
    backend.injectKey(nullptr, plat::Key::Control, false);
    plat::Message m;
    // Written out instead of using pump, because translateAccelerator must see a message before it
    // is translated and dispatched. Ctrl+C maps to the grey Copy and Ctrl+O to Open, so 101 is the
    // only command to arrive.
    while (plat::peekMessage(m)) {
        if (!plat::translateAccelerator(w, &table, m)) {
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    plat::setMenuCommandQuery(nullptr);
    EXPECT_EQ(received(plat::Msg::Command, w), std::vector<int>{101});
}

// ---- Keyboard ----

struct KeyCase {
    // One keyboard script and the commands the frame must receive from it, in order; an empty list
    // means that nothing may be chosen.
    const char* name;
    std::vector<std::uint32_t> script; // Alt+x as 0x10000 | x, Alt alone as 0x12
    std::vector<int> commands;
};

TEST_F(Menus, TheMenuBarWorksWithTheKeyboardAlone) {
    // The marker lies above the 16 bits of a key code, so Alt+F and a plain F stay distinct. Alt
    // alone, 0x12, does not contain it and gets its own branch below.
    const std::uint32_t alt = 0x10000;
    // In the second script F10 lights File, Right moves to Edit and Enter opens it with Copy lit.
    // Down reaches Options, Right opens that with Sound lit, Down moves to Speed and Enter sends
    // 302. A script that chooses nothing must close what it opened, usually with one Escape for
    // the popup and one for the bar.
    const KeyCase cases[] = {
        {"Alt, Down opens File, Down past the separator, Enter",
         {plat::Key::Menu, plat::Key::Down, plat::Key::Down, plat::Key::Return},
         {102}},
        {"F10, Right to Edit, Enter, Down to Options, Right, Down, Enter",
         {plat::Key::F10, plat::Key::Right, plat::Key::Return, plat::Key::Down, plat::Key::Right,
          plat::Key::Down, plat::Key::Return},
         {302}},
        {"Alt+H opens Help, A chooses About", {alt | 'H', 'A'}, {401}},
        {"Alt, Left wraps to Help, Enter, Enter",
         {plat::Key::Menu, plat::Key::Left, plat::Key::Return, plat::Key::Return},
         {401}},
        {"a grey item cannot be chosen",
         {alt | 'E', plat::Key::Return, plat::Key::Escape, plat::Key::Escape},
         {}},
        {"Escape closes the popup, then the bar",
         {alt | 'F', plat::Key::Escape, plat::Key::Escape},
         {}},
        {"Escape from a popup leaves the bar for the arrows",
         {alt | 'F', plat::Key::Escape, plat::Key::Right, plat::Key::Right, plat::Key::Down,
          plat::Key::Return},
         {401}},
        {"Alt again ends the tracking", {plat::Key::Menu, plat::Key::Menu}, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar and frame for each script keep selections and journal entries from carrying
        // over to the next.
        plat::Menu bar = makeBar();
        plat::Window w = makeFrame(bar);
        for (std::uint32_t k : c.script) {
            if (k & alt)
                altWith(k & 0xFFFF);
            else if (k == plat::Key::Menu)
                altTap();
            else
                keys({k});
        }
        pump();
        EXPECT_EQ(received(plat::Msg::Command, w), c.commands);
        EXPECT_FALSE(plat::menuTracking());
        // Every tracking ends with the closing notice.
        ASSERT_FALSE(journal().empty());
        // The notice is a MenuSelect with flags 0xFFFF in the high word and no menu in l. It has
        // to come whether a command was chosen or the menu was cancelled.
        bool closed = false;
        for (const Entry& e : journal())
            closed =
                closed || (e.message == plat::Msg::MenuSelect && (e.w >> 16) == 0xFFFF && e.l == 0);
        EXPECT_TRUE(closed);
        plat::destroyWindow(w);
        // destroyWindow has just taken the bar along, so the recorded handle is stale.
        made.clear();
    }
}

TEST_F(Menus, HighlightingTellsTheOwnerWhatIsSelected) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    altTap();
    keys({plat::Key::Down, plat::Key::Down, plat::Key::Escape, plat::Key::Escape});
    pump();
    std::vector<std::pair<unsigned, unsigned>> selects;
    for (const Entry& e : journal()) {
        if (e.message == plat::Msg::MenuSelect)
            selects.emplace_back(static_cast<unsigned>(e.w & 0xFFFF),
                                 static_cast<unsigned>(e.w >> 16));
    }
    const unsigned popup = plat::MenuFlagBits::Popup | plat::MenuFlagBits::Hilite;
    const unsigned item = plat::MenuFlagBits::Hilite;
    // Alt lights File, the first Down opens it with Open lit, and the second skips the separator
    // to Exit. The first Escape, back to the bar, sends no further notice; the second sends the
    // closing one.
    std::vector<std::pair<unsigned, unsigned>> want = {
        {0, popup}, {101, item}, {102, item}, {0, plat::MenuFlagBits::Closed}};
    EXPECT_EQ(selects, want);
    // Entering the bar counts as one InitMenu however many keys follow, and File is the one popup
    // opened.
    EXPECT_EQ(received(plat::Msg::InitMenu, w).size(), 1u);
    EXPECT_EQ(received(plat::Msg::InitMenuPopup, w).size(), 1u);
}

TEST_F(Menus, WhileTrackingTheOwnerHearsEnterIdleAndTimersRun) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    // Static, so the timer callback can reach it without a capture. It is set to 0 separately
    // because a static keeps its value if the test runs again in the same process.
    static int fired = 0;
    fired = 0;
    plat::TimerId t = plat::setTimer(50, [](plat::TimerId, plat::Ticks) { ++fired; });
    altTap();
    // The Escape comes 500 ticks later, which leaves room for about ten runs of a timer with a
    // period of 50. The check asks for five, so exact timing does not matter.
    plat::Ticks later = backend.now() + 500;
    backend.injectKeyAt(later, nullptr, plat::Key::Escape, true);
    backend.injectKeyAt(later, nullptr, plat::Key::Escape, false);
    pump();
    plat::killTimer(t);
    EXPECT_GE(fired, 5);
    std::vector<int> idle = received(plat::Msg::EnterIdle, w);
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(idle.front(), 2); // a menu went idle
    EXPECT_FALSE(plat::menuTracking());
}

TEST_F(Menus, AQuitWhileTrackingEndsTheTrackingAndReachesTheOuterLoop) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    // Posts the quit from inside the tracking loop, which has to end its tracking and still leave
    // the quit for the loop outside.
    override_() = [](plat::Window, std::uint32_t msg, plat::WParam, plat::LParam, plat::LResult&) {
        if (msg == plat::Msg::EnterIdle)
            plat::postQuitMessage(3);
        return false;
    };
    altTap();
    plat::Message m;
    bool quit = false;
    // quit is tested before peekMessage, so m still holds the Quit message after the loop and its
    // exit code 3 can be read from wParam.
    while (!quit && plat::peekMessage(m)) {
        quit = m.message == plat::Msg::Quit;
        plat::translateMessage(m);
        plat::dispatchMessage(m);
    }
    override_() = nullptr;
    EXPECT_FALSE(plat::menuTracking());
    // A single EnterIdle shows that tracking stopped at the first quit and did not go idle again.
    EXPECT_EQ(received(plat::Msg::EnterIdle, w).size(), 1u);
    ASSERT_TRUE(quit);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Menus, AltWithSpaceOpensTheSystemMenuWhoseChoicesAreSystemCommands) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    altWith(plat::Key::Space);
    keys({'N'}); // Mi&nimize
    pump();
    EXPECT_TRUE(plat::isIconic(w));
    // Other system commands may be in the journal too, so the test looks for Minimize and does not
    // compare the whole list.
    std::vector<int> sys = received(plat::Msg::SysCommand, w);
    EXPECT_NE(std::find(sys.begin(), sys.end(), static_cast<int>(plat::SysCmd::Minimize)),
              sys.end());
    EXPECT_TRUE(received(plat::Msg::Command, w).empty());
    // Restore is offered now; Minimize is grey.
    plat::Menu system = plat::systemMenu(w, false);
    // Makes the minimized window active again so that the next Alt+Space goes to it.
    plat::setActiveWindow(w);
    altWith(plat::Key::Space);
    // Minimize is grey now, so N chooses nothing and the menu stays open until Escape.
    keys({'N', plat::Key::Escape});
    pump();
    EXPECT_TRUE(plat::isIconic(w));
    // Position 3 is Minimize and position 0 is Restore.
    EXPECT_EQ(read(system, 3).state & plat::MenuState::Grayed, plat::MenuState::Grayed);
    EXPECT_EQ(read(system, 0).state & plat::MenuState::Grayed, 0u);
    // Passing true resets the system menu: the call returns null and the handle obtained earlier
    // becomes invalid.
    EXPECT_EQ(plat::systemMenu(w, true), nullptr);
    EXPECT_FALSE(plat::isMenu(system));
}

// ---- Mouse ----

TEST_F(Menus, TheMouseOpensABarItemAndChoosesFromItsPopup) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    plat::Rect wr = plat::windowRect(w);
    plat::Point client = plat::clientToScreen(w, {0, 0});
    // 12 pixels in from the window's left edge and half a bar height above the client area, which
    // is inside File.
    plat::Point file{wr.left + 12, client.y - plat::Metric::MenuBar / 2};
    backend.injectScreenButton(plat::MouseButton::Left, true, file);
    backend.injectScreenButton(plat::MouseButton::Left, false, file);
    // The popup lies under the bar item: its first item (Open) a few pixels below.
    plat::Point open{file.x + 20, client.y + 8};
    // The first click opened File, and releasing the button did not close it. A second click on
    // Open then makes the choice.
    backend.injectScreenMove(open);
    backend.injectScreenButton(plat::MouseButton::Left, true, open);
    backend.injectScreenButton(plat::MouseButton::Left, false, open);
    pump();
    EXPECT_EQ(received(plat::Msg::Command, w), std::vector<int>{101});

    // A press outside every menu closes them without a command.
    journal().clear();
    backend.injectScreenButton(plat::MouseButton::Left, true, file);
    backend.injectScreenButton(plat::MouseButton::Left, false, file);
    // This point is clear of the frame and its popup but still on the 640 by 480 screen.
    backend.injectScreenButton(plat::MouseButton::Left, true, {600, 400});
    backend.injectScreenButton(plat::MouseButton::Left, false, {600, 400});
    pump();
    EXPECT_TRUE(received(plat::Msg::Command, w).empty());
    EXPECT_FALSE(plat::menuTracking());
}

TEST_F(Menus, APopupAtAPointAnswersTheCommandAndSendsNothing) {
    plat::Window w = make("owner", plat::Style::Visible | frame, {40, 30, 300, 200});
    pump();
    plat::Menu m = plat::createPopupMenu();
    made.push_back(m);
    plat::appendMenuItem(m, textItem("&One", 11));
    plat::appendMenuItem(m, textItem("&Two", 12));
    // Queued first, because trackPopupMenu returns only when the menu has closed. The popup opens
    // with nothing lit, so the first Down lights One, the second lights Two, and Return chooses
    // 12.
    keys({plat::Key::Down, plat::Key::Down, plat::Key::Return});
    journal().clear();
    int chosen = plat::trackPopupMenu(
        m, plat::TrackFlag::ReturnCmd | plat::TrackFlag::NoNotify | plat::TrackFlag::RightAlign,
        {200, 100}, w);
    EXPECT_EQ(chosen, 12);
    // A Command that had been posted, not sent, would show up only after this pump.
    pump();
    EXPECT_TRUE(received(plat::Msg::Command, w).empty());
    EXPECT_TRUE(received(plat::Msg::MenuSelect, w).empty()); // NoNotify
    keys({plat::Key::Escape});
    // A cancelled menu answers 0, so an item with id 0 could not be told from a cancel.
    EXPECT_EQ(plat::trackPopupMenu(m, plat::TrackFlag::ReturnCmd, {200, 100}, w), 0);
}

TEST_F(Menus, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
    plat::Window w = make("owner", plat::Style::Visible | frame, {40, 30, 300, 200});
    pump();
    plat::Menu m = plat::createPopupMenu();
    made.push_back(m);
    plat::MenuItemInfo od;
    od.mask = plat::MenuMask::All;
    od.type = plat::MenuType::OwnerDraw;
    od.id = 77;
    od.data = 1234;
    plat::appendMenuItem(m, od);
    std::vector<plat::DrawItemInfo> draws;
    int measured = 0;
    // Plays the owner's part: it answers MeasureItem with a size and records DrawItem. It returns
    // true for those two, with result filled in, and false for other messages.
    override_() = [&](plat::Window, std::uint32_t msg, plat::WParam, plat::LParam l,
                      plat::LResult& result) {
        if (msg == plat::Msg::MeasureItem) {
            auto* mi = reinterpret_cast<plat::MeasureItemInfo*>(l);
            EXPECT_EQ(mi->controlType, plat::OwnerDraw::Menu);
            EXPECT_EQ(mi->itemId, 77u);
            EXPECT_EQ(mi->data, 1234u);
            mi->width = 150;
            mi->height = 40;
            ++measured;
            result = 1;
            return true;
        }
        if (msg == plat::Msg::DrawItem) {
            // Copied by value, so the checks after tracking do not depend on memory that belongs
            // to the sender.
            draws.push_back(*reinterpret_cast<plat::DrawItemInfo*>(l));
            result = 1;
            return true;
        }
        return false;
    };
    keys({plat::Key::Down, plat::Key::Escape});
    plat::trackPopupMenu(m, plat::TrackFlag::ReturnCmd, {100, 100}, w);
    // The callback refers to this test's local variables, so it must be gone before they are.
    override_() = nullptr;
    EXPECT_GE(measured, 1);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().controlType, plat::OwnerDraw::Menu);
    EXPECT_EQ(draws.back().itemId, 77u);
    EXPECT_EQ(draws.back().rect.bottom - draws.back().rect.top, 40);
    // The height must be exactly the 40 asked for, whereas the width may exceed 150.
    EXPECT_GE(draws.back().rect.right - draws.back().rect.left, 150);
    // The item is drawn more than once, and one drawing with the Selected state is enough.
    bool selected = false;
    for (const plat::DrawItemInfo& d : draws)
        selected = selected || (d.state & plat::ItemState::Selected);
    EXPECT_TRUE(selected);
}

TEST_F(Menus, AnOpenPopupIsDrawnUnderItsBarItemWithTheChosenItemLit) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    plat::Rect wr = plat::windowRect(w);
    plat::Point client = plat::clientToScreen(w, {0, 0});
    std::uint32_t lit = 0, barItem = 0, below = 0;
    int idles = 0;
    // Runs inside the tracking loop, since the popup is on screen only then. idles goes up only
    // for EnterIdle, so the picture is taken at the first one and later ones pass straight
    // through.
    override_() = [&](plat::Window, std::uint32_t msg, plat::WParam, plat::LParam, plat::LResult&) {
        if (msg != plat::Msg::EnterIdle || idles++)
            return false;
        const plat::Framebuffer& fb = plat::composeDesktop();
        plat::writePng("menu_open.png", fb.pixels.data(), fb.width, fb.height, fb.width);
        // Edit's popup: its first item (Copy) is lit, under Edit's bar item, which is lit too.
        barItem = fb.at(wr.left + 60, client.y - 4);
        // All three points share one column that crosses Edit. The offsets -4, 10 and 30 from the
        // client top fall on the bar, on Copy and on Options, which is not lit.
        lit = fb.at(wr.left + 60, client.y + 10);
        below = fb.at(wr.left + 60, client.y + 30);
        // Two presses, one for the popup and one for the bar, let the tracking end and pump
        // return.
        backend.injectKey(nullptr, plat::Key::Escape, true);
        backend.injectKey(nullptr, plat::Key::Escape, true);
        return false;
    };
    altWith('E');
    pump();
    override_() = nullptr;
    auto screenColor = [](int index) {
        plat::ColorRef c = plat::sysColorBgr(index);
        return (plat::redOf(c) << 16) | (plat::greenOf(c) << 8) | plat::blueOf(c);
    };
    EXPECT_EQ(barItem, screenColor(plat::SysColorIndex::Highlight));
    // Copy is grey and still gets the highlight: a grey item can be lit but not chosen.
    EXPECT_EQ(lit, screenColor(plat::SysColorIndex::Highlight));
    EXPECT_EQ(below, screenColor(plat::SysColorIndex::Menu));
    // Closed again: the client area shows through where the popup was.
    EXPECT_EQ(plat::composeDesktop().at(wr.left + 60, client.y + 10),
              plat::sysColorXrgb(plat::SysColor::Window));
}

TEST_F(Menus, APressOnTheSystemBoxOpensTheSystemMenu) {
    plat::Menu bar = makeBar();
    plat::Window w = makeFrame(bar);
    plat::Rect wr = plat::windowRect(w);
    const int b = plat::Metric::ThickFrame;
    // A point just inside the frame border, halfway down the caption, where the system box is.
    plat::Point box{wr.left + b + 6, wr.top + b + plat::Metric::Caption / 2};
    backend.injectScreenButton(plat::MouseButton::Left, true, box);
    backend.injectScreenButton(plat::MouseButton::Left, false, box);
    // The menu stays open after the button is released, so the access key can choose Close, which
    // destroys the window.
    keys({'C'}); // &Close
    pump();
    EXPECT_FALSE(plat::isWindow(w));
    EXPECT_FALSE(plat::menuTracking());
    made.clear(); // the bar went with the window
}
