// Window geometry, placement, visibility, maximise and minimise, enabling.
#include <algorithm>

#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/system.h"
#include "wm/wm.h"

namespace plat {

using namespace wm;

namespace wm {

// Derives window and client rectangles from window records, and carries out moves, resizes, show
// states and enabling. A record's rect is in its parent's client coordinates, or screen
// coordinates for a top-level window; the client area is what remains inside frame, caption, menu
// and scroll bars. setWindowPos and showWindow both end in place, which stores the rect,
// invalidates and reports. A sent message can destroy the window, so the handle is looked up again
// before the record is used further. The front of a sibling list is the top of the z-order.
Insets insetsOf(const WindowRec* r) {
    if (r->minimized())
        return Insets{};
    Insets in = frameInsets(r->style, r->exStyle, r->hasMenu);
    if (r->style & Style::VScroll)
        in.right += Metric::ScrollBar;
    if (r->style & Style::HScroll)
        in.bottom += Metric::ScrollBar;
    return in;
}

// The result is in the same coordinates as r->rect, not relative to the client area itself. A
// minimised window has an empty client area at its top-left corner.
Rect clientRectOf(const WindowRec* r) {
    if (r->minimized())
        return Rect{r->rect.left, r->rect.top, r->rect.left, r->rect.top};
    Insets in = insetsOf(r);
    Rect c{r->rect.left + in.left, r->rect.top + in.top, r->rect.right - in.right,
           r->rect.bottom - in.bottom};
    // A window smaller than its own frame would give a negative size; clamping makes it empty
    // instead.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// Adds up client origins along the parent chain, because each rect is relative to the parent's
// client area. A child whose client starts at x = 10, in a top-level window whose client starts at
// x = 104, gives 114.
Point clientOriginOnScreen(const WindowRec* r) {
    Rect c = clientRectOf(r);
    Point p{c.left, c.top};
    for (const WindowRec* a = r->parent; a; a = a->parent) {
        Rect ac = clientRectOf(a);
        p.x += ac.left;
        p.y += ac.top;
    }
    return p;
}

Point windowOriginOnScreen(const WindowRec* r) {
    Point p{r->rect.left, r->rect.top};
    if (r->parent) {
        Point o = clientOriginOnScreen(r->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

// The surface starts at the top-level window's outer corner, so that window's own client origin
// comes out as its left and top insets, not 0,0.
Point clientOriginInSurface(const WindowRec* r) {
    const WindowRec* top = topOf(const_cast<WindowRec*>(r));
    Point o = clientOriginOnScreen(r);
    return Point{o.x - top->rect.left, o.y - top->rect.top};
}

// Unlike isWindowVisible, this also fails when the window or an ancestor is minimised.
bool visibleOnScreen(const WindowRec* r) {
    for (; r; r = r->parent) {
        if (!r->visible() || r->minimized())
            return false;
    }
    return true;
}

void raise(WindowRec* r) {
    auto& siblings = r->parent ? r->parent->children : topLevels();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
    siblings.insert(siblings.begin(), r);
    if (!r->parent) {
        // Owned windows stay above their owner.
        std::vector<WindowRec*> owned;
        // Owned windows are collected first because raise reorders this same list, which would
        // upset the loop walking it.
        for (WindowRec* t : siblings) {
            if (t->owner == r)
                owned.push_back(t);
        }
        // Going backwards keeps their relative order: with owned A above B, B is raised first and
        // then A, leaving A, B, r. The recursion carries along windows that those own in turn.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            raise(*it);
    }
}

} // namespace wm

// The frame styles exclude one another, with the thick frame taking precedence, while the client
// and static edges add to whichever was chosen.
Insets frameInsets(std::uint32_t style, std::uint32_t exStyle, bool hasMenu) {
    int frame = 0;
    if (style & Style::ThickFrame)
        frame = Metric::ThickFrame;
    // The modal-frame bit is a dialog's: on a child window the same bit belongs to the
    // control's class (a static's no-prefix style, for one) and means no frame.
    else if ((style & Style::DlgFrame) ||
             ((style & Style::ModalFrame) && !(style & Style::Child)) ||
             (exStyle & ExStyle::DlgModalFrame))
        frame = Metric::DlgFrame;
    else if (style & Style::Border)
        frame = Metric::ThinFrame;
    if (exStyle & ExStyle::ClientEdge)
        frame += Metric::ClientEdge;
    if (exStyle & ExStyle::StaticEdge)
        frame += Metric::StaticEdge;
    Insets in{frame, frame, frame, frame};
    // The comparison is with the whole mask, so a style holding just part of Caption's bits gets
    // no caption height.
    if ((style & Style::Caption) == Style::Caption)
        in.top += Metric::Caption;
    if (hasMenu && !(style & Style::Child))
        in.top += Metric::MenuBar;
    return in;
}

// Grows a wanted client rectangle to the window rectangle around it. Scroll bars are not counted
// here, though insetsOf does count them, so a window with VScroll ends up with a client area
// narrower by Metric::ScrollBar.
void adjustWindowRect(Rect& r, std::uint32_t style, bool hasMenu, std::uint32_t exStyle) {
    Insets in = frameInsets(style, exStyle, hasMenu);
    r.left -= in.left;
    r.top -= in.top;
    r.right += in.right;
    r.bottom += in.bottom;
}

Rect windowRect(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return {};
    Point o = windowOriginOnScreen(r);
    return Rect{o.x, o.y, o.x + r->rect.right - r->rect.left, o.y + r->rect.bottom - r->rect.top};
}

Rect clientRect(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return {};
    Rect c = clientRectOf(r);
    // Client coordinates start at 0,0, so right and bottom are the width and height.
    return Rect{0, 0, c.right - c.left, c.bottom - c.top};
}

Point clientToScreen(Window window, Point p) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return p;
    Point o = clientOriginOnScreen(r);
    return Point{p.x + o.x, p.y + o.y};
}

Point screenToClient(Window window, Point p) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return p;
    Point o = clientOriginOnScreen(r);
    return Point{p.x - o.x, p.y - o.y};
}

namespace {

// Moves and sizes without asking the window: the change itself, the repainting it needs, and
// the WindowPosChanged report.
void place(WindowRec* r, Rect to, std::uint32_t flags, bool stateChanged) {
    Window h = r->handle;
    Rect from = r->rect;
    bool moved = from.left != to.left || from.top != to.top;
    bool sized = (from.right - from.left) != (to.right - to.left) ||
                 (from.bottom - from.top) != (to.bottom - to.top);
    // Measured before the rect changes, for the comparison below. showWindow has already switched
    // the style bits by now, but then stateChanged forces a full repaint and the old size does not
    // matter.
    Rect oldClient = clientRectOf(r);
    windowChanged(r);
    r->rect = to;
    // The normal rectangle is left alone while minimised or maximised, so that a restore can
    // return to it.
    if (!r->minimized() && !r->maximized())
        r->normal = to;
    Rect newClient = clientRectOf(r);
    int oldW = oldClient.right - oldClient.left, oldH = oldClient.bottom - oldClient.top;
    int newW = newClient.right - newClient.left, newH = newClient.bottom - newClient.top;
    // Second call, now with the new rect in place; the first one ran while the record still held
    // the old rect.
    windowChanged(r);
    if (sized)
        resizeSurface(r);
    if (!(flags & Swp::NoRedraw) && (moved || sized || stateChanged)) {
        if (r->parent && r->visible()) {
            // What the window uncovers in its parent is the parent's to paint again.
            WindowRec* p = r->parent;
            Rect pc = clientRectOf(p);
            Rect parentClient{0, 0, pc.right - pc.left, pc.bottom - pc.top};
            // Both rectangles are in the parent's client coordinates. The entire old position is
            // invalidated, clipped to the parent, even where the window still covers it.
            Rect vacated = from.intersect(parentClient);
            if (!vacated.empty())
                invalidate(p, &vacated, true);
        }
        std::uint32_t redraw = r->cls->cls.style;
        bool whole = r->parent && moved; // a moved child's pixels do not travel with it
        if ((redraw & ClassStyle::HRedraw) && newW != oldW)
            whole = true;
        if ((redraw & ClassStyle::VRedraw) && newH != oldH)
            whole = true;
        if (whole || stateChanged) {
            invalidate(r, nullptr, true);
        } else if (sized) {
            // Growth without a full repaint needs just the new edges: from 100x50 to 120x60 the
            // strips are 100,0-120,60 and 0,50-120,60. Shrinking adds no strip.
            if (newW > oldW) {
                Rect strip{oldW, 0, newW, newH};
                invalidate(r, &strip, true);
            }
            if (newH > oldH) {
                Rect strip{0, oldH, newW, newH};
                invalidate(r, &strip, true);
            }
        }
    }
    WindowPos pos{h,
                  nullptr,
                  to.left,
                  to.top,
                  to.right - to.left,
                  to.bottom - to.top,
                  flags | (moved ? 0u : Swp::NoMove) | (sized ? 0u : Swp::NoSize)};
    if (stateChanged)
        pos.flags &= ~Swp::NoSize; // a new show state is reported even at the same size
    // Sent even when nothing moved, and left until last because the handler may destroy the
    // window; r is not used after it.
    send(r, Msg::WindowPosChanged, 0, reinterpret_cast<LParam>(&pos));
}

} // namespace

bool setWindowPos(Window window, Window insertAfter, int x, int y, int cx, int cy,
                  std::uint32_t flags) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    WindowPos pos{window, insertAfter, x, y, cx, cy, flags};
    // Filling in the current position makes place find no move, whatever x and y the caller
    // passed.
    if (flags & Swp::NoMove) {
        pos.x = r->rect.left;
        pos.y = r->rect.top;
    }
    if (flags & Swp::NoSize) {
        pos.cx = r->rect.right - r->rect.left;
        pos.cy = r->rect.bottom - r->rect.top;
    }
    // The handler gets a pointer to pos and may change it, so the code below reads position, size
    // and flags from pos, not from the arguments.
    send(r, Msg::WindowPosChanging, 0, reinterpret_cast<LParam>(&pos));
    if (!(r = find(window)))
        return false;
    if (!(pos.flags & Swp::NoZOrder)) {
        auto& siblings = r->parent ? r->parent->children : topLevels();
        if (pos.insertAfter == zOrderTop) {
            raise(r);
        } else if (WindowRec* after = find(pos.insertAfter);
                   after && after != r && after->parent == r->parent) {
            // Removed first so that the position of after is looked up in the shortened list:
            // moving A behind C in A, B, C gives B, C and then B, C, A. An insertAfter that is r
            // itself or has another parent does not reach this branch.
            siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
            siblings.insert(std::find(siblings.begin(), siblings.end(), after) + 1, r);
        } else if (pos.insertAfter == zOrderBottom) {
            siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
            siblings.push_back(r);
        }
        if (r->parent && r->visible())
            invalidate(r, nullptr, true);
    }
    // A negative size counts as zero: x = 10 with cx = -5 gives a right edge of 10.
    Rect to{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    // The show and hide bits are taken out because showWindow handles them afterwards, once the
    // window is at its new place.
    place(r, to, pos.flags & ~(Swp::ShowWindow | Swp::HideWindow), false);
    if ((pos.flags & Swp::ShowWindow) && find(window))
        showWindow(window, (pos.flags & Swp::NoActivate) ? Show::ShowNA : Show::Show);
    if ((pos.flags & Swp::HideWindow) && find(window))
        showWindow(window, Show::Hide);
    // Activation needs both flags absent, so a call that leaves the z-order alone does not
    // activate. find is tested before r is read, since the calls above may have destroyed the
    // window.
    if (!(pos.flags & (Swp::NoActivate | Swp::NoZOrder)) && find(window) && !r->parent &&
        r->visible())
        setActiveWindow(window);
    return find(window) != nullptr;
}

// The null insertAfter has no effect because NoZOrder is set.
bool moveWindow(Window window, int x, int y, int cx, int cy, bool repaint) {
    return setWindowPos(window, nullptr, x, y, cx, cy,
                        Swp::NoZOrder | Swp::NoActivate | (repaint ? 0u : Swp::NoRedraw));
}

// ---- Visibility and state ----

namespace {

// Where a minimised top-level window sits: a caption-high box at the bottom of the work area.
Rect minimizedRect(const WindowRec* r) {
    Rect work = screenInfo().workArea;
    int h = Metric::Caption + 2 * Metric::DlgFrame;
    // The slot is the number of other minimised top-level windows: with two of them, the box
    // starts two widths from the left of the work area.
    int slot = 0;
    for (const WindowRec* t : topLevels()) {
        if (t != r && t->minimized())
            ++slot;
    }
    int x = work.left + slot * Metric::MinimizedWidth;
    return Rect{x, work.bottom - h, x + Metric::MinimizedWidth, work.bottom};
}

Rect maximizedRect(WindowRec* r) {
    // A child fills its parent's client area, whose 0,0 origin matches the coordinates a child's
    // rect uses.
    Rect work = r->parent ? clientRect(r->parent->handle) : screenInfo().workArea;
    MinMaxInfo mm;
    mm.maxSize = Point{work.right - work.left, work.bottom - work.top};
    mm.maxPosition = Point{work.left, work.top};
    mm.minTrackSize = Point{112, 27};
    mm.maxTrackSize = mm.maxSize;
    // The handler may override the proposed size and position. It may also destroy the window, so
    // the caller must look the handle up again.
    send(r, Msg::GetMinMaxInfo, 0, reinterpret_cast<LParam>(&mm));
    return Rect{mm.maxPosition.x, mm.maxPosition.y, mm.maxPosition.x + mm.maxSize.x,
                mm.maxPosition.y + mm.maxSize.y};
}

// The next top-level window to activate when r gives activation away.
WindowRec* nextToActivate(WindowRec* r) {
    // A usable owner comes before the z-order search, even if it is minimised; the search below
    // skips minimised windows.
    if (r->owner && r->owner->visible() && r->owner->enabled() && !r->owner->dying)
        return r->owner;
    for (WindowRec* t : topLevels()) {
        if (t != r && t->visible() && t->enabled() && !t->dying && !t->minimized())
            return t;
    }
    return nullptr;
}

void activateNext(WindowRec* r) {
    if (activeWindow() != r->handle)
        return;
    WindowRec* next = nextToActivate(r);
    setActiveWindow(next ? next->handle : nullptr);
}

} // namespace

// Returns whether the window was visible before the call, not whether the call succeeded.
bool showWindow(Window window, int command) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    bool was = r->visible();
    bool top = !r->parent;
    if (command == Show::Hide) {
        if (!was)
            return false;
        send(r, Msg::ShowWindow, 0, 0);
        if (!(r = find(window)))
            return was;
        // The bit is cleared before windowHidden and activateNext run, so handlers called from
        // them already see the window as hidden.
        r->style &= ~Style::Visible;
        windowHidden(r);
        if ((r = find(window)) && top)
            activateNext(r);
        return was;
    }

    // Child windows are not activated by showing them, nor are top-level windows under the four
    // commands excluded here.
    bool activate = top && command != Show::NoActivate && command != Show::ShowNA &&
                    command != Show::MinNoActive && command != Show::Minimize;
    if (!was) {
        send(r, Msg::ShowWindow, 1, 0);
        if (!(r = find(window)))
            return was;
    }
    switch (command) {
    case Show::Minimize:
    case Show::ShowMinimized:
    case Show::MinNoActive:
        if (!r->minimized()) {
            // For a maximised window, rect is the maximised rectangle, so the normal one saved
            // earlier must be kept.
            if (!r->maximized())
                r->normal = r->rect;
            // The state bits change before place runs; otherwise place would store the minimised
            // box as the normal rectangle.
            r->style = (r->style | Style::Minimize) & ~Style::Maximize;
            // A minimised child keeps its rect; just its client area becomes empty.
            place(r, top ? minimizedRect(r) : r->rect, Swp::NoZOrder, true);
        }
        break;
    case Show::Maximize:
        if (!r->maximized()) {
            if (!r->minimized())
                r->normal = r->rect;
            // Worked out before the style changes, so the GetMinMaxInfo handler still sees the
            // window in its earlier state.
            Rect to = maximizedRect(r);
            if (!(r = find(window)))
                return was;
            r->style = (r->style | Style::Maximize) & ~Style::Minimize;
            place(r, to, Swp::NoZOrder, true);
        }
        break;
    case Show::Normal:
    case Show::Restore:
        if (r->minimized() || r->maximized()) {
            // Both bits are cleared first, so place computes the client area with the full frame
            // again.
            r->style &= ~(Style::Minimize | Style::Maximize);
            place(r, r->normal, Swp::NoZOrder, true);
        }
        break;
    default:
        break;
    }
    if (!(r = find(window)))
        return was;
    // The window becomes visible after it has been placed, so it is not shown at its old position
    // first.
    if (!r->visible()) {
        r->style |= Style::Visible;
        screenChanged();
        invalidate(r, nullptr, true);
    }
    if (activate)
        setActiveWindow(window);
    else if (top && (command == Show::Minimize || command == Show::MinNoActive))
        activateNext(r);
    return was;
}

void showWindow(Window window, bool visible) {
    showWindow(window, visible ? Show::Show : Show::Hide);
}

bool isWindowVisible(Window window) {
    WindowRec* r = find(window);
    for (; r; r = r->parent) {
        if (!r->visible())
            return false;
    }
    // The loop also ends with null for an unknown handle, so a second lookup tells that apart from
    // a fully visible chain.
    return find(window) != nullptr;
}

bool isIconic(Window window) {
    WindowRec* r = find(window);
    return r && r->minimized();
}

bool isZoomed(Window window) {
    WindowRec* r = find(window);
    return r && r->maximized();
}

Placement windowPlacement(Window window) {
    Placement p;
    WindowRec* r = findOrFail(window);
    if (!r)
        return p;
    // rect holds the box or the maximised rectangle in those states, so the saved normal one is
    // reported instead.
    p.normal = (r->minimized() || r->maximized()) ? r->normal : r->rect;
    // Hidden is tested first: a window that is both hidden and minimised reports Hide.
    if (!r->visible())
        p.showCmd = Show::Hide;
    else if (r->minimized())
        p.showCmd = Show::ShowMinimized;
    else if (r->maximized())
        p.showCmd = Show::Maximize;
    else
        p.showCmd = Show::Normal;
    return p;
}

// Returns whether the window was disabled before, so enabling a disabled window gives true. An
// unknown handle gives false.
bool enableWindow(Window window, bool enable) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    bool wasDisabled = !r->enabled();
    // No change of state means no Enable message.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        r->style &= ~Style::Disabled;
    } else {
        // Set before windowDisabled, which takes capture and focus away from the window and its
        // children; handlers run by that already see it disabled.
        r->style |= Style::Disabled;
        windowDisabled(r);
    }
    if ((r = find(window)) != nullptr)
        send(r, Msg::Enable, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool isWindowEnabled(Window window) {
    WindowRec* r = find(window);
    return r && r->enabled();
}

} // namespace plat
