#pragma once
// The window manager: window classes, the window tree, geometry and state, and painting.
// Focus, input and cursors are in plat/input.h, the screen in plat/desktop.h.
//
// Handles carry a generation count, so a stale one is detected and never names a newer
// window. Everything here runs on the user-interface thread.
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/msg.h"

namespace plat {

using WindowProc = LResult (*)(Window window, std::uint32_t message, WParam w, LParam l);
// The module a class or window belongs to (opaque to the window manager).
using Instance = const void*;
struct CursorTag;
using CursorHandle = CursorTag*;
struct IconTag;
using IconHandle = IconTag*;

namespace ClassStyle {
inline constexpr std::uint32_t VRedraw = 0x0001; // repaint the whole client when the height changes
inline constexpr std::uint32_t HRedraw = 0x0002; // ... when the width changes
inline constexpr std::uint32_t DblClks = 0x0008; // double clicks are synthesised
inline constexpr std::uint32_t NoClose = 0x0200; // no close box; close commands are ignored
inline constexpr std::uint32_t GlobalClass = 0x4000;
} // namespace ClassStyle

namespace Style {
inline constexpr std::uint32_t Overlapped = 0x00000000;
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Minimize = 0x20000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Disabled = 0x08000000;
inline constexpr std::uint32_t ClipSiblings = 0x04000000;
inline constexpr std::uint32_t ClipChildren = 0x02000000;
inline constexpr std::uint32_t Maximize = 0x01000000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t DlgFrame = 0x00400000;
inline constexpr std::uint32_t Caption = Border | DlgFrame;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t HScroll = 0x00100000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ThickFrame = 0x00040000;
inline constexpr std::uint32_t Group = 0x00020000;
inline constexpr std::uint32_t TabStop = 0x00010000;
inline constexpr std::uint32_t MinimizeBox = 0x00020000; // shares Group's bit (top-level only)
inline constexpr std::uint32_t MaximizeBox = 0x00010000; // shares TabStop's bit
inline constexpr std::uint32_t ModalFrame = 0x00000080;  // dialog style: a dialog frame
} // namespace Style

namespace ExStyle {
inline constexpr std::uint32_t DlgModalFrame = 0x00000001;
inline constexpr std::uint32_t Transparent = 0x00000020;
inline constexpr std::uint32_t WindowEdge = 0x00000100;
inline constexpr std::uint32_t ClientEdge = 0x00000200;
inline constexpr std::uint32_t StaticEdge = 0x00020000;
} // namespace ExStyle

// A class's background: an XRGB colour, or none (the window erases nothing itself).
inline constexpr std::uint32_t noBackground = 0xFF000000u;

// System colours the layer paints with, as framebuffer pixels (0x00RRGGBB).
enum class SysColor { Desktop, Window, ButtonFace, WindowFrame, ActiveCaption, InactiveCaption };
std::uint32_t sysColorXrgb(SysColor c);

struct WindowClass {
    std::string name;
    std::uint32_t style = 0;
    WindowProc proc = nullptr;
    int classExtra = 0;  // bytes of class longs
    int windowExtra = 0; // bytes of window longs: one pointer-wide long per 4 bytes
    Instance instance = nullptr;
    IconHandle icon = nullptr;
    CursorHandle cursor = nullptr;
    std::uint32_t background = noBackground;
};

// Answers false (ClassExists, InvalidParameter) when the name is taken or empty. Names are
// matched without regard to case.
bool registerClass(const WindowClass& cls);
bool unregisterClass(const std::string& name);
std::optional<WindowClass> classInfo(const std::string& name);

namespace ClassLong {
inline constexpr int Background = -10;
inline constexpr int Cursor = -12;
inline constexpr int Icon = -14;
inline constexpr int WindowExtra = -18;
inline constexpr int Proc = -24;
inline constexpr int Style = -26;
} // namespace ClassLong
// The class of the window; a change reaches every window of the class. Answers the old value.
std::intptr_t classLong(Window window, int index);
std::intptr_t setClassLong(Window window, int index, std::intptr_t value);

// ---- Creation and destruction ----

inline constexpr int useDefault = INT_MIN; // a coordinate the window manager chooses

struct CreateParams {
    std::uint32_t exStyle = 0;
    std::string className;
    std::string title;
    std::uint32_t style = 0;
    int x = useDefault;
    int y = useDefault;
    int width = useDefault;
    int height = useDefault;
    // A child's parent; for a top-level window, its owner (taken up to the owner's top level).
    Window parent = nullptr;
    // A child's control id; for a top-level window, its menu bar (a plat::Menu), or 0.
    std::intptr_t id = 0;
    Instance instance = nullptr;
    void* param = nullptr;
};

// What NcCreate and Create carry in lParam.
struct CreateInfo {
    const CreateParams* params;
    Rect rect; // the window's rectangle in its parent's client coordinates (screen for top level)
};

// Sends NcCreate (0 refuses), Create (-1 refuses), then Size and Move; shows the window when
// the style holds Visible. Null on failure, with lastError set.
Window createWindow(const CreateParams& params);

// A plain hidden top-level window of that class with its own procedure, which takes over once
// the window exists (the creation messages get the default handling); the class is made on
// first use when nobody registered it.
Window createWindow(const std::string& className, WindowProc proc, void* userData = nullptr);

// Destroys the windows it owns first; then Destroy goes to the window while its children still
// exist, then each child is destroyed the same way (Destroy ... NcDestroy), and NcDestroy
// comes last to the window itself. Focus, activation and capture leave it. Answers false for a
// stale handle. Messages still queued for it are dropped when they come up.
bool destroyWindow(Window window);

bool isWindow(Window window);

// ---- The tree ----

Window parentWindow(Window window); // null for a top-level window
Window ownerWindow(Window window);
Window topLevelOf(Window window); // the window itself when it is top level

enum class Relation { First, Last, Next, Prev, Owner, Child };
// Siblings in z-order (Next is the one below), the owner, or the topmost child.
Window relatedWindow(Window window, Relation r);

// Every descendant, depth first, each child before its own children, siblings in z-order
// (creation order unless rearranged). The visitor answers false to stop; then this answers
// true. Windows destroyed by the visitor are skipped.
bool enumChildWindows(Window parent, const std::function<bool(Window)>& visit);
// The top-level windows of the user-interface thread, in z-order.
bool enumThreadWindows(const std::function<bool(Window)>& visit);
std::vector<Window> childWindows(Window parent); // the direct children, in z-order

int dlgCtrlId(Window window);
Window dlgItem(Window parent, int id); // the direct child with that id

// The topmost visible direct child containing the client point; the window itself when the
// point is in its client area but on no child; null outside.
Window childWindowFromPoint(Window parent, Point client);
// The deepest visible, enabled window under a screen point (a disabled child counts as part
// of its parent; a disabled top-level window is found itself).
Window windowFromPoint(Point screen);

// The first top-level window of that class (case ignored) in z-order, or null; an empty
// title matches every title.
Window findWindow(const std::string& className, const std::string& title = {});
std::string windowClassName(Window window);

// ---- Window data ----

namespace WindowLong {
inline constexpr int Proc = -4;
inline constexpr int Instance = -6;
inline constexpr int Id = -12;
inline constexpr int Style = -16;
inline constexpr int ExStyle = -20;
inline constexpr int UserData = -21;
// 0, 4, 8 ...: the window's extra longs (one pointer-wide long per 4 bytes of windowExtra).
} // namespace WindowLong
// 0 with lastError InvalidIndex for an index outside the window's longs.
std::intptr_t windowLong(Window window, int index);
// Answers the previous value. Setting Style or ExStyle takes effect at once (visibility,
// enabling, frame insets, clipping).
std::intptr_t setWindowLong(Window window, int index, std::intptr_t value);

void* windowUserData(Window window);
void setWindowUserData(Window window, void* userData);
WindowProc windowProc(Window window);
// Subclassing: answers the previous procedure, which the new one chains to.
WindowProc setWindowProc(Window window, WindowProc proc);
LResult callWindowProc(WindowProc proc, Window window, std::uint32_t message, WParam w, LParam l);

std::uint32_t windowStyle(Window window);
std::uint32_t windowExStyle(Window window);
// A window's own icon, which wins over its class's; answers the previous one.
IconHandle setWindowIcon(Window window, IconHandle icon);
IconHandle windowIcon(Window window); // its own, else its class's

// Whether a top-level window carries a menu bar.
bool windowHasMenu(Window window);

// Text goes through SetText / GetText / GetTextLength, so a window may keep its own.
bool setWindowText(Window window, const std::string& text);
std::string windowText(Window window);
int windowTextLength(Window window);

// ---- Geometry ----

Rect windowRect(Window window); // screen coordinates
Rect clientRect(Window window); // (0, 0, width, height)
Point clientToScreen(Window window, Point p);
Point screenToClient(Window window, Point p);

// Frame metrics, shared by the layout and adjustWindowRect.
namespace Metric {
inline constexpr int Caption = 18;
inline constexpr int ThinFrame = 1;
inline constexpr int DlgFrame = 3;
inline constexpr int ThickFrame = 4;
inline constexpr int MenuBar = 19;
inline constexpr int ClientEdge = 2;
inline constexpr int StaticEdge = 1;
inline constexpr int ScrollBar = 16;
inline constexpr int MinimizedWidth = 160;
} // namespace Metric
struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The space of the frame, caption and menu bar around a client area.
Insets frameInsets(std::uint32_t style, std::uint32_t exStyle, bool hasMenu);
// Grows a client rectangle into the window rectangle that holds it.
void adjustWindowRect(Rect& r, std::uint32_t style, bool hasMenu, std::uint32_t exStyle = 0);

namespace Swp {
inline constexpr std::uint32_t NoSize = 0x0001;
inline constexpr std::uint32_t NoMove = 0x0002;
inline constexpr std::uint32_t NoZOrder = 0x0004;
inline constexpr std::uint32_t NoRedraw = 0x0008;
inline constexpr std::uint32_t NoActivate = 0x0010;
inline constexpr std::uint32_t FrameChanged = 0x0020;
inline constexpr std::uint32_t ShowWindow = 0x0040;
inline constexpr std::uint32_t HideWindow = 0x0080;
} // namespace Swp
// Places for setWindowPos's insertAfter besides a sibling.
inline Window const zOrderTop = nullptr;
inline Window const zOrderBottom = reinterpret_cast<Window>(std::uintptr_t{1});

// What WindowPosChanging (may change it) and WindowPosChanged carry.
struct WindowPos {
    Window window;
    Window insertAfter;
    int x, y, cx, cy; // in the parent's client coordinates (screen for top level)
    std::uint32_t flags;
};

// Sends WindowPosChanging and WindowPosChanged; the default handling of the latter sends
// Move and Size. A class with HRedraw / VRedraw has its whole client repainted on a resize.
bool setWindowPos(Window window, Window insertAfter, int x, int y, int cx, int cy,
                  std::uint32_t flags);
bool moveWindow(Window window, int x, int y, int cx, int cy, bool repaint);

// ---- Visibility and state ----

namespace Show {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int ShowMinimized = 2;
inline constexpr int Maximize = 3;
inline constexpr int NoActivate = 4;
inline constexpr int Show = 5;
inline constexpr int Minimize = 6;
inline constexpr int MinNoActive = 7;
inline constexpr int ShowNA = 8;
inline constexpr int Restore = 9;
} // namespace Show
namespace SizeKind {
inline constexpr WParam Restored = 0;
inline constexpr WParam Minimized = 1;
inline constexpr WParam Maximized = 2;
} // namespace SizeKind

// Answers whether the window was visible before.
bool showWindow(Window window, int command);
void showWindow(Window window, bool visible);
// Visible itself and every ancestor visible.
bool isWindowVisible(Window window);
bool isIconic(Window window);
bool isZoomed(Window window);

struct Placement {
    int showCmd = Show::Normal; // Hide, Normal, ShowMinimized or Maximize
    Rect normal;                // the restored rectangle
};
Placement windowPlacement(Window window);

// What GetMinMaxInfo carries; the window may change it.
struct MinMaxInfo {
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

// Answers whether the window was disabled before. Enable goes to the window; a disabled
// window loses the focus.
bool enableWindow(Window window, bool enable);
bool isWindowEnabled(Window window);

// ---- Painting ----

// Adds r (client coordinates; null: the whole client area) to the update region. Without
// ClipChildren the visible children under r are invalidated too; with it, their areas are
// left out of the window's own region.
void invalidateRect(Window window, const Rect* r, bool erase);
void validateRect(Window window, const Rect* r);
void invalidateWindow(Window window); // the whole client area, with erase
void validateWindow(Window window);
bool needsPaint(Window window);
// The update region as disjoint rectangles, and their bounds (empty when none).
std::vector<Rect> updateRegion(Window window);
Rect updateRect(Window window);

struct PaintInfo {
    bool erase = false; // the background still needs erasing (EraseBkgnd answered 0)
    Rect paint;         // bounds of what is to be painted, client coordinates
    std::vector<Rect> region;
};
// Sends EraseBkgnd when the region asks for erasing, then validates the window.
PaintInfo beginPaint(Window window);
void endPaint(Window window, const PaintInfo& info);
// Sends Paint at once when the window has something to paint.
void updateWindow(Window window);

// Where a window's pixels are: its top-level window's surface (XRGB), the window's client
// origin in it, and the visible parts of its client area in surface coordinates (parents and
// siblings above it cut away; children too with ClipChildren). While painting, only the
// update region. The pixels stay where they are until the top-level window is resized.
struct Surface {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    Point origin;
    std::vector<Rect> clip;
};
Surface windowSurface(Window window);
// The same for the window's non-client part: the origin is the window's top left, the clip
// its frame, caption, menu bar and scroll bars (what the layer draws itself).
Surface windowFrameSurface(Window window);
// Fills r (client coordinates) with a solid colour within the window's clip.
void fillClientRect(Window window, const Rect& r, std::uint32_t color);

// The default handling of messages a window procedure does not handle itself.
LResult defWindowProc(Window window, std::uint32_t message, WParam w, LParam l);

// Destroys every window and forgets every class (tests, and the end of a run).
void resetWindows();

} // namespace plat
