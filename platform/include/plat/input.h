#pragma once
// Input routing, focus, activation, capture, the keyboard and cursors.
//
// The backend's input events (plat/backend.h) become messages when they come up in the
// queue: mouse input to the capture window, or by hit test to the window under the point, with
// SetCursor first and double clicks made for classes that ask for them; keys to the focus
// window, or as system keys to the active window when nothing has the focus; the close button
// as Close to the active window (nothing when none is active); a quit request as the loop's
// Quit. Application activation reaches the top-level windows as ActivateApp.
#include <cstdint>

#include "plat/window.h"

namespace plat {

namespace Hit {
inline constexpr LResult Error = -2;
inline constexpr LResult Transparent = -1;
inline constexpr LResult Nowhere = 0;
inline constexpr LResult Client = 1;
inline constexpr LResult Caption = 2;
inline constexpr LResult SysMenu = 3;
inline constexpr LResult Menu = 5;
inline constexpr LResult HScroll = 6;
inline constexpr LResult VScroll = 7;
inline constexpr LResult MinButton = 8;
inline constexpr LResult MaxButton = 9;
inline constexpr LResult Left = 10;
inline constexpr LResult Right = 11;
inline constexpr LResult Top = 12;
inline constexpr LResult TopLeft = 13;
inline constexpr LResult TopRight = 14;
inline constexpr LResult Bottom = 15;
inline constexpr LResult BottomLeft = 16;
inline constexpr LResult BottomRight = 17;
inline constexpr LResult Border = 18;
inline constexpr LResult Close = 20;
} // namespace Hit

// Edges of a sizing operation (Sizing's wParam, and SysCommand Size + edge).
namespace SizeEdge {
inline constexpr WParam Left = 1;
inline constexpr WParam Right = 2;
inline constexpr WParam Top = 3;
inline constexpr WParam TopLeft = 4;
inline constexpr WParam TopRight = 5;
inline constexpr WParam Bottom = 6;
inline constexpr WParam BottomLeft = 7;
inline constexpr WParam BottomRight = 8;
} // namespace SizeEdge

namespace SysCmd {
inline constexpr WParam Size = 0xF000;
inline constexpr WParam Move = 0xF010;
inline constexpr WParam Minimize = 0xF020;
inline constexpr WParam Maximize = 0xF030;
inline constexpr WParam Close = 0xF060;
inline constexpr WParam Restore = 0xF120;
inline constexpr WParam Default = 0xF160;
inline constexpr WParam Mask = 0xFFF0;
} // namespace SysCmd

// Mouse message wParam flags.
namespace MouseKey {
inline constexpr WParam LButton = 0x01;
inline constexpr WParam RButton = 0x02;
inline constexpr WParam Shift = 0x04;
inline constexpr WParam Control = 0x08;
inline constexpr WParam MButton = 0x10;
} // namespace MouseKey

// Activate's LOWORD(wParam).
namespace ActiveState {
inline constexpr WParam Inactive = 0;
inline constexpr WParam Active = 1;
inline constexpr WParam ClickActive = 2;
} // namespace ActiveState

// Key message lParam: repeat count in the low word; these flags above it.
namespace KeyFlag {
inline constexpr LParam AltDown = 1 << 29;
inline constexpr LParam WasDown = 1 << 30;
inline constexpr LParam Released = LParam{1} << 31;
} // namespace KeyFlag

inline constexpr std::uint32_t doubleClickTime = 500; // ms between the two presses
inline constexpr int doubleClickDistance = 4;         // pixels each way

// ---- Focus and activation ----

// Focus moves with KillFocus (wParam = the new window) to the old window, then SetFocus
// (wParam = the old one) to the new; the new window's top level is activated first. Null
// takes the focus away. Answers the window that had it.
Window setFocus(Window window);
Window focusWindow();

// Activates the top-level window (a child's top level): Activate(Inactive, lParam = new) to
// the old, ActivateApp to the thread's windows when the application was inactive, the window
// raised with the windows it owns, Activate(Active | minimised << 16, lParam = old) to it;
// by default an activated window takes the focus. Answers the previously active window.
Window setActiveWindow(Window window);
Window activeWindow();
// Puts the window in front of the user: the backend's window comes up over the user's
// others, and the window is activated, with the application when it is inactive. A window
// that a modal loop has disabled hands the activation to the topmost enabled window it owns
// (the dialog of that loop), as a click on it would.
bool setForegroundWindow(Window window);
// What a later start of the program asks of the running one: the window comes to the
// foreground and, when minimised, is restored.
void comeForward(Window window);
// Whether the application has the user's attention (the backend's window focus).
bool applicationActive();

// ---- Capture ----

// All mouse input goes to the capture window, in its client coordinates. Answers the window
// that had it; CaptureChanged goes to that one.
Window setCapture(Window window);
bool releaseCapture();
Window captureWindow();

// ---- Keyboard ----
// A key-down is given its character as it is routed, under one layout (US, with Shift, Caps
// Lock and Ctrl as held then: Ctrl+letter is a control character, Esc 27, Return 13, Tab 9);
// translateMessage posts it.

// The state as of the input message last taken from the queue.
bool isKeyDown(std::uint32_t vk);
bool isKeyToggled(std::uint32_t vk); // Caps Lock, Num Lock

// ---- Cursors ----

enum class SystemCursor { Arrow, Wait, IBeam, Cross, No, Hand };
CursorHandle loadCursor(SystemCursor shape);
// A cursor resource of a module, named by its id; the same module and id give the same handle.
CursorHandle loadCursor(Instance module, int id);
// Null hides the cursor. Answers the previous cursor.
CursorHandle setCursor(CursorHandle cursor);
CursorHandle currentCursor();
bool isSystemCursor(CursorHandle cursor, SystemCursor shape);
// Moves the pointer (cursorPos() in plat/system.h reads it).
void setCursorPos(Point screen);

} // namespace plat
