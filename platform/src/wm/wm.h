#pragma once
// The window manager's records, shared by its parts (tree, geometry, painting, input).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/input.h"
#include "plat/menu.h"
#include "plat/window.h"
#include "wm/scrollbar.h"

namespace plat::wm {

struct ClassRec {
    WindowClass cls;
    std::vector<std::intptr_t> longs;
    int windows = 0; // live windows of the class
};

struct WindowRec {
    Window handle = nullptr;
    std::shared_ptr<ClassRec> cls;
    WindowProc proc = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    WindowRec* parent = nullptr;
    WindowRec* owner = nullptr;
    std::vector<WindowRec*> children; // z-order, topmost first
    Rect rect;                        // window rectangle in the parent's client coordinates
    Rect normal;                      // the restored rectangle, same coordinates
    std::intptr_t id = 0;             // control id, or a top-level window's menu
    Instance instance = nullptr;
    std::intptr_t userData = 0;
    std::vector<std::intptr_t> extra;
    std::string text;
    bool hasMenu = false;
    IconHandle icon = nullptr; // its own, over the class's
    Menu menuBar = nullptr;
    Menu systemMenu = nullptr;
    LResult ncPressed = 0; // the caption button held down, or 0
    ScrollBarState hScroll;
    ScrollBarState vScroll;
    bool dying = false;
    bool destroyed = false; // Destroy has been sent
    std::uint64_t created = 0;

    // Painting: the update region (client coordinates) and whether it wants erasing.
    std::vector<Rect> update;
    bool erase = false;
    bool painting = false;
    std::vector<Rect> paintClip; // surface coordinates, while painting

    // A top-level window's pixels, the size of its window rectangle.
    std::vector<std::uint32_t> surface;
    int surfaceW = 0;
    int surfaceH = 0;

    bool visible() const { return style & Style::Visible; }
    bool enabled() const { return !(style & Style::Disabled); }
    bool minimized() const { return style & Style::Minimize; }
    bool maximized() const { return style & Style::Maximize; }
    bool isChild() const { return parent != nullptr; }
};

// The live record a handle names, or null (stale, null or foreign handles). The Fail form
// sets lastError InvalidHandle.
WindowRec* find(Window w);
WindowRec* findOrFail(Window w);

// Top-level windows, topmost first.
std::vector<WindowRec*>& topLevels();
WindowRec* topOf(WindowRec* r);
// Every live window in creation order.
std::vector<WindowRec*> allWindows();

LResult send(WindowRec* r, std::uint32_t message, WParam w, LParam l);

// Geometry helpers.
Insets insetsOf(const WindowRec* r);   // frame, menu and scroll bars
Rect clientRectOf(const WindowRec* r); // client area in the parent's client coordinates
Point clientOriginOnScreen(const WindowRec* r);
Point windowOriginOnScreen(const WindowRec* r);
// Offset of the window's client origin within its top-level surface.
Point clientOriginInSurface(const WindowRec* r);
bool visibleOnScreen(const WindowRec* r); // itself and its ancestors visible, not minimised
void raise(WindowRec* r);                 // to the top of its siblings, with its owned windows

// Painting helpers.
void invalidate(WindowRec* r, const Rect* client, bool erase);
void resizeSurface(WindowRec* r);
void forgetPaint(WindowRec* r);
std::vector<Rect> visibleClip(const WindowRec* r); // surface coordinates
// The window's frame, caption, menu bar and scroll bars as far as they show (surface
// coordinates), and where the window's top left lies in its top-level surface.
std::vector<Rect> frameClip(const WindowRec* r);
Point windowOriginInSurface(const WindowRec* r);
void clipToAncestors(const WindowRec* r, std::vector<Rect>& clip);
void fillBackground(WindowRec* r);

// Input and focus helpers.
void windowGoing(WindowRec* r); // focus, activation and capture leave a dying window
void windowHidden(WindowRec* r);
void windowDisabled(WindowRec* r);
void resetInput();

// Rectangles.
inline bool isEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? Rect{} : r;
}
inline bool contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline bool containsRect(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
inline Rect offset(const Rect& r, int dx, int dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
// a minus b as up to four disjoint rectangles appended to out.
void subtract(const Rect& a, const Rect& b, std::vector<Rect>& out);
void subtractFrom(std::vector<Rect>& region, const Rect& b);
void addTo(std::vector<Rect>& region, const Rect& r);
Rect bounds(const std::vector<Rect>& region);

inline LParam packPoint(Point p) {
    return static_cast<LParam>((static_cast<std::uint32_t>(p.y & 0xFFFF) << 16) |
                               (static_cast<std::uint32_t>(p.x) & 0xFFFFu));
}
inline Point unpackPoint(LParam l) {
    return Point{static_cast<std::int16_t>(l & 0xFFFF),
                 static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

} // namespace plat::wm
