// Window classes, creation and destruction, the tree and per-window data.
#include "plat/window.h"

#include "plat/gdi.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "handle_table.h"
#include "names.h"
#include "plat/error.h"
#include "plat/system.h"
#include "wm/controls/control.h"
#include "wm/menu_internal.h"
#include "wm/nonclient.h"
#include "wm/window_table.h"
#include "wm/wm.h"

namespace plat {

namespace wm {

namespace {

// Keeps every window as a record in one handle table, linked into a tree by raw parent, child and
// owner pointers, and makes, destroys, searches and edits those records. Creation looks up a
// class, links a new record into its sibling list, then sends the creation messages. Destruction
// sends its messages down the tree before the record is retired. Since a window procedure can
// destroy windows, code here holds the handle across a message and looks the record up again
// before further use. Lookups that fail leave the reason in the last error.
detail::HandleTable<WindowRec> g_windows{"a window handle"};
std::uint64_t g_created = 0;
int g_defaultPlacements = 0;
// Z-order, topmost first: a new top-level window goes in at the front, and hit testing takes the
// first match.
std::vector<WindowRec*> g_topLevels;
// Keys compare without case, so "Edit" and "EDIT" name one class. Each window also holds a shared
// pointer to its class record, so a record outlives its removal from this map while windows still
// use it.
std::map<std::string, std::shared_ptr<ClassRec>, detail::LessNoCase> g_classes;

// Looks among the registered classes first, then among the built-in controls, whose record is made
// on first use. That is why an erased control class comes back at the next lookup.
std::shared_ptr<ClassRec> findClass(const std::string& name) {
    auto it = g_classes.find(name);
    if (it != g_classes.end())
        return it->second;
    // The layer's own control classes exist from the start, and again after a reset.
    if (auto cls = controls::controlClass(name)) {
        auto rec = std::make_shared<ClassRec>();
        rec->cls = *cls;
        g_classes[cls->name] = rec;
        return rec;
    }
    return nullptr;
}

// Takes the record out of whichever list holds it: the parent's children, or the top-level list
// when it has no parent. The record itself stays alive.
void unlink(WindowRec* r) {
    auto& siblings = r->parent ? r->parent->children : g_topLevels;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
}

// Ends a handle without messages: the slot may be reused, under a new generation.
void retire(WindowRec* r) {
    // Each recursive call unlinks the child from this list, so the front changes every time and
    // the loop ends once the list is empty.
    while (!r->children.empty())
        retire(r->children.front());
    menusOfWindowGone(r);
    unlink(r);
    // Owner links are raw pointers, so each one to this record has to be cleared before the record
    // is freed below.
    for (WindowRec* other : allWindows()) {
        if (other->owner == r)
            other->owner = nullptr;
    }
    // This count is what unregisterClass checks; without the decrement the class could not be
    // unregistered again.
    if (r->cls)
        --r->cls->windows;
    // Ends the record's life in the table, so r must not be used after this. It comes last because
    // the steps above still read the record.
    g_windows.remove(reinterpret_cast<std::uintptr_t>(r->handle));
}

// Marks the whole subtree before any message goes out, so a handler that calls destroyWindow on a
// window in it gets false instead of starting a second destruction.
void markGoing(WindowRec* r) {
    r->dying = true;
    for (WindowRec* c : r->children)
        markGoing(c);
}

// Destroy to the window, then its children one by one, then NcDestroy to it.
void destroyTree(WindowRec* r) {
    Window h = r->handle;
    // Set before the message, so that enumeration and findWindow already skip the window while its
    // Destroy handler runs.
    r->destroyed = true;
    send(r, Msg::Destroy, 0, 0);
    for (;;) {
        // Looked up afresh on each round, because the Destroy handler or a child's handlers may
        // have ended this window or changed its children.
        r = find(h);
        if (!r || r->children.empty())
            break;
        WindowRec* child = r->children.front();
        // Needed for children that a handler added after markGoing had walked the tree.
        child->dying = true;
        destroyTree(child);
    }
    if ((r = find(h)) != nullptr) {
        send(r, Msg::NcDestroy, 0, 0);
        // The NcDestroy handler is the last to see the handle; the record is retired after it
        // unless it has already gone.
        if ((r = find(h)) != nullptr)
            retire(r);
    }
}

// Turns the requested place and size into a rectangle, with negative sizes cut to zero. A child's
// defaults become 0. For a top-level window one default coordinate replaces both x and y, and one
// default dimension replaces both width and height.
Rect defaultRect(const CreateParams& p, bool child) {
    int x = p.x, y = p.y, w = p.width, h = p.height;
    if (child) {
        x = x == useDefault ? 0 : x;
        y = y == useDefault ? 0 : y;
        w = w == useDefault ? 0 : w;
        h = h == useDefault ? 0 : h;
    } else {
        Rect work = screenInfo().workArea;
        if (x == useDefault || y == useDefault) {
            // Cascade the windows that leave their place to us.
            int step = 26 * (g_defaultPlacements++ % 8);
            x = work.left + step;
            y = work.top + step;
        }
        if (w == useDefault || h == useDefault) {
            // Three quarters of the work area: one 1024 by 768 gives a window of 768 by 576.
            w = (work.right - work.left) * 3 / 4;
            h = (work.bottom - work.top) * 3 / 4;
        }
    }
    return Rect{x, y, x + std::max(w, 0), y + std::max(h, 0)};
}

// Shared by both createWindow forms. Answers the handle, or null when the class or parent is not
// found, a handler refuses, or the window does not survive its own creation messages.
Window create(const CreateParams& p, WindowProc procOverride, void* userData) {
    std::shared_ptr<ClassRec> cls = findClass(p.className);
    if (!cls) {
        setLastError(Error::ClassNotFound);
        return nullptr;
    }
    bool child = (p.style & Style::Child) != 0;
    WindowRec* parent = nullptr;
    WindowRec* owner = nullptr;
    if (child) {
        // Uses find, not findOrFail, so that a missing parent is reported as TopLevelChild and not
        // as an invalid handle.
        parent = find(p.parent);
        if (!parent) {
            setLastError(Error::TopLevelChild);
            return nullptr;
        }
    } else if (p.parent) {
        WindowRec* o = findOrFail(p.parent);
        if (!o)
            return nullptr;
        // For a window without the Child style the parent parameter names an owner. Owners are
        // raised to their top-level window, so destroyWindow finds owned windows by comparing with
        // top-level records.
        owner = topOf(o);
    }

    const std::uintptr_t handle = g_windows.add(std::make_unique<WindowRec>());
    WindowRec* r = g_windows.find(handle);
    r->handle = reinterpret_cast<Window>(handle);
    r->cls = cls;
    ++cls->windows;
    r->proc = procOverride ? procOverride : cls->cls.proc;
    // The show bits are held back, so the creation messages run while the window is still hidden
    // and in its normal state. The showWindow call at the end acts on them from p.style.
    r->style = p.style & ~(Style::Visible | Style::Minimize | Style::Maximize);
    r->exStyle = p.exStyle;
    r->parent = parent;
    r->owner = owner;
    r->rect = defaultRect(p, child);
    r->normal = r->rect;
    r->id = p.id;
    // For a top-level window the id may be a menu handle; it becomes the menu bar only if it names
    // a live menu.
    if (!child && p.id && menuRec(reinterpret_cast<Menu>(p.id))) {
        r->menuBar = reinterpret_cast<Menu>(p.id);
        r->hasMenu = true;
    }
    r->instance = p.instance;
    r->userData = reinterpret_cast<std::intptr_t>(userData);
    // One slot for every 4 bytes asked for, rounded up: 0 bytes give none, 5 bytes give (5 + 3) /
    // 4 = 2 slots, reached by indexes 0 and 4.
    r->extra.assign(static_cast<std::size_t>(std::max(cls->cls.windowExtra, 0) + 3) / 4, 0);
    // Gives allWindows its creation order.
    r->created = ++g_created;
    if (parent)
        parent->children.push_back(r); // children start at the bottom: z-order = creation order
    else
        g_topLevels.insert(g_topLevels.begin(), r);
    resizeSurface(r);

    // From here on handlers run, so the handle is kept and r is looked up again after messages.
    Window h = r->handle;
    CreateInfo info{&p, r->rect};
    // Zero from NcCreate or -1 from Create refuses the window. If it vanished during NcCreate,
    // Create is skipped and the lookup below reports the loss.
    if (!send(r, Msg::NcCreate, 0, reinterpret_cast<LParam>(&info)) ||
        (find(h) && send(find(h), Msg::Create, 0, reinterpret_cast<LParam>(&info)) == -1)) {
        destroyWindow(h);
        // Set after destroyWindow, which may set an error of its own when the window is already
        // gone.
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    if (!(r = find(h))) {
        setLastError(Error::InvalidWindowHandle);
        return nullptr;
    }
    Rect c = clientRectOf(r);
    // Packs the client height in the high 16 bits and the width in the low 16: 640 by 480 becomes
    // 0x01E00280.
    send(r, Msg::Size, SizeKind::Restored,
         static_cast<LParam>(((c.bottom - c.top) << 16) | ((c.right - c.left) & 0xFFFF)));
    if ((r = find(h)) != nullptr)
        send(r, Msg::Move, 0, packPoint(Point{c.left, c.top}));
    if (find(h) && (p.style & Style::Visible)) {
        // Maximize wins when both bits are given.
        int cmd = (p.style & Style::Maximize)   ? Show::Maximize
                  : (p.style & Style::Minimize) ? Show::ShowMinimized
                                                : Show::Show;
        showWindow(h, cmd);
    }
    return find(h) ? h : nullptr;
}

} // namespace

// Answers null for a handle the table does not hold. The pointer is good only until the window is
// retired, so do not keep it across a message.
WindowRec* find(Window w) {
    return g_windows.find(reinterpret_cast<std::uintptr_t>(w));
}

WindowRec* findOrFail(Window w) {
    WindowRec* r = find(w);
    if (!r)
        setLastError(Error::InvalidWindowHandle);
    return r;
}

std::vector<WindowRec*>& topLevels() {
    return g_topLevels;
}

// The window itself when it has no parent; null passes through as null.
WindowRec* topOf(WindowRec* r) {
    while (r && r->parent)
        r = r->parent;
    return r;
}

// A snapshot of raw pointers, oldest first. Sorting by the creation count makes the order
// independent of how the table arranges its slots.
std::vector<WindowRec*> allWindows() {
    std::vector<WindowRec*> out;
    g_windows.forEach([&](WindowRec& r) { out.push_back(&r); });
    std::sort(out.begin(), out.end(),
              [](const WindowRec* a, const WindowRec* b) { return a->created < b->created; });
    return out;
}

// Calls the procedure directly, so its whole effect, even the end of r, has happened on return.
// Without a procedure the message gets the default handling.
LResult send(WindowRec* r, std::uint32_t message, WParam w, LParam l) {
    if (r->proc)
        return r->proc(r->handle, message, w, l);
    return defWindowProc(r->handle, message, w, l);
}

} // namespace wm

using namespace wm;

// The window manager's colours come from the one system-colour table of the drawing layer,
// turned from its colour references (blue in the high byte) into framebuffer pixels.
std::uint32_t sysColorXrgb(SysColor c) {
    int index = SysColorIndex::Background;
    switch (c) {
    case SysColor::Desktop:
        index = SysColorIndex::Background;
        break;
    case SysColor::Window:
        index = SysColorIndex::Window;
        break;
    case SysColor::ButtonFace:
        index = SysColorIndex::BtnFace;
        break;
    case SysColor::WindowFrame:
        index = SysColorIndex::WindowFrame;
        break;
    case SysColor::ActiveCaption:
        index = SysColorIndex::ActiveCaption;
        break;
    case SysColor::InactiveCaption:
        index = SysColorIndex::InactiveCaption;
        break;
    }
    ColorRef ref = sysColorBgr(index);
    // Swaps the low and high colour bytes and leaves the middle one and a zero top byte:
    // 0x00FF8040 becomes 0x004080FF.
    return ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
}

// ---- Classes ----

bool registerClass(const WindowClass& cls) {
    if (cls.name.empty() || cls.windowExtra < 0 || cls.classExtra < 0) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    if (g_classes.count(cls.name)) {
        setLastError(Error::ClassExists);
        return false;
    }
    auto rec = std::make_shared<ClassRec>();
    rec->cls = cls;
    rec->longs.assign(static_cast<std::size_t>(cls.classExtra + 3) / 4, 0);
    g_classes[cls.name] = rec;
    return true;
}

// Refuses while windows of the class exist. It searches the map directly, so a control class that
// has not been looked up yet counts as not found.
bool unregisterClass(const std::string& name) {
    auto it = g_classes.find(name);
    if (it == g_classes.end()) {
        setLastError(Error::ClassNotFound);
        return false;
    }
    if (it->second->windows > 0) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    g_classes.erase(it);
    return true;
}

std::optional<WindowClass> classInfo(const std::string& name) {
    if (auto c = findClass(name))
        return c->cls;
    return std::nullopt;
}

// Reads a named class value or, for an index that is a multiple of 4, an extra slot: index 8 is
// slot 2. Zero can be a stored value as well as a failure; a failure sets the last error.
std::intptr_t classLong(Window window, int index) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return 0;
    WindowClass& c = r->cls->cls;
    switch (index) {
    case ClassLong::Background:
        return static_cast<std::intptr_t>(c.background);
    case ClassLong::Cursor:
        return reinterpret_cast<std::intptr_t>(c.cursor);
    case ClassLong::Icon:
        return reinterpret_cast<std::intptr_t>(c.icon);
    case ClassLong::WindowExtra:
        return c.windowExtra;
    case ClassLong::Proc:
        return reinterpret_cast<std::intptr_t>(c.proc);
    case ClassLong::Style:
        return c.style;
    default:
        if (index >= 0 && index % 4 == 0 &&
            static_cast<std::size_t>(index / 4) < r->cls->longs.size())
            return r->cls->longs[static_cast<std::size_t>(index / 4)];
        setLastError(Error::InvalidIndex);
        return 0;
    }
}

// Changes the record shared by the windows of the class and answers the old value. A new procedure
// reaches only windows created later, since create copies it into each window, whereas a new icon
// shows at once through windowIcon for windows without their own.
std::intptr_t setClassLong(Window window, int index, std::intptr_t value) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return 0;
    std::intptr_t old = classLong(window, index);
    WindowClass& c = r->cls->cls;
    switch (index) {
    case ClassLong::Background:
        c.background = static_cast<std::uint32_t>(value);
        break;
    case ClassLong::Cursor:
        c.cursor = reinterpret_cast<CursorHandle>(value);
        break;
    case ClassLong::Icon:
        c.icon = reinterpret_cast<IconHandle>(value);
        break;
    case ClassLong::Proc:
        c.proc = reinterpret_cast<WindowProc>(value);
        break;
    case ClassLong::Style:
        c.style = static_cast<std::uint32_t>(value);
        break;
    case ClassLong::WindowExtra:
        setLastError(Error::InvalidIndex); // fixed once windows exist
        return 0;
    default:
        if (index >= 0 && index % 4 == 0 &&
            static_cast<std::size_t>(index / 4) < r->cls->longs.size()) {
            r->cls->longs[static_cast<std::size_t>(index / 4)] = value;
            break;
        }
        setLastError(Error::InvalidIndex);
        return 0;
    }
    return old;
}

// ---- Creation and destruction ----

Window createWindow(const CreateParams& params) {
    return create(params, nullptr, nullptr);
}

Window createWindow(const std::string& className, WindowProc proc, void* userData) {
    if (!findClass(className)) {
        // An unknown name gets a bare class on the spot, so the caller need not register one.
        WindowClass c;
        c.name = className;
        registerClass(c);
    }
    CreateParams p;
    p.className = className;
    p.style = Style::Popup;
    Window w = create(p, nullptr, userData);
    // The procedure is attached after creation, so NcCreate, Create and the first Size and Move go
    // to the class's own procedure, not to proc.
    if (WindowRec* r = find(w))
        r->proc = proc;
    return w;
}

// Works from the outside in: owned windows, then hiding, then the message-driven teardown of the
// tree. Answers false for an unknown handle or a window whose destruction is already under way.
bool destroyWindow(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r || r->dying)
        return false;
    markGoing(r);
    // The windows it owns go first, whole.
    std::vector<Window> owned;
    for (WindowRec* t : g_topLevels) {
        if (t->owner == r)
            owned.push_back(t->handle);
    }
    try {
        for (Window o : owned) {
            if (find(o))
                destroyWindow(o);
        }
        if ((r = find(window)) != nullptr)
            windowGoing(r);
        if ((r = find(window)) != nullptr) {
            if (r->visible()) {
                // The window is hidden before Destroy goes out, and the bit is cleared first so
                // that windowHidden sees the new state.
                r->style &= ~Style::Visible;
                windowHidden(r);
            }
            destroyTree(r);
        }
    } catch (...) {
        // A handler that throws still leaves the window gone, so no half-destroyed window
        // stays behind.
        if ((r = find(window)) != nullptr)
            retire(r);
        throw;
    }
    return true;
}

bool isWindow(Window window) {
    return find(window) != nullptr;
}

// Drops all windows without sending them messages, and the registered classes with them. The
// cascade starts over, but the creation count runs on.
void resetWindows() {
    while (!g_topLevels.empty())
        retire(g_topLevels.front());
    g_classes.clear();
    g_defaultPlacements = 0;
    resetInput();
}

// ---- The tree ----

Window parentWindow(Window window) {
    WindowRec* r = findOrFail(window);
    return r && r->parent ? r->parent->handle : nullptr;
}

Window ownerWindow(Window window) {
    WindowRec* r = findOrFail(window);
    return r && r->owner ? r->owner->handle : nullptr;
}

Window topLevelOf(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? topOf(r)->handle : nullptr;
}

Window relatedWindow(Window window, Relation rel) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return nullptr;
    // This list contains r itself, so it is never empty here, and First or Last may answer the
    // window that was asked about.
    const auto& siblings = r->parent ? r->parent->children : g_topLevels;
    auto it = std::find(siblings.begin(), siblings.end(), r);
    switch (rel) {
    case Relation::First:
        return siblings.front()->handle;
    case Relation::Last:
        return siblings.back()->handle;
    case Relation::Next:
        return it + 1 != siblings.end() ? (*(it + 1))->handle : nullptr;
    case Relation::Prev:
        return it != siblings.begin() ? (*(it - 1))->handle : nullptr;
    case Relation::Owner:
        return r->owner ? r->owner->handle : nullptr;
    case Relation::Child:
        return r->children.empty() ? nullptr : r->children.front()->handle;
    }
    return nullptr;
}

namespace {

// Depth first: each child is followed by its own descendants before its next sibling.
void collect(const WindowRec* r, std::vector<Window>& out) {
    for (const WindowRec* c : r->children) {
        out.push_back(c->handle);
        collect(c, out);
    }
}

// Walks a list of handles taken beforehand, so the visitor may create or destroy windows; those
// gone or being destroyed are skipped. Answers true when the visitor stopped the walk by returning
// false, and false when the list ran out.
bool visitAll(const std::vector<Window>& list, const std::function<bool(Window)>& visit) {
    for (Window w : list) {
        WindowRec* r = find(w);
        if (r && !r->destroyed && !visit(w))
            return true;
    }
    return false;
}

} // namespace

bool enumChildWindows(Window parent, const std::function<bool(Window)>& visit) {
    WindowRec* r = findOrFail(parent);
    if (!r)
        return false;
    std::vector<Window> list;
    collect(r, list);
    return visitAll(list, visit);
}

bool enumThreadWindows(const std::function<bool(Window)>& visit) {
    std::vector<Window> list;
    for (WindowRec* t : g_topLevels)
        list.push_back(t->handle);
    return visitAll(list, visit);
}

std::vector<Window> childWindows(Window parent) {
    std::vector<Window> out;
    if (WindowRec* r = findOrFail(parent)) {
        for (WindowRec* c : r->children)
            out.push_back(c->handle);
    }
    return out;
}

// Zero for a top-level window, whose id may be a menu handle.
int dlgCtrlId(Window window) {
    WindowRec* r = findOrFail(window);
    return r && r->parent ? static_cast<int>(r->id) : 0;
}

// Looks at direct children only; when several share an id, the first in z-order wins.
Window dlgItem(Window parent, int id) {
    WindowRec* r = findOrFail(parent);
    if (!r)
        return nullptr;
    for (WindowRec* c : r->children) {
        if (c->id == id)
            return c->handle;
    }
    return nullptr;
}

// Tests direct children in the parent's client coordinates. Disabled children count here, unlike
// in windowFromPoint. A point on no child answers the parent, and one outside the client area
// answers null.
Window childWindowFromPoint(Window parent, Point client) {
    WindowRec* r = findOrFail(parent);
    if (!r)
        return nullptr;
    Rect c = clientRect(parent);
    if (!c.contains(client))
        return nullptr;
    for (WindowRec* child : r->children) {
        if (child->visible() && child->rect.contains(client))
            return child->handle;
    }
    return parent;
}

Window windowFromPoint(Point screen) {
    for (WindowRec* t : g_topLevels) {
        if (!t->visible() || !t->rect.contains(screen))
            continue;
        // A disabled or minimized window takes the point itself, without a search of its children.
        if (!t->enabled() || t->minimized())
            return t->handle;
        WindowRec* at = t;
        for (bool descended = true; descended;) {
            descended = false;
            Point origin = clientOriginOnScreen(at);
            // Child rectangles are relative to the parent's client area, so the point is converted
            // at every level: screen (150, 120) with the origin at (100, 80) becomes (50, 40).
            Point p{screen.x - origin.x, screen.y - origin.y};
            Rect client = clientRectOf(at);
            // A point on the frame belongs to this window, not to a child that reaches beneath it.
            if (!Rect{0, 0, client.width(), client.height()}.contains(p))
                break;
            for (WindowRec* c : at->children) {
                // Hidden and disabled children are passed over. One with the Transparent style is
                // asked by NcHitTest and skipped if it answers Transparent, which lets the sibling
                // below it take the point.
                if (c->visible() && c->enabled() && c->rect.contains(p) &&
                    !((c->exStyle & ExStyle::Transparent) &&
                      send(c, Msg::NcHitTest, 0, packPoint(screen)) == Hit::Transparent)) {
                    at = c;
                    descended = true;
                    break;
                }
            }
        }
        return at->handle;
    }
    return nullptr;
}

// The class name matches without regard to case and the title exactly; an empty title matches any.
// Only top-level windows are searched, topmost first.
Window findWindow(const std::string& className, const std::string& title) {
    for (WindowRec* t : g_topLevels) {
        if (!t->destroyed && detail::equalNoCase(t->cls->cls.name, className) &&
            (title.empty() || t->text == title))
            return t->handle;
    }
    return nullptr;
}

std::string windowClassName(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->cls->cls.name : std::string();
}

// ---- Window data ----

std::intptr_t windowLong(Window window, int index) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return 0;
    switch (index) {
    case WindowLong::Proc:
        return reinterpret_cast<std::intptr_t>(r->proc);
    case WindowLong::Instance:
        return reinterpret_cast<std::intptr_t>(r->instance);
    case WindowLong::Id:
        return r->id;
    case WindowLong::Style:
        return r->style;
    case WindowLong::ExStyle:
        return r->exStyle;
    case WindowLong::UserData:
        return r->userData;
    default:
        if (index >= 0 && index % 4 == 0 && static_cast<std::size_t>(index / 4) < r->extra.size())
            return r->extra[static_cast<std::size_t>(index / 4)];
        setLastError(Error::InvalidIndex);
        return 0;
    }
}

namespace {

// Style bits that change the window's frame; applyStyle repaints when one of them, or of the
// extended ones below, flips.
constexpr std::uint32_t frameBits = Style::Border | Style::DlgFrame | Style::ThickFrame |
                                    Style::HScroll | Style::VScroll | Style::ModalFrame;
constexpr std::uint32_t exFrameBits =
    ExStyle::ClientEdge | ExStyle::StaticEdge | ExStyle::DlgModalFrame;

// Stores both style words first, then acts on the bits that changed, so the calls below see the
// new state. The handle is checked after each call that may end the window.
void applyStyle(WindowRec* r, std::uint32_t style, std::uint32_t exStyle) {
    std::uint32_t was = r->style;
    std::uint32_t wasEx = r->exStyle;
    Window h = r->handle;
    bool shown = !(was & Style::Visible) && (style & Style::Visible);
    bool hidden = (was & Style::Visible) && !(style & Style::Visible);
    r->style = style;
    r->exStyle = exStyle;
    if (hidden)
        windowHidden(r);
    if ((r = find(h)) == nullptr)
        return;
    if (!(was & Style::Disabled) && (style & Style::Disabled))
        windowDisabled(r);
    if ((r = find(h)) == nullptr)
        return;
    // XOR leaves just the bits that differ, so setting a border that is already there causes no
    // repaint.
    bool frame = ((was ^ style) & frameBits) || ((wasEx ^ exStyle) & exFrameBits);
    if (frame && !r->parent)
        fillBackground(r);
    if (shown || frame)
        invalidate(r, nullptr, true);
}

} // namespace

std::intptr_t setWindowLong(Window window, int index, std::intptr_t value) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return 0;
    // Read before the change, since a style change can end the window and leave nothing to read.
    std::intptr_t old = windowLong(window, index);
    switch (index) {
    case WindowLong::Proc:
        r->proc = reinterpret_cast<WindowProc>(value);
        break;
    case WindowLong::Instance:
        r->instance = reinterpret_cast<Instance>(value);
        break;
    case WindowLong::Id:
        r->id = value;
        break;
    case WindowLong::Style:
        applyStyle(r, static_cast<std::uint32_t>(value), r->exStyle);
        break;
    case WindowLong::ExStyle:
        applyStyle(r, r->style, static_cast<std::uint32_t>(value));
        break;
    case WindowLong::UserData:
        r->userData = value;
        break;
    default:
        if (index >= 0 && index % 4 == 0 && static_cast<std::size_t>(index / 4) < r->extra.size()) {
            r->extra[static_cast<std::size_t>(index / 4)] = value;
            break;
        }
        setLastError(Error::InvalidIndex);
        return 0;
    }
    return old;
}

void* windowUserData(Window window) {
    return reinterpret_cast<void*>(windowLong(window, WindowLong::UserData));
}

void setWindowUserData(Window window, void* userData) {
    setWindowLong(window, WindowLong::UserData, reinterpret_cast<std::intptr_t>(userData));
}

WindowProc windowProc(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->proc : nullptr;
}

// Answers the previous procedure, which the new one can pass messages on to through
// callWindowProc. Null means a failure or that the window had no procedure, and callWindowProc
// turns null into the default handling.
WindowProc setWindowProc(Window window, WindowProc proc) {
    return reinterpret_cast<WindowProc>(
        setWindowLong(window, WindowLong::Proc, reinterpret_cast<std::intptr_t>(proc)));
}

// Answers 0 without setting an error when the window is gone, as when an outer procedure destroyed
// it before passing the message on.
LResult callWindowProc(WindowProc proc, Window window, std::uint32_t message, WParam w, LParam l) {
    if (!isWindow(window))
        return 0;
    return proc ? proc(window, message, w, l) : defWindowProc(window, message, w, l);
}

std::uint32_t windowStyle(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->style : 0;
}

std::uint32_t windowExStyle(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->exStyle : 0;
}

IconHandle setWindowIcon(Window window, IconHandle icon) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return nullptr;
    IconHandle old = r->icon;
    r->icon = icon;
    return old;
}

// The window's own icon comes first, then its class's, so setting a null icon brings the class
// icon back.
IconHandle windowIcon(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return nullptr;
    return r->icon ? r->icon : r->cls->cls.icon;
}

bool windowHasMenu(Window window) {
    WindowRec* r = findOrFail(window);
    return r && r->hasMenu && !r->parent;
}

// Goes through a message, so the window's procedure decides what its text is. The pointer is valid
// only during the call.
bool setWindowText(Window window, const std::string& text) {
    WindowRec* r = findOrFail(window);
    return r && send(r, Msg::SetText, 0, reinterpret_cast<LParam>(text.c_str())) != 0;
}

std::string windowText(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return {};
    LResult n = send(r, Msg::GetTextLength, 0, 0);
    // The procedure may have ended the window while answering the length.
    if (n <= 0 || !(r = find(window)))
        return {};
    // One byte more than the length, for the terminator that GetText writes.
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    LResult got = send(r, Msg::GetText, buffer.size(), reinterpret_cast<LParam>(buffer.data()));
    // The answer comes from a window procedure, so it is held to 0..n: with n = 5, an answer of 9
    // still gives 5 characters and a negative one gives an empty string.
    buffer.resize(static_cast<std::size_t>(std::clamp<LResult>(got, 0, n)));
    return buffer;
}

int windowTextLength(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? static_cast<int>(send(r, Msg::GetTextLength, 0, 0)) : 0;
}

namespace detail {

// Answers the next window with a pending update area that is on screen and not being destroyed.
// With `only` given, just that window is considered, not its children.
Window windowNeedingPaint(Window only) {
    auto wants = [](const WindowRec* r) {
        return !r->dying && !r->update.empty() && visibleOnScreen(r);
    };
    if (only) {
        WindowRec* r = find(only);
        return r && wants(r) ? only : nullptr;
    }
    // Parents were made before their children, so they paint first.
    for (WindowRec* r : allWindows()) {
        if (wants(r))
            return r->handle;
    }
    return nullptr;
}

} // namespace detail

} // namespace plat
