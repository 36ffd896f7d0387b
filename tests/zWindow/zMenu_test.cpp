// Menus and their items: positions, states, labels, kinds, resources, popping up and owner
// drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/menu.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zError.h"
#include "zFrame.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zModule.h"

namespace {

plat::Menu menuOf(const zMenu* m) {
    return reinterpret_cast<plat::Menu>(m->getPeer());
}

plat::Window nativeOf(const zWindow* w) {
    return reinterpret_cast<plat::Window>(w->getPeer());
}

// Reads the native side, so that tests can compare it with the wrapper. A missing item fails the
// test but still returns, with the fields as they were initialised.
plat::MenuItemInfo nativeItem(const zMenu* m, int position) {
    plat::MenuItemInfo i;
    i.mask = plat::MenuMask::All;
    EXPECT_TRUE(plat::menuItemInfo(menuOf(m), position, i));
    return i;
}

// The plain text item used throughout. It is made with new because the menu it is added to takes
// it over.
zMenuItem* item(unsigned short id, const char* label = "x") {
    return new zMenuItem(id, zString(label), false, false);
}

// An item that draws itself and counts what it was asked.
struct Drawn : zMenuItem {
    explicit Drawn(unsigned short id) : zMenuItem(id, zString(), false, true) {}
    // Draws nothing and only notes its arguments. The graphics pointer is kept to be compared with
    // null, not to be used after the call.
    void onDraw(zGraphics* g, const zRect& area, bool entire, bool checked, int state) override {
        draws.push_back(area);
        drewEntire = entire;
        drewChecked = checked;
        lastState = state;
        drewWith = g;
    }
    zSize onMeasure() override { return zSize(120, 30); }
    std::vector<zRect> draws;
    bool drewEntire = false;
    bool drewChecked = false;
    int lastState = -1;
    zGraphics* drewWith = nullptr;
};

struct Frame : zFrame {
    Frame() : zFrame(nullptr, zRect(50, 40, 350, 240), 0x31, zString("Frame")) {}
    // Packs id and code into one number so that a single comparison checks both: id 11 with code 0
    // is noted as 110.
    bool onCommand(int id, int code) override {
        commands.push_back(id * 10 + code);
        return true;
    }
    std::vector<int> commands;
};

// Members are built before SetUp and destroyed after TearDown, so app and backend both outlive
// every window of a test. TearDown clears the windows and the queue while the backend is still
// installed, and takes the backend out last.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{800, 600, plat::Rect{0, 0, 800, 560}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Only queues the press and the release. A test calls it before it enters a menu or
    // application loop, which then reads the keys.
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }

    plat::HeadlessBackend backend;
    zApp app{zString("Test")};
};

} // namespace

// Negative positions count from the end, as count + 1 + position. With three items -1 gives 3, the
// end, and -2 gives 2, before the last item; -5 gives -1 and is refused, as is 4.
TEST_F(Menus, InsertPositionsCountFromEitherEnd) {
    struct Case {
        int position;
        std::vector<int> ids; // after inserting 9 into {1, 2, 3}
    } cases[] = {
        {-1, {1, 2, 3, 9}}, {3, {1, 2, 3, 9}}, {0, {9, 1, 2, 3}},
        {-2, {1, 2, 9, 3}}, {4, {1, 2, 3}},    {-5, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        zMenu m(true, false);
        for (unsigned short id : {1, 2, 3})
            m.append(item(id));
        // Refused items are deleted (the leak checker watches).
        m.insert(item(9), c.position);
        std::vector<int> ids;
        for (int i = 0; i < m.getCount(); ++i) {
            ids.push_back(m.getItem(i)->getId());
            EXPECT_EQ(m.getItem(i)->getPosition(), i);
            EXPECT_EQ(nativeItem(&m, i).id, m.getItem(i)->getId());
            // The native item's data field holds the address of its wrapper, so a native item
            // leads back to its object. It has to stay right for the items that an insertion moves
            // along.
            EXPECT_EQ(nativeItem(&m, i).data, reinterpret_cast<std::uintptr_t>(m.getItem(i)));
        }
        EXPECT_EQ(ids, c.ids) << c.position;
        EXPECT_EQ(plat::menuItemCount(menuOf(&m)), m.getCount());
    }
}

// Builds a menu three levels deep, with item 42 at the bottom. Submenus count as items of their
// parent, so m holds three: item 1, sub and item 3.
TEST_F(Menus, ItemsAreFoundByIndexAndByIdThroughSubmenus) {
    zMenu m(false, false);
    m.append(item(1));
    auto* sub = new zMenu(true, false);
    auto* subsub = new zMenu(true, false);
    subsub->append(item(42, "deep"));
    sub->append(item(2));
    sub->append(subsub);
    m.append(sub);
    m.append(item(3));
    // Negative indices count from the end, -1 being the last. With three items -3 is the first,
    // and both 3 and -4 are out of range and give null.
    EXPECT_EQ(m.getItem(-1)->getId(), 3);
    EXPECT_EQ(m.getItem(-3)->getId(), 1);
    EXPECT_EQ(m.getItem(3), nullptr);
    EXPECT_EQ(m.getItem(-4), nullptr);
    zMenuItem* deep = m.findId(42);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(std::string(deep->getLabel().c_str()), "deep");
    EXPECT_EQ(deep->getParent(), subsub);
    EXPECT_EQ(m.findId(7), nullptr);
    // Removing an item takes it out of the native menu; the item lives on.
    zMenuItem* two = m.findId(2);
    // After removal the item has no parent and no menu deletes it any more, so the test does so
    // below. The submenu behind it moves up to position 0.
    two->remove();
    EXPECT_EQ(sub->getCount(), 1);
    EXPECT_EQ(plat::menuItemCount(menuOf(sub)), 1);
    EXPECT_EQ(two->getParent(), nullptr);
    EXPECT_EQ(sub->getItem(0), subsub);
    EXPECT_EQ(subsub->getPosition(), 0);
    delete two;
}

TEST_F(Menus, StatesReachTheNativeItems) {
    zMenu m(true, false);
    m.append(item(5));
    zMenuItem* it = m.getItem(0);
    EXPECT_EQ(it->getState(), zMenuItem::ENABLED);
    EXPECT_EQ(nativeItem(&m, 0).state & plat::MenuState::Grayed, 0u);
    // The second argument names the flags to set and the third the flags to clear. Clearing
    // ENABLED greys the native item.
    m.changeState(5, 0, zMenuItem::ENABLED);
    EXPECT_EQ(nativeItem(&m, 0).state & plat::MenuState::Grayed, plat::MenuState::Grayed);
    EXPECT_FALSE(m.checkFlag(5, zMenuItem::ENABLED));
    m.changeState(5, zMenuItem::ENABLED | zMenuItem::CHECKED, 0);
    // Compared whole and not masked, so this also shows that enabling removed the grey state.
    EXPECT_EQ(nativeItem(&m, 0).state, plat::MenuState::Checked);
    EXPECT_TRUE(m.checkFlag(5, zMenuItem::CHECKED));
    // A wrapper made over a native item reads its state.
    plat::MenuItemInfo grey;
    // The mask limits the write to the state, which leaves the text and the wrapper's address in
    // the native item alone. The change goes past the wrapper `it`, so only a newly made one has
    // to read it.
    grey.mask = plat::MenuMask::State;
    grey.state = plat::MenuState::Disabled;
    plat::setMenuItemInfo(menuOf(&m), 0, grey);
    zMenuItem fresh(&m, 0);
    EXPECT_EQ(fresh.getState(), zMenuItem::DISABLED);
}

TEST_F(Menus, LabelsOfAnyLengthSurviveConversionBothWays) {
    // With the tab and the shortcut the label is 137 characters long, so text cut to a short fixed
    // buffer on the way would show up in the comparisons.
    std::string longLabel(130, 'w');
    longLabel += "\tCtrl+W";
    zMenu m(true, false);
    m.append(item(1, longLabel.c_str()));
    auto* sub = new zMenu(true, false);
    sub->setLabel(zString("&Sub"));
    sub->append(item(2, "inner"));
    m.append(sub);
    m.append(new zMenuItem(zMenuItem::SEPARATOR));
    // Turns the popup into a bar and, further down, back again. Text, submenu, separator and
    // wrapper address have to survive each time; menuOf is asked anew for every check, so the
    // checks follow whichever native menu the wrapper holds.
    m.convertPopup(false);
    EXPECT_FALSE(m.isPopup());
    EXPECT_FALSE(plat::isPopupMenu(menuOf(&m)));
    EXPECT_EQ(nativeItem(&m, 0).text, longLabel);
    EXPECT_EQ(nativeItem(&m, 1).subMenu, menuOf(sub));
    EXPECT_EQ(nativeItem(&m, 2).type, plat::MenuType::Separator);
    EXPECT_EQ(nativeItem(&m, 1).data, reinterpret_cast<std::uintptr_t>(sub));
    m.convertPopup(true);
    EXPECT_EQ(nativeItem(&m, 0).text, longLabel);
    // The submenu's own native menu must not be destroyed along with the form its parent gave up.
    EXPECT_TRUE(plat::isMenu(menuOf(sub)));
    EXPECT_EQ(sub->findId(2)->getParent(), sub);
    // A wrapper made over the native item reads the whole label back.
    zMenuItem again(&m, 0);
    EXPECT_EQ(std::string(again.getLabel().c_str()), longLabel);
}

TEST_F(Menus, ALabelMakesAnOwnerDrawnItemPlainText) {
    zMenu m(true, false);
    auto* d = new Drawn(8);
    m.append(d);
    EXPECT_EQ(nativeItem(&m, 0).type, plat::MenuType::OwnerDraw);
    // Setting a label ends owner drawing on both sides: the wrapper stops reporting it, and the
    // native item changes type and takes the text.
    d->setLabel(zString("&Plain"));
    EXPECT_FALSE(d->isOwnerDraw());
    EXPECT_EQ(nativeItem(&m, 0).type, plat::MenuType::String);
    EXPECT_EQ(nativeItem(&m, 0).text, "&Plain");
}

// Loads a menu from the test module and checks that each native item got a wrapper, down into the
// submenu. The module is declared first and so outlives the menu made from it.
TEST_F(Menus, AResourceMenuIsWrappedItemByItem) {
    zModule module(zString(PELLAN_TEST_MODULE), true);
    zMenu m(&module, 2003);
    EXPECT_FALSE(m.isPopup());
    ASSERT_EQ(m.getCount(), 1);
    zMenuItem* game = m.getItem(0);
    EXPECT_FALSE(game->isMenuItem());
    EXPECT_EQ(std::string(game->getLabel().c_str()), "&Game");
    // The cast is valid because isMenuItem() was false above: an entry that opens a submenu is
    // itself a zMenu.
    auto* popup = static_cast<zMenu*>(game);
    ASSERT_EQ(popup->getCount(), 3);
    EXPECT_EQ(popup->getItem(0)->getId(), 4003);
    EXPECT_EQ(std::string(popup->getItem(0)->getLabel().c_str()), "&Spin\tCtrl+S");
    EXPECT_TRUE(popup->getItem(1)->isSeparator());
    EXPECT_TRUE(popup->getItem(2)->checkFlag(zMenuItem::DISABLED));
    EXPECT_EQ(nativeItem(popup, 2).data, reinterpret_cast<std::uintptr_t>(popup->getItem(2)));
    // A resource that is not there makes the constructor throw zError, so the ADD_FAILURE line is
    // reached only if no exception came.
    try {
        zMenu missing(&module, 2099);
        ADD_FAILURE() << "a missing menu was made";
    } catch (const zError&) {
    }
}

// popUp does not return until the menu closes, so the key that makes the choice has to be queued
// before each call. The keys name no window, and the frame is made active first.
TEST_F(Menus, APopupAnswersTheChosenCommandAndCanSendIt) {
    auto* f = new Frame;
    f->setVisible(true);
    plat::setActiveWindow(nativeOf(f));
    zMenu m(false, false); // a bar: popping up makes it a popup
    m.append(item(11, "&One"));
    m.append(item(12, "&Two"));
    key('T');
    // T is the mnemonic of "&Two", so the answer is that item's id, 12. The frame hears nothing of
    // it, since this call does not ask for the command to be sent.
    EXPECT_EQ(m.popUp(f, zPoint(100, 100), false, zMenu::ALIGN_CENTER, zMenu::ALIGN_RIGHT, false),
              12);
    EXPECT_TRUE(m.isPopup());
    EXPECT_TRUE(f->commands.empty());
    key('O');
    EXPECT_EQ(m.popUp(f, zPoint(100, 100), true, zMenu::ALIGN_LEFT, zMenu::ALIGN_LEFT, true), 11);
    // The same choice is both returned and delivered: id 11 with code 0.
    EXPECT_EQ(f->commands, std::vector<int>{110});
    key(plat::Key::Escape);
    // Closing the menu without a choice answers 0, and so does calling without a window. No key is
    // queued for that last call, so it must not wait for one.
    EXPECT_EQ(m.popUp(f, zPoint(100, 100), false, zMenu::ALIGN_LEFT, zMenu::ALIGN_LEFT, true), 0);
    EXPECT_EQ(m.popUp(nullptr, zPoint(100, 100), false, zMenu::ALIGN_LEFT, zMenu::ALIGN_LEFT, true),
              0);
    plat::destroyWindow(nativeOf(f));
}

// Sends the frame the messages the platform would send for an owner-drawn item. The item sits in a
// submenu of the bar and the messages carry only its id, so the frame has to search its menus to
// reach the right wrapper.
TEST_F(Menus, OwnerDrawnItemsOfTheBarAreMeasuredAndDrawnByTheirWrappers) {
    auto* f = new Frame;
    auto* bar = new zMenu(false, false);
    auto* game = new zMenu(true, false);
    game->setLabel(zString("&Game"));
    auto* d = new Drawn(21);
    game->append(d);
    bar->append(game);
    f->setMenu(bar);
    d->changeState(zMenuItem::CHECKED, 0);

    plat::MeasureItemInfo mi;
    mi.controlType = plat::OwnerDraw::Menu;
    mi.itemId = 21;
    // The answer 1 tells the platform that the record was filled in; the size comes from
    // Drawn::onMeasure.
    EXPECT_EQ(plat::sendMessage(nativeOf(f), plat::Msg::MeasureItem, 0,
                                reinterpret_cast<plat::LParam>(&mi)),
              1);
    EXPECT_EQ(mi.width, 120u);
    EXPECT_EQ(mi.height, 30u);

    plat::Dc dc = plat::getDc(nativeOf(f));
    plat::DrawItemInfo di;
    di.controlType = plat::OwnerDraw::Menu;
    di.itemId = 21;
    di.action = plat::ItemAction::DrawEntire;
    // The handler gets the check mark as an argument of its own, so only the selected flag may
    // remain in its state value below.
    di.state = plat::ItemState::Selected | plat::ItemState::Checked;
    di.dc = dc;
    di.rect = plat::Rect{3, 4, 123, 34};
    plat::sendMessage(nativeOf(f), plat::Msg::DrawItem, 0, reinterpret_cast<plat::LParam>(&di));
    plat::releaseDc(nativeOf(f), dc);
    ASSERT_EQ(d->draws.size(), 1u);
    EXPECT_EQ(d->draws[0].left, 3);
    EXPECT_EQ(d->draws[0].bottom, 34);
    EXPECT_TRUE(d->drewEntire);
    EXPECT_TRUE(d->drewChecked);
    EXPECT_EQ(d->lastState, zWindow::DRAW_SELECTED);
    EXPECT_NE(d->drewWith, nullptr);

    // An id the frame's menus do not hold is not the menus' to draw.
    mi.itemId = 99;
    // Set to zero so that a width left by the first measurement cannot be taken for an answer.
    mi.width = 0;
    plat::sendMessage(nativeOf(f), plat::Msg::MeasureItem, 0, reinterpret_cast<plat::LParam>(&mi));
    EXPECT_EQ(mi.width, 0u);
    plat::destroyWindow(nativeOf(f));
}

// The native menu of the window is put together from the frame's own menu and its help menu, so
// deleting either has to rebuild it, and deleting both has to leave the window without one.
TEST_F(Menus, AMenuLetsGoOfItsFrameWhenDeleted) {
    auto* f = new Frame;
    auto* bar = new zMenu(false, false);
    bar->append(item(1, "&A"));
    f->setMenu(bar);
    auto* help = new zMenu(true, false);
    help->setLabel(zString("&Help"));
    f->setHelpMenu(help);
    delete bar;
    EXPECT_EQ(f->getMenu(), nullptr);
    // The window's menu is the help menu alone now.
    plat::Menu only = plat::windowMenu(nativeOf(f));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(plat::menuItemCount(only), 1);
    delete help;
    EXPECT_EQ(f->getHelpMenu(), nullptr);
    EXPECT_EQ(plat::windowMenu(nativeOf(f)), nullptr);
    plat::destroyWindow(nativeOf(f));
}

// Keys typed while a menu is open belong to the menu: the main frame's accelerators wait for
// its own loop.
TEST_F(Menus, AcceleratorsAreNotTranslatedInsideTheMenuLoop) {
    zModule module(zString(PELLAN_TEST_MODULE), true);
    // Static because a local class cannot use the automatic variables of the function around it.
    // It keeps its contents if the test is repeated, hence the clear() that follows.
    static std::vector<int> commands;
    commands.clear();
    struct Main : zMainFrame {
        Main(zApp* app, zModule* module)
            : zMainFrame(app, module, zRect(20, 20, 420, 320), 0x3F, zString("Main"), 0) {}
        bool onCommand(int id, int code) override {
            commands.push_back(id * 10 + code);
            // Destroying the main frame ends the application's loop, without which app.start()
            // below would not return.
            if (id == 4003)
                destroy();
            return true;
        }
    };
    auto* main = new Main(&app, &module);
    main->setMenu(new zMenu(&module, 2003));
    app.registerAccelerators(2001);
    main->setVisible(true);
    plat::setActiveWindow(nativeOf(main));
    auto ctrlS = [&] {
        backend.injectKey(nullptr, plat::Key::Control, true);
        key('S');
        backend.injectKey(nullptr, plat::Key::Control, false);
    };
    // Alt+G opens the Game menu. None of the keys is handled yet: the whole sequence waits in the
    // queue until app.start() runs, first through the menu's loop and then through the
    // application's own.
    backend.injectKey(nullptr, plat::Key::Menu, true);
    key('G');
    backend.injectKey(nullptr, plat::Key::Menu, false);
    ctrlS(); // inside the menu: nothing
    // The first Escape closes the open popup and the second leaves the menu bar; only then is the
    // application's own loop reading keys again.
    key(plat::Key::Escape);
    key(plat::Key::Escape);
    ctrlS(); // outside: the accelerator
    EXPECT_EQ(app.start(), 0);
    // Ctrl+S was pressed twice but is heard once: id 4003 with code 1, the code that marks an
    // accelerator, packed as 4003 * 10 + 1.
    EXPECT_EQ(commands, std::vector<int>{40031});
}
