// Tracking menus: the bar and its popups, the system menu and popups shown at a point, with
// the mouse and the keyboard. One tracker runs at a time; its loop takes every message,
// acts on the mouse and keys itself and dispatches the rest (timers, painting).
#include <algorithm>
#include <cctype>
#include <functional>

#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "plat/system.h"
#include "wm/menu_internal.h"
#include "wm/modal_loop.h"
#include "wm/nonclient.h"
#include "wm/window_table.h"

namespace plat {

using namespace wm;

namespace wm {

namespace {

// Runs a menu interaction as a stack of levels in a Tracker: level 0 is the bar or the first
// popup, and the levels above it are the submenus opened from it. An entry function builds the
// Tracker, starts a Session that makes it current, puts up level 0 and runs the loop. Mouse and
// key handlers move highlights, push and pop levels, and set done with the chosen id. The choice
// is handed over after the Session has ended. Sent messages can destroy menus or the owner, so
// records are looked up again after them.
constexpr const char* popupClass = "PlatMenuPopup";

// One open menu. hilite is a position in its items, -1 for none; the popup window belongs to the
// tracker and is destroyed by closeFrom.
struct Level {
    Menu menu = nullptr;
    Window popup = nullptr; // null for the bar
    int hilite = -1;
};

// Lives on the stack of the function that tracks. The handlers get it by reference; popupProc and
// endMenu reach it through g_tracker.
struct Tracker {
    Window owner = nullptr;
    bool bar = false;   // levels[0] is the owner's menu bar
    bool notify = true; // InitMenu, InitMenuPopup and MenuSelect go to the owner
    // Whether the right button's client messages act on the menus too.
    bool rightButton = false;
    std::vector<Level> levels;
    bool done = false;
    // 0 stands for no choice, so an item with id 0 ends the tracking without a command.
    int chosen = 0;
    bool chosenSystem = false;
    bool buttonDown = false; // a mouse button is held since the tracking began or a press
};

// Points into the stack of the running tracking function and is reset when its Session ends;
// non-null means that a menu is being tracked.
Tracker* g_tracker = nullptr;

// The low word is lo and the high word hi: packWords(3, 1) gives 0x10003.
LParam packWords(unsigned lo, unsigned hi) {
    return static_cast<LParam>(((hi & 0xFFFFu) << 16) | (lo & 0xFFFFu));
}

LResult popupProc(Window w, std::uint32_t message, WParam wp, LParam lp) {
    if (message == Msg::Paint) {
        PaintInfo info = beginPaint(w);
        if (g_tracker) {
            // The window finds its own menu by looking itself up among the levels; one that is not
            // listed draws no items.
            for (Level& l : g_tracker->levels) {
                if (l.popup != w)
                    continue;
                if (MenuRec* m = menuRec(l.menu)) {
                    Dc dc = getDc(w);
                    paintPopup(m, dc, l.hilite, g_tracker->owner);
                    releaseDc(w, dc);
                }
            }
        }
        // Reached whether or not a level matched, so a begun paint is ended.
        endPaint(w, info);
        return 0;
    }
    if (message == Msg::SetCursor) {
        setCursor(loadCursor(SystemCursor::Arrow));
        // A non-zero answer marks the cursor as set, so no further handling replaces the arrow.
        return 1;
    }
    return defWindowProc(w, message, wp, lp);
}

void ensureClass() {
    // The class is registered once, when the first popup opens, and stays for later ones.
    if (classInfo(popupClass))
        return;
    WindowClass c;
    c.name = popupClass;
    c.proc = &popupProc;
    c.background = sysColorXrgb(SysColor::ButtonFace);
    registerClass(c);
}

// Tells the owner which item is highlighted. Losing the highlight (-1) is not reported.
void select(Tracker& t, std::size_t level) {
    if (!t.notify || level >= t.levels.size())
        return;
    Level& l = t.levels[level];
    MenuRec* m = menuRec(l.menu);
    if (!m || l.hilite < 0 || l.hilite >= static_cast<int>(m->items.size()))
        return;
    const MenuItemInfo& it = m->items[static_cast<std::size_t>(l.hilite)].info;
    unsigned flags =
        (it.state & (MenuFlagBits::Grayed | MenuFlagBits::Disabled | MenuFlagBits::Checked)) |
        MenuFlagBits::Hilite;
    if (it.type & MenuType::OwnerDraw)
        flags |= MenuFlagBits::OwnerDraw;
    if (it.subMenu)
        flags |= MenuFlagBits::Popup;
    if (m->system)
        flags |= MenuFlagBits::SysMenu;
    // An item with a popup is reported by its position and others by their id; the Popup flag
    // tells the owner which it got.
    unsigned item = it.subMenu ? static_cast<unsigned>(l.hilite) : it.id;
    sendMessage(t.owner, Msg::MenuSelect, static_cast<WParam>(packWords(item, flags)),
                reinterpret_cast<LParam>(l.menu));
}

void repaint(Tracker& t, std::size_t level) {
    Level& l = t.levels[level];
    // The bar has no window of its own and is drawn with the owner's non-client area;
    // trackedBarItem offers the highlight for it.
    if (!l.popup) {
        if (WindowRec* r = find(t.owner))
            paintNonClient(r);
        return;
    }
    // Popups are drawn at once, not through a Paint message, so the highlight follows the input
    // without waiting for the queue.
    MenuRec* m = menuRec(l.menu);
    Dc dc = getDc(l.popup);
    if (m && dc)
        paintPopup(m, dc, l.hilite, t.owner);
    if (dc)
        releaseDc(l.popup, dc);
    screenChanged();
}

void setHilite(Tracker& t, std::size_t level, int item) {
    Level& l = t.levels[level];
    // Mouse moves within one item end here, with neither a repaint nor another MenuSelect.
    if (l.hilite == item)
        return;
    // Stored before repainting, which reads it from the level. The owner hears of the change last,
    // when the screen already shows it.
    l.hilite = item;
    repaint(t, level);
    select(t, level);
}

// The system menu's items follow the window's state.
void updateSystemMenu(Window owner, Menu menu) {
    WindowRec* r = find(owner);
    MenuRec* m = menuRec(menu);
    if (!r || !m)
        return;
    bool minMax = r->minimized() || r->maximized();
    for (MenuItemRec& it : m->items) {
        bool enabled = true;
        // The id is masked, so bits outside SysCmd::Mask do not keep a command from being
        // recognised.
        switch (it.info.id & SysCmd::Mask) {
        case SysCmd::Restore:
            enabled = minMax;
            break;
        case SysCmd::Move:
            enabled = !r->maximized();
            break;
        case SysCmd::Size:
            // A window can be sized only in its normal state and with a sizing frame.
            enabled = !minMax && (r->style & Style::ThickFrame);
            break;
        case SysCmd::Minimize:
            enabled = !r->minimized() && (r->style & Style::MinimizeBox);
            break;
        case SysCmd::Maximize:
            enabled = !r->maximized() && (r->style & Style::MaximizeBox);
            break;
        case SysCmd::Close:
            enabled = !(r->cls->cls.style & ClassStyle::NoClose);
            break;
        default:
            // Items that are not standard commands keep the state they were given.
            continue;
        }
        if (enabled)
            it.info.state &= ~MenuState::Grayed;
        else
            it.info.state |= MenuState::Grayed;
    }
}

// Closes the given level and those above it, deepest first; level 0 closes everything.
void closeFrom(Tracker& t, std::size_t level) {
    while (t.levels.size() > level) {
        Window p = t.levels.back().popup;
        // The level goes before its window does, so messages sent while the window is destroyed no
        // longer find it in the stack.
        t.levels.pop_back();
        if (p)
            destroyWindow(p);
    }
    screenChanged();
}

// Opens menu as a popup whose top left is at screen point at, kept on the screen; answers
// whether it opened.
bool openPopup(Tracker& t, Menu menu, Point at, int position, int xFlip) {
    MenuRec* m = menuRec(menu);
    if (!m)
        return false;
    // Done before the owner hears InitMenuPopup, so the owner has the last word on these states.
    if (m->system)
        updateSystemMenu(t.owner, menu);
    if (t.notify)
        sendMessage(t.owner, Msg::InitMenuPopup, reinterpret_cast<WParam>(menu),
                    packWords(static_cast<unsigned>(std::max(position, 0)), m->system ? 1 : 0));
    // The owner's handler may have destroyed the menu or the owner itself, so the record is looked
    // up anew.
    if (!(m = menuRec(menu)) || !isWindow(t.owner))
        return false;
    // Laid out after InitMenuPopup because owners commonly fill or change the menu there.
    layoutPopup(m, t.owner);
    Rect work = screenInfo().workArea;
    // A submenu too wide for the right side flips to its parent's left. With a work area ending at
    // 800, a parent from 600 to 720 and a width of 150, x 717 would reach 867, so it becomes 603 -
    // 150 = 453. INT_MIN means there is no such side, and the popup is pushed back to the edge.
    if (at.x + m->width > work.right)
        at.x = xFlip != INT_MIN ? xFlip - m->width : work.right - m->width;
    if (at.y + m->height > work.bottom)
        at.y = work.bottom - m->height;
    // The left and top limits come last, so a popup larger than the work area still shows its
    // first items.
    at.x = std::max(at.x, work.left);
    at.y = std::max(at.y, work.top);
    ensureClass();
    CreateParams p;
    p.className = popupClass;
    p.style = Style::Popup;
    p.x = at.x;
    p.y = at.y;
    p.width = m->width;
    p.height = m->height;
    p.parent = t.owner;
    Window w = createWindow(p);
    if (!w)
        return false;
    // Pushed before the window is shown, so a Paint arriving during showWindow finds its level.
    t.levels.push_back(Level{menu, w, -1});
    // Shown without activation: the owner stays the active window while its menu is open.
    showWindow(w, Show::ShowNA);
    repaint(t, t.levels.size() - 1);
    return true;
}

Rect screenRectOf(Window w) {
    return windowRect(w);
}

// Where the bar's item lies on the screen.
Rect barItemOnScreen(const Tracker& t, int item) {
    WindowRec* r = find(t.owner);
    MenuRec* m = menuRec(t.levels[0].menu);
    // A bar or item that is gone gives an empty rectangle.
    if (!r || !m || item < 0 || item >= static_cast<int>(m->items.size()))
        return {};
    NcLayout l = ncLayout(r);
    Point o = windowOriginOnScreen(r);
    // Three offsets add up: the window on the screen, the bar in the window and the item in the
    // bar.
    return m->items[static_cast<std::size_t>(item)].rect.offset(o.x + l.menuBar.left,
                                                                o.y + l.menuBar.top);
}

// Opens the popup of the highlighted item of a level; with selectFirst its first item is
// highlighted too (keyboard use).
bool openSubmenu(Tracker& t, std::size_t level, bool selectFirst) {
    Level& l = t.levels[level];
    MenuRec* m = menuRec(l.menu);
    if (!m || l.hilite < 0)
        return false;
    const MenuItemRec& it = m->items[static_cast<std::size_t>(l.hilite)];
    // A disabled item keeps its popup shut, however it is reached.
    if (!it.info.subMenu || (it.info.state & MenuState::Disabled))
        return false;
    // A sibling's popup may still be open above this level. Removing it leaves this level's entry
    // in place, so l stays usable.
    closeFrom(t, level + 1);
    Point at;
    int flip = INT_MIN;
    int position = l.hilite;
    if (!l.popup) {
        Rect r = barItemOnScreen(t, l.hilite);
        // A bar item's popup hangs from the item's lower left corner.
        at = Point{r.left, r.bottom};
    } else {
        Rect pr = screenRectOf(l.popup);
        // The popup overlaps its parent by 3 pixels and starts 3 higher, which cancels its own top
        // border. With the parent at 100 and the item at 21 it opens at 118, and its first row
        // lies at 121, level with the item.
        at = Point{pr.right - 3, pr.top + it.rect.top - 3};
        flip = pr.left + 3;
    }
    if (!openPopup(t, it.info.subMenu, at, position, flip))
        return false;
    if (selectFirst) {
        MenuRec* sub = menuRec(t.levels.back().menu);
        for (std::size_t i = 0; sub && i < sub->items.size(); ++i) {
            // Leading separators are passed over; with nothing selectable no item is highlighted.
            if (itemSelectable(sub->items[i])) {
                setHilite(t, t.levels.size() - 1, static_cast<int>(i));
                break;
            }
        }
    }
    return true;
}

// The next selectable item after `from` in direction step (wrapping; from -1 starts at the
// first or last item); -1 for none.
int nextItem(const MenuRec* m, int from, int step) {
    auto n = static_cast<int>(m->items.size());
    int i = from;
    for (int k = 0; k < n; ++k) {
        // With five items, from 4 forward gives (4 + 1 + 5) % 5 = 0 and from 0 backward gives 4.
        // Adding n keeps the remainder from going negative.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (itemSelectable(m->items[static_cast<std::size_t>(i)]))
            return i;
    }
    // n steps have visited every item, including the starting one, and an empty menu does not
    // enter the loop.
    return -1;
}

void choose(Tracker& t, std::size_t level) {
    Level& l = t.levels[level];
    MenuRec* m = menuRec(l.menu);
    if (!m || l.hilite < 0)
        return;
    const MenuItemRec& it = m->items[static_cast<std::size_t>(l.hilite)];
    // An item with a popup is opened, not chosen, and its first item is highlighted.
    if (it.info.subMenu) {
        openSubmenu(t, level, true);
        return;
    }
    // Choosing a disabled item does nothing and leaves the menu open.
    if (!itemSelectable(it) || (it.info.state & MenuState::Disabled))
        return;
    // The id and the kind of menu are copied out, as the choice is delivered after the levels are
    // gone.
    t.chosen = it.info.id;
    t.chosenSystem = m->system;
    t.done = true;
}

// Moves along the bar (keyboard), keeping a popup open when one was.
void moveBar(Tracker& t, int step) {
    MenuRec* bar = menuRec(t.levels[0].menu);
    if (!bar)
        return;
    // Read before closeFrom, which would make the answer false.
    bool wasOpen = t.levels.size() > 1;
    closeFrom(t, 1);
    int next = nextItem(bar, t.levels[0].hilite, step);
    if (next < 0)
        return;
    setHilite(t, 0, next);
    if (wasOpen)
        openSubmenu(t, 0, true);
}

void onKey(Tracker& t, std::uint32_t vk) {
    // Keys act on the deepest level. There is one: level 0 is in place before the loop starts and
    // is not closed while it runs.
    std::size_t top = t.levels.size() - 1;
    Level& l = t.levels[top];
    MenuRec* m = menuRec(l.menu);
    // The menu was destroyed while open, so there is nothing left to steer.
    if (!m) {
        t.done = true;
        return;
    }
    const bool onBar = !l.popup;
    switch (vk) {
    case Key::Escape:
        // Each press closes one popup; the last level ends the tracking.
        if (top == 0) {
            t.done = true;
        } else {
            closeFrom(t, top);
            repaint(t, top - 1);
        }
        break;
    case Key::Menu:
    case Key::F10:
        t.done = true;
        break;
    // In a nested popup Left closes that popup alone. In a bar's first popup it moves to the
    // previous bar item, and in a first popup without a bar it does nothing.
    case Key::Left:
        if (onBar)
            moveBar(t, -1);
        else if (top > (t.bar ? 1u : 0u))
            closeFrom(t, top);
        else if (t.bar)
            moveBar(t, -1);
        break;
    // Right enters a submenu if the highlighted item has one; otherwise it moves on along the bar
    // from any depth.
    case Key::Right:
        if (onBar)
            moveBar(t, 1);
        else if (l.hilite >= 0 && m->items[static_cast<std::size_t>(l.hilite)].info.subMenu)
            openSubmenu(t, top, true);
        else if (t.bar)
            moveBar(t, 1);
        break;
    case Key::Up:
    case Key::Down:
        // From the bar both arrows open the popup, with its first item highlighted.
        if (onBar) {
            openSubmenu(t, top, true);
        } else {
            // Without a highlight Down starts at the first item and Up at the last.
            int next = nextItem(m, l.hilite, vk == Key::Down ? 1 : -1);
            if (next >= 0)
                setHilite(t, top, next);
        }
        break;
    case Key::Return:
        if (onBar)
            openSubmenu(t, top, true);
        else
            choose(t, top);
        break;
    default:
        break;
    }
}

void onChar(Tracker& t, std::uint32_t character) {
    std::size_t top = t.levels.size() - 1;
    MenuRec* m = menuRec(t.levels[top].menu);
    // Labels are searched as single bytes, so a larger character cannot match and is ignored
    // without a beep.
    if (!m || character == 0 || character > 0xFF)
        return;
    // Upper-cased to compare with menuMnemonic, which returns upper case.
    char want = static_cast<char>(std::toupper(static_cast<int>(character)));
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (itemSelectable(m->items[i]) && menuMnemonic(m->items[i].info.text) == want) {
            // The first item with that letter in the deepest menu is taken at once, even if
            // another shares the letter.
            setHilite(t, top, static_cast<int>(i));
            choose(t, top);
            return;
        }
    }
    if (Backend* b = backend())
        b->beep(0);
}

// The deepest level whose area holds the screen point, and the item under it (-1: none).
bool levelAt(const Tracker& t, Point screen, std::size_t& level, int& item) {
    // Searched from the deepest level down, because a submenu lies over the edge of its parent and
    // must win there. The decrement inside the test lets the unsigned index stop after 0.
    for (std::size_t i = t.levels.size(); i-- > 0;) {
        const Level& l = t.levels[i];
        MenuRec* m = menuRec(l.menu);
        if (!m)
            continue;
        if (l.popup) {
            Rect r = screenRectOf(l.popup);
            if (!r.contains(screen))
                continue;
            level = i;
            // A point on the popup's border is inside the level but gives item -1, so a press
            // there does not count as outside.
            item = menuItemAt(m, Point{screen.x - r.left, screen.y - r.top});
            return true;
        }
        WindowRec* w = find(t.owner);
        if (!w)
            continue;
        NcLayout nl = ncLayout(w);
        Point o = windowOriginOnScreen(w);
        Rect bar = nl.menuBar.offset(o.x, o.y);
        if (!bar.contains(screen))
            continue;
        level = i;
        item = menuItemAt(m, Point{screen.x - bar.left, screen.y - bar.top});
        return true;
    }
    return false;
}

void onMouse(Tracker& t, std::uint32_t message) {
    // The position is read as a screen point and not from the message, so client and non-client
    // messages are handled alike.
    Point screen = detail::mouseScreen();
    std::size_t level = 0;
    int item = -1;
    bool inside = levelAt(t, screen, level, item);
    bool down = message == Msg::LButtonDown || message == Msg::RButtonDown ||
                message == Msg::NcLButtonDown || message == Msg::NcRButtonDown;
    bool up = message == Msg::LButtonUp || message == Msg::RButtonUp ||
              message == Msg::NcLButtonUp || message == Msg::NcRButtonUp;
    // The right button's client messages are dropped unless the tracking was asked to take them.
    if (!t.rightButton && (message == Msg::RButtonUp || message == Msg::RButtonDown))
        return;
    // Not cleared again in this tracking: from here on, moving to another bar item opens its
    // popup.
    if (down)
        t.buttonDown = true;
    if (!inside) {
        if (down)
            t.done = true; // a press elsewhere closes the menus
        return;
    }
    MenuRec* m = menuRec(t.levels[level].menu);
    bool onBar = !t.levels[level].popup;
    if (onBar) {
        // Empty stretches and separators of the bar change nothing and leave an open popup open.
        if (item < 0 || !m || !itemSelectable(m->items[static_cast<std::size_t>(item)]))
            return;
        bool open = t.levels.size() > 1;
        if (down && item == t.levels[0].hilite && open) {
            closeFrom(t, 1); // a second press on the open item closes its popup
            return;
        }
        // Once a popup is open or a button was pressed, moving along the bar opens each item it
        // reaches. Before that, moving only carries the highlight.
        if (item != t.levels[0].hilite || (down && !open)) {
            setHilite(t, 0, item);
            if (open || down || t.buttonDown)
                openSubmenu(t, 0, false);
            else
                closeFrom(t, 1);
        }
        // A bar item without a popup is a command of its own and is chosen on release.
        if (up && !m->items[static_cast<std::size_t>(item)].info.subMenu)
            choose(t, 0);
        return;
    }
    if (item < 0)
        return;
    // The deeper popups of another item go.
    if (level + 1 < t.levels.size() && item != t.levels[level].hilite)
        closeFrom(t, level + 1);
    setHilite(t, level, item);
    if (m && m->items[static_cast<std::size_t>(item)].info.subMenu) {
        // Opened only if it is not up already, so moving within the item does not rebuild it.
        if (t.levels.size() == level + 1)
            openSubmenu(t, level, false);
    } else if (up) {
        // The choice falls on release, which serves both a click and a press dragged to the item.
        choose(t, level);
    }
}

// Takes one message of the loop: the mouse and the keys are the menus', the rest is
// dispatched as usual. The loop ends when the tracking is over.
ModalStep onMessage(Tracker& t, const Message& msg) {
    Message m = msg;
    switch (m.message) {
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        onKey(t, static_cast<std::uint32_t>(m.wParam));
        // The key acts first; the character it produces follows as a message of its own and
        // reaches onChar.
        translateMessage(m);
        break;
    case Msg::Char:
    case Msg::SysChar:
        onChar(t, static_cast<std::uint32_t>(m.wParam));
        break;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        // Key releases are swallowed, so the owner does not see the end of a key that the menu
        // used.
        break;
    case Msg::MouseMove:
    case Msg::NcMouseMove:
    case Msg::LButtonDown:
    case Msg::LButtonUp:
    case Msg::RButtonDown:
    case Msg::RButtonUp:
    case Msg::NcLButtonDown:
    case Msg::NcLButtonUp:
    case Msg::NcRButtonDown:
    case Msg::NcRButtonUp:
    // onMouse counts a double click as neither press nor release, so it acts like a move.
    case Msg::LButtonDblClk:
    case Msg::RButtonDblClk:
        onMouse(t, m.message);
        break;
    default:
        // Dispatched here, so that a handler that ends the tracking (endMenu) is heard at once.
        translateMessage(m);
        dispatchMessage(m);
        break;
    }
    // An owner destroyed by any handler ends the loop too.
    return t.done || !isWindow(t.owner) ? ModalStep::End : ModalStep::Handled;
}

// One tracking from its start to its end: the tracker is the current one, the owner has the
// capture and has heard that a menu loop begins; at the end (however it ends) the popups go,
// the capture is given back and the owner hears that the menus closed.
class Session {
public:
    Session(Tracker& t, Menu first) : t_(t), outer_(g_tracker), owner_(t.owner) {
        // Current before the first message goes out, so that menuTracking and endMenu already work
        // in the owner's handlers.
        g_tracker = &t;
        setCapture(owner_);
        sendMessage(owner_, Msg::EnterMenuLoop, t.bar ? 0 : 1, 0);
        // The EnterMenuLoop handler may have destroyed the owner, hence the check before sending
        // again.
        if (t.notify && isWindow(owner_))
            sendMessage(owner_, Msg::InitMenu, reinterpret_cast<WParam>(first), 0);
    }
    ~Session() {
        // Runs on early returns of the tracking functions as well, so a popup that could not open
        // still gives back all that was taken.
        closeFrom(t_, 0);
        t_.levels.clear();
        // Reset before the owner's frame is painted: trackedBarItem then no longer reports this
        // tracking's highlight.
        g_tracker = outer_;
        // Released only while the owner still has it; a capture taken by another window meanwhile
        // is left alone.
        if (captureWindow() == owner_)
            releaseCapture();
        if (WindowRec* r = find(owner_))
            paintNonClient(r);
        if (t_.notify && isWindow(owner_))
            sendMessage(owner_, Msg::MenuSelect,
                        static_cast<WParam>(packWords(0, MenuFlagBits::Closed)), 0);
        if (isWindow(owner_))
            sendMessage(owner_, Msg::ExitMenuLoop, t_.bar ? 0 : 1, 0);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the loop until the tracking is over; answers the command chosen (0: none).
    int run() {
        // A handler may have ended the tracking while the first level was being opened, before
        // there was a loop to notice.
        if (t_.done || !isWindow(owner_))
            return t_.chosen;
        ModalOptions options;
        options.window = owner_;
        options.owner = owner_;
        options.idleSource = IdleSource::Menu;
        ModalLoop loop(options);
        loop.run([this](const Message& m) { return onMessage(t_, m); });
        return t_.chosen;
    }

private:
    Tracker& t_;
    Tracker* outer_;
    Window owner_;
};

// Hands a choice of the bar or system menu to the owner.
void deliver(const Tracker& t) {
    // The owner is checked again because the messages sent at the session's end may have destroyed
    // it.
    if (!t.chosen || !isWindow(t.owner))
        return;
    if (t.chosenSystem)
        sendMessage(t.owner, Msg::SysCommand, static_cast<WParam>(t.chosen), 0);
    else
        sendMessage(t.owner, Msg::Command, static_cast<WParam>(t.chosen), 0);
}

// The system menu as a popup under its box.
void trackSystemMenu(Window owner, bool keyboard) {
    WindowRec* r = find(owner);
    if (!r || !(r->style & Style::SysMenu))
        return;
    Menu sys = systemMenu(owner, false);
    Tracker t;
    t.owner = owner;
    // A start by mouse counts as a press already made.
    t.buttonDown = !keyboard;
    {
        // The inner block ends the session before deliver runs, so the owner gets the command with
        // the popups closed and the capture given back.
        Session session(t, sys);
        if (!(r = find(owner)))
            return;
        NcLayout l = ncLayout(r);
        Point o = windowOriginOnScreen(r);
        // The popup opens under the box, or just inside the border when the window shows no box.
        Point at{o.x + l.sysBox.left, o.y + (l.sysBox.empty() ? l.border : l.sysBox.bottom)};
        if (!openPopup(t, sys, at, 0, INT_MIN))
            return;
        // The keyboard needs a highlight to start from; the mouse brings its own.
        if (keyboard) {
            MenuRec* m = menuRec(sys);
            int first = m ? nextItem(m, -1, 1) : -1;
            if (first >= 0)
                setHilite(t, 0, first);
        }
        session.run();
    }
    deliver(t);
}

// The bar item whose mnemonic is the character; -1 for none.
int mnemonicItem(const MenuRec* m, std::uint32_t character) {
    char want = static_cast<char>(std::toupper(static_cast<int>(character)));
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (itemSelectable(m->items[i]) && menuMnemonic(m->items[i].info.text) == want)
            return static_cast<int>(i);
    }
    return -1;
}

void trackBar(Window owner, int item, bool keyboard, std::uint32_t character) {
    WindowRec* r = find(owner);
    MenuRec* m = r ? menuRec(r->menuBar) : nullptr;
    if (!m || m->items.empty())
        return;
    if (character) {
        // Alt with a letter: the item with that mnemonic, straight away.
        item = mnemonicItem(m, character);
        if (item < 0) {
            if (Backend* b = backend())
                b->beep(0);
            return;
        }
    }
    // Remembered to notice whether the owner replaces its bar while it handles the opening
    // messages.
    Menu bar = r->menuBar;
    Tracker t;
    t.owner = owner;
    t.bar = true;
    t.buttonDown = !keyboard;
    {
        Session session(t, bar);
        // Those handlers may have destroyed the window, swapped the bar or emptied it; any of
        // these ends the tracking quietly.
        if (!(r = find(owner)) || r->menuBar != bar || !(m = menuRec(bar)) || m->items.empty())
            return;
        NcLayout l = ncLayout(r);
        // Measured after InitMenu, where the owner may have changed the items.
        layoutMenuBar(m, owner, l.menuBar.right - l.menuBar.left);
        t.levels.push_back(Level{bar, nullptr, -1});
        // Keyboard use without a letter passes -1, and a clicked position may no longer exist;
        // both fall back to the first selectable item.
        if (item < 0 || item >= static_cast<int>(m->items.size()))
            item = nextItem(m, -1, 1);
        setHilite(t, 0, item);
        // A click or a letter opens the popup at once, while the bare menu key only highlights the
        // bar. The popup's first item is highlighted for the keyboard alone.
        if (!keyboard || character)
            openSubmenu(t, 0, keyboard);
        session.run();
    }
    deliver(t);
}

} // namespace

int trackedBarItem(Window window) {
    if (!g_tracker || !g_tracker->bar || g_tracker->owner != window || g_tracker->levels.empty())
        return -1;
    return g_tracker->levels[0].hilite;
}

void trackKeyMenu(Window window, std::uint32_t character) {
    // A second tracking is not started inside a running one.
    if (g_tracker)
        return;
    WindowRec* r = find(window);
    if (!r)
        return;
    // The bar belongs to the top window, so a key pressed in a child reaches it from there.
    r = topOf(r);
    // Without a bar the bare menu key falls back to the system menu, while a letter does nothing.
    if (character == ' ' || (!r->menuBar && character == 0)) {
        trackSystemMenu(r->handle, true);
        return;
    }
    if (r->menuBar)
        trackBar(r->handle, -1, true, character);
}

void trackMouseMenu(Window window, LResult hit, Point screen) {
    if (g_tracker)
        return;
    WindowRec* r = find(window);
    if (!r)
        return;
    if (hit == Hit::SysMenu) {
        trackSystemMenu(window, false);
        return;
    }
    MenuRec* m = menuRec(r->menuBar);
    if (!m)
        return;
    NcLayout l = ncLayout(r);
    // Hit-testing needs current rectangles, so the bar is laid out before menuItemAt is asked.
    layoutMenuBar(m, window, l.menuBar.right - l.menuBar.left);
    Point o = windowOriginOnScreen(r);
    int item =
        menuItemAt(m, Point{screen.x - o.x - l.menuBar.left, screen.y - o.y - l.menuBar.top});
    // A press on a separator or on the empty part of the bar starts no tracking.
    if (item < 0 || !itemSelectable(m->items[static_cast<std::size_t>(item)]))
        return;
    trackBar(window, item, false, 0);
}

} // namespace wm

int trackPopupMenu(Menu menu, std::uint32_t flags, Point screen, Window owner) {
    MenuRec* m = menuRec(menu);
    // Needs a live menu and owner and no other tracking; otherwise it fails with InvalidParameter
    // and 0.
    if (!m || !isWindow(owner) || wm::g_tracker) {
        setLastError(Error::InvalidParameter);
        return 0;
    }
    Tracker t;
    t.owner = owner;
    t.notify = !(flags & TrackFlag::NoNotify);
    t.rightButton = flags & TrackFlag::RightButton;
    int chosen = 0;
    {
        Session session(t, menu);
        if (!(m = menuRec(menu)) || !isWindow(owner))
            return 0;
        // Alignment needs the size before the popup opens: centred on x 400, a width of 154 starts
        // at 323. openPopup lays it out again after InitMenuPopup, but the point stays.
        layoutPopup(m, owner);
        Point at = screen;
        if (flags & TrackFlag::CenterAlign)
            at.x -= m->width / 2;
        else if (flags & TrackFlag::RightAlign)
            at.x -= m->width;
        if (flags & TrackFlag::VCenterAlign)
            at.y -= m->height / 2;
        else if (flags & TrackFlag::BottomAlign)
            at.y -= m->height;
        if (!openPopup(t, menu, at, 0, INT_MIN))
            return 0;
        chosen = session.run();
    }
    // The caller gets the command id itself and no message is posted. 0 means no choice or a
    // failure.
    if (flags & TrackFlag::ReturnCmd)
        return chosen;
    // Posted, not sent: the owner handles the command from its queue after this call has returned.
    // The result then only says whether something was chosen.
    if (chosen)
        postMessage(owner, t.chosenSystem ? Msg::SysCommand : Msg::Command,
                    static_cast<WParam>(chosen), 0);
    return chosen ? 1 : 0;
}

// Only raises the flag. The loop sees it after the message in hand, and the Session then closes
// the popups.
void endMenu() {
    if (wm::g_tracker)
        wm::g_tracker->done = true;
}

// True from the start of a Session to its end, including while the owner hears the opening
// messages.
bool menuTracking() {
    return wm::g_tracker != nullptr;
}

} // namespace plat
