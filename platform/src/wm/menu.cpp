// Menu objects and their items, menus from resources, a window's menu bar and system menu.
#include <algorithm>
#include <cctype>
#include <memory>

#include "handle_table.h"
#include "plat/error.h"
#include "plat/input.h"
#include "wm/menu_internal.h"
#include "wm/nonclient.h"

namespace plat {

using namespace wm;

namespace wm {

namespace {

using detail::HandleTable;

// Keeps menus as records in a handle table and ties them to windows as menu bars and system menus.
// A menu is resolved from its handle through menuRec on use, and submenus are linked by handle, so
// a record can go while handles to it remain. Items are written through copyFields under a mask,
// and a change to a menu that hangs in a window's bar repaints that window. Links that would form
// a cycle are refused on insert and set, because holds, destroyMenu and commandState recurse
// through them.
HandleTable<MenuRec>& menus() {
    static HandleTable<MenuRec> t{"a menu"};
    return t;
}

Menu addMenu(bool popup) {
    auto rec = std::make_unique<MenuRec>();
    // Taken before the move: rec is empty afterwards, while the record itself stays at its
    // address.
    MenuRec* m = rec.get();
    auto h = reinterpret_cast<Menu>(menus().add(std::move(rec)));
    m->handle = h;
    m->popup = popup;
    return h;
}

// Removes this one record; the popups it links to are left for destroyMenu to handle.
void dropMenu(Menu h) {
    menus().remove(reinterpret_cast<std::uintptr_t>(h));
}

// Whether sub is menu itself or holds it somewhere below.
bool holds(Menu sub, Menu menu) {
    // A menu counts as holding itself, so hanging a menu into itself is refused by the same test
    // as a longer cycle.
    if (sub == menu)
        return true;
    // An item may still name a submenu that was destroyed; the search ends there.
    MenuRec* m = menuRec(sub);
    if (!m)
        return false;
    for (const MenuItemRec& it : m->items) {
        if (it.info.subMenu && holds(it.info.subMenu, menu))
            return true;
    }
    return false;
}

// Fields outside the mask keep the value they had in to. With State and Id in the mask, for
// example, the text and the submenu stay as they are. The mask field itself is not copied.
void copyFields(MenuItemInfo& to, const MenuItemInfo& from, std::uint32_t mask) {
    if (mask & MenuMask::State)
        to.state = from.state;
    if (mask & MenuMask::Id)
        to.id = from.id;
    if (mask & MenuMask::SubMenu)
        to.subMenu = from.subMenu;
    if (mask & MenuMask::CheckMarks) {
        to.checkedMark = from.checkedMark;
        to.uncheckedMark = from.uncheckedMark;
    }
    if (mask & MenuMask::Type) {
        // Type and text travel together, so an item turned into a separator, bitmap or owner-drawn
        // item does not keep an old label. Without the Type bit a new text is ignored.
        to.type = from.type;
        to.text = (from.type & (MenuType::Separator | MenuType::Bitmap | MenuType::OwnerDraw))
                      ? std::string()
                      : from.text;
    }
    if (mask & MenuMask::Data)
        to.data = from.data;
}

// The window whose menu bar this is, or null.
WindowRec* barOwner(Menu menu) {
    // menu must not be null: a window without a bar has a null menuBar and would match.
    for (WindowRec* r : topLevels()) {
        if (r->menuBar == menu)
            return r;
    }
    return nullptr;
}

// The bar of a window, or a menu inside it, changed: the bar is shown again.
void menuChanged(Menu menu) {
    // Looking at top-level windows is enough, since setMenu refuses a window with a parent.
    for (WindowRec* r : topLevels()) {
        if (r->menuBar && holds(r->menuBar, menu))
            paintNonClient(r);
    }
}

void fillFromResource(Menu menu, std::span<const MenuItemResource> items) {
    for (const MenuItemResource& res : items) {
        MenuItemInfo info;
        // With the full mask the fields not set below reach the item with their defaults instead
        // of being skipped.
        info.mask = MenuMask::All;
        info.id = res.id;
        info.text = res.text ? res.text : "";
        if (res.flags & MenuFlag::Separator) {
            info.type = MenuType::Separator;
            info.text.clear();
        }
        if (res.flags & MenuFlag::Grayed)
            info.state |= MenuState::Grayed;
        if (res.flags & MenuFlag::Disabled)
            info.state |= MenuState::Disabled;
        if (res.flags & MenuFlag::Checked)
            info.state |= MenuState::Checked;
        // The popup is filled before it is hung into menu; nested popups recurse the same way.
        if (!res.popup.empty()) {
            info.subMenu = createPopupMenu();
            fillFromResource(info.subMenu, res.popup);
        }
        appendMenuItem(menu, info);
    }
}

Menu defaultSystemMenu() {
    struct Entry {
        const char* text;
        WParam command;
    };
    // An entry with a null text stands for a separator.
    static const Entry entries[] = {
        {"&Restore", SysCmd::Restore},     {"&Move", SysCmd::Move},         {"&Size", SysCmd::Size},
        {"Mi&nimize", SysCmd::Minimize},   {"Ma&ximize", SysCmd::Maximize}, {nullptr, 0},
        {"&Close\tAlt+F4", SysCmd::Close},
    };
    Menu m = createPopupMenu();
    // The mark makes tracking refresh the items from the window's state before opening and deliver
    // the choice as SysCommand instead of Command.
    menuRec(m)->system = true;
    for (const Entry& e : entries) {
        MenuItemInfo info;
        info.mask = MenuMask::All;
        if (e.text) {
            info.text = e.text;
            info.id = static_cast<std::uint16_t>(e.command);
        } else {
            info.type = MenuType::Separator;
        }
        appendMenuItem(m, info);
    }
    return m;
}

} // namespace

// The quiet lookup: null for an unknown handle and no error set here, for callers to whom a
// vanished menu is normal.
MenuRec* menuRec(Menu h) {
    return menus().find(reinterpret_cast<std::uintptr_t>(h));
}

// The lookup for calls where a bad handle is the caller's mistake: it records InvalidHandle as
// well as giving null.
MenuRec* menuRecOrFail(Menu h) {
    MenuRec* m = menuRec(h);
    if (!m)
        setLastError(Error::InvalidHandle);
    return m;
}

void menusOfWindowGone(WindowRec* r) {
    if (r->systemMenu) {
        destroyMenu(r->systemMenu);
        r->systemMenu = nullptr;
    }
    if (r->menuBar) {
        // The window lets go of the bar before it is destroyed. Otherwise destroyMenu would find
        // the window as the bar's owner and recompute the frame of a window that is going.
        Menu bar = r->menuBar;
        r->menuBar = nullptr;
        r->hasMenu = false;
        destroyMenu(bar);
    }
}

// Without a tab find gives npos and substr returns the whole text. "&Close\tAlt+F4" gives
// "&Close", marker included.
std::string menuLabel(const std::string& text) {
    return text.substr(0, text.find('\t'));
}

// "&Close\tAlt+F4" gives "Alt+F4"; a text without a tab gives an empty string.
std::string menuShortcut(const std::string& text) {
    std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char menuMnemonic(const std::string& text) {
    std::string label = menuLabel(text);
    // Comparing i + 1 with the size keeps the look-ahead in range and copes with an empty label,
    // where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        // A doubled marker is a literal ampersand, so both characters are passed over: "Save &&
        // &Exit" gives 'E'.
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

// Grayed and disabled items count as selectable: they can carry the highlight, and choosing
// decides separately whether they act.
bool itemSelectable(const MenuItemRec& item) {
    return !(item.info.type & MenuType::Separator);
}

} // namespace wm

Menu createMenu() {
    return addMenu(false);
}

Menu createPopupMenu() {
    return addMenu(true);
}

// Destroys the menu together with its popups, at any depth.
bool destroyMenu(Menu menu) {
    MenuRec* m = menuRecOrFail(menu);
    if (!m)
        return false;
    // A window showing this menu as its bar loses it first, so its frame is worked out again
    // without a bar.
    if (WindowRec* owner = barOwner(menu)) {
        owner->menuBar = nullptr;
        owner->hasMenu = false;
        frameChanged(owner);
    }
    // The submenu handles are copied out because removing the record ends its item list.
    std::vector<Menu> subs;
    for (const MenuItemRec& it : m->items) {
        if (it.info.subMenu)
            subs.push_back(it.info.subMenu);
    }
    dropMenu(menu);
    for (Menu s : subs)
        destroyMenu(s);
    return true;
}

bool isMenu(Menu menu) {
    return menuRec(menu) != nullptr;
}

bool isPopupMenu(Menu menu) {
    MenuRec* m = menuRec(menu);
    return m && m->popup;
}

// An empty menu gives 0, a bad handle -1.
int menuItemCount(Menu menu) {
    MenuRec* m = menuRecOrFail(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// info.mask is read as the request: it selects which fields are filled in, and the others stay as
// the caller left them.
bool menuItemInfo(Menu menu, int position, MenuItemInfo& info) {
    MenuRec* m = menuRecOrFail(menu);
    if (!m)
        return false;
    if (position < 0 || position >= static_cast<int>(m->items.size())) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    copyFields(info, m->items[static_cast<std::size_t>(position)].info, info.mask);
    return true;
}

bool setMenuItemInfo(Menu menu, int position, const MenuItemInfo& info) {
    MenuRec* m = menuRecOrFail(menu);
    if (!m)
        return false;
    // Everything is checked before anything changes, so a refused call leaves the item intact. A
    // new submenu must exist and must not be or contain this menu. A null submenu passes and
    // detaches the old one, which is not destroyed.
    if (position < 0 || position >= static_cast<int>(m->items.size()) ||
        ((info.mask & MenuMask::SubMenu) && info.subMenu &&
         (!menuRec(info.subMenu) || holds(info.subMenu, menu)))) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    copyFields(m->items[static_cast<std::size_t>(position)].info, info, info.mask);
    menuChanged(menu);
    return true;
}

bool insertMenuItem(Menu menu, int position, const MenuItemInfo& info) {
    MenuRec* m = menuRecOrFail(menu);
    if (!m)
        return false;
    if ((info.mask & MenuMask::SubMenu) && info.subMenu &&
        (!menuRec(info.subMenu) || holds(info.subMenu, menu))) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    // A fresh item, so fields outside the mask have their defaults.
    MenuItemRec item;
    copyFields(item.info, info, info.mask);
    auto count = static_cast<int>(m->items.size());
    // With three items, positions -1 and 5 both become 3 and append, while 1 inserts before the
    // second item.
    if (position < 0 || position > count)
        position = count;
    m->items.insert(m->items.begin() + position, item);
    menuChanged(menu);
    return true;
}

bool appendMenuItem(Menu menu, const MenuItemInfo& info) {
    return insertMenuItem(menu, -1, info);
}

// Takes the item out without destroying its submenu, whose handle stays valid for reuse.
bool removeMenu(Menu menu, int position) {
    MenuRec* m = menuRecOrFail(menu);
    if (!m)
        return false;
    if (position < 0 || position >= static_cast<int>(m->items.size())) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    m->items.erase(m->items.begin() + position);
    menuChanged(menu);
    return true;
}

Menu loadMenu(Module module, std::uint16_t id) {
    const MenuResource* res = findMenu(module, id);
    if (!res)
        return nullptr;
    // Made as a bar, not a popup, so the result can go straight to setMenu.
    Menu menu = createMenu();
    fillFromResource(menu, res->items);
    return menu;
}

bool setMenu(Window window, Menu menu) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    MenuRec* m = menu ? menuRecOrFail(menu) : nullptr;
    // Bars belong to windows without a parent, and a popup cannot serve as one. A null menu is
    // accepted and takes the bar away.
    if (r->parent || (menu && (!m || m->popup))) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    if (menu) {
        // A bar belongs to one window at a time; setting the same bar again on its own window is
        // allowed.
        if (WindowRec* other = barOwner(menu); other && other != r) {
            setLastError(Error::InvalidParameter);
            return false;
        }
    }
    bool had = r->hasMenu;
    // The previous bar is not destroyed, so its handle passes back to the caller.
    r->menuBar = menu;
    r->hasMenu = menu != nullptr;
    // Gaining or losing a bar changes the frame's measurements. Swapping one bar for another does
    // not, so painting is enough.
    if (had != r->hasMenu)
        frameChanged(r);
    else
        paintNonClient(r);
    return true;
}

Menu windowMenu(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->menuBar : nullptr;
}

bool drawMenuBar(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    paintNonClient(r);
    return true;
}

Menu systemMenu(Window window, bool revert) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return nullptr;
    if (revert) {
        // Dropping the window's copy undoes changes made to it: the next call without revert
        // builds a default menu.
        if (r->systemMenu)
            destroyMenu(r->systemMenu);
        r->systemMenu = nullptr;
        return nullptr;
    }
    // A handle whose menu was destroyed elsewhere counts as having none.
    if (!r->systemMenu || !menuRec(r->systemMenu))
        r->systemMenu = defaultSystemMenu();
    return r->systemMenu;
}

namespace {

// The state of the item with that command in menu or its popups; false when none has it.
bool commandState(Menu menu, std::uint16_t command, std::uint32_t& state) {
    MenuRec* m = menuRec(menu);
    if (!m)
        return false;
    for (const MenuItemRec& it : m->items) {
        // An item that opens a popup is searched but not matched by its own id. The first match in
        // depth-first order wins.
        if (it.info.subMenu) {
            if (commandState(it.info.subMenu, command, state))
                return true;
        } else if (!(it.info.type & MenuType::Separator) && it.info.id == command) {
            state = it.info.state;
            return true;
        }
    }
    return false;
}

} // namespace

bool menuBarCommandEnabled(Window window, std::uint16_t command) {
    WindowRec* r = find(window);
    // An unknown window, a missing bar and a command absent from the bar all count as enabled:
    // only an item that says otherwise blocks a command.
    if (!r || !r->menuBar)
        return true;
    std::uint32_t state = 0;
    if (!commandState(r->menuBar, command, state))
        return true;
    return !(state & (MenuState::Grayed | MenuState::Disabled));
}

} // namespace plat
