#pragma once
// The window manager's records, shared by its parts (tree, geometry, painting, input).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/input.h"
#include "plat/menu.h"
#include "plat/window.h"
#include "region.h"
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
    Region update;
    bool erase = false;
    bool painting = false;
    Region paintClip; // surface coordinates, while painting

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
// sets lastError InvalidWindowHandle.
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
Region visibleClip(const WindowRec* r); // surface coordinates
// The window's frame, caption, menu bar and scroll bars as far as they show (surface
// coordinates), and where the window's top left lies in its top-level surface.
Region frameClip(const WindowRec* r);
Point windowOriginInSurface(const WindowRec* r);
// Marks the screen under the window (frame included) as changed.
void windowChanged(const WindowRec* r);
void clipToAncestors(const WindowRec* r, Region& clip);
void fillBackground(WindowRec* r);

// Input and focus helpers.
void windowGoing(WindowRec* r); // focus, activation and capture leave a dying window
void windowHidden(WindowRec* r);
void windowDisabled(WindowRec* r);
void resetInput();

inline LParam packPoint(Point p) {
    return static_cast<LParam>((static_cast<std::uint32_t>(p.y & 0xFFFF) << 16) |
                               (static_cast<std::uint32_t>(p.x) & 0xFFFFu));
}
inline Point unpackPoint(LParam l) {
    return Point{static_cast<std::int16_t>(l & 0xFFFF),
                 static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

} // namespace plat::wm
