#pragma once
// Messages: the numbers the library relies on, the message record, and window handles.
//
// Numeric values follow the conventional desktop values where the library's code compares or
// computes with them (quit, timer, paint, keys, idle, the 0x8000 application range); they are
// our own constants, written here once.
#include <cstdint>

#include "plat/clock.h"

namespace plat {

// An opaque window handle. It carries a slot and a generation count, so a handle that
// outlived its window is recognised as stale and never reaches a newer window in that slot.
struct WindowTag;
using Window = WindowTag*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

namespace Msg {
inline constexpr std::uint32_t Null = 0x0000;
inline constexpr std::uint32_t Create = 0x0001;
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Move = 0x0003;
inline constexpr std::uint32_t Size = 0x0005;
inline constexpr std::uint32_t Activate = 0x0006;
inline constexpr std::uint32_t SetFocus = 0x0007;
inline constexpr std::uint32_t KillFocus = 0x0008;
inline constexpr std::uint32_t Enable = 0x000A;
inline constexpr std::uint32_t SetText = 0x000C;
inline constexpr std::uint32_t GetText = 0x000D;
inline constexpr std::uint32_t GetTextLength = 0x000E;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t EraseBkgnd = 0x0014;
inline constexpr std::uint32_t ShowWindow = 0x0018;
inline constexpr std::uint32_t ActivateApp = 0x001C;
inline constexpr std::uint32_t CancelMode = 0x001F;
inline constexpr std::uint32_t SetCursor = 0x0020;
inline constexpr std::uint32_t GetMinMaxInfo = 0x0024;
// Owner-drawn items: lParam points at the record of plat/ownerdraw.h.
inline constexpr std::uint32_t DrawItem = 0x002B;
inline constexpr std::uint32_t MeasureItem = 0x002C;
inline constexpr std::uint32_t DeleteItem = 0x002D;
inline constexpr std::uint32_t WindowPosChanging = 0x0046;
inline constexpr std::uint32_t WindowPosChanged = 0x0047;
inline constexpr std::uint32_t NcCreate = 0x0081;
inline constexpr std::uint32_t NcDestroy = 0x0082;
inline constexpr std::uint32_t NcHitTest = 0x0084;
inline constexpr std::uint32_t NcMouseMove = 0x00A0;
inline constexpr std::uint32_t NcLButtonDown = 0x00A1;
inline constexpr std::uint32_t NcLButtonUp = 0x00A2;
inline constexpr std::uint32_t NcRButtonDown = 0x00A4;
inline constexpr std::uint32_t NcRButtonUp = 0x00A5;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104;
inline constexpr std::uint32_t SysKeyUp = 0x0105;
inline constexpr std::uint32_t SysChar = 0x0106;
// wParam: the command id in the low word, 1 in the high word for an accelerator.
inline constexpr std::uint32_t Command = 0x0111;
inline constexpr std::uint32_t SysCommand = 0x0112;
inline constexpr std::uint32_t Timer = 0x0113;
// wParam: the code in the low word, the position in the high word; lParam: the scroll-bar
// control, or null for the window's own bar.
inline constexpr std::uint32_t HScroll = 0x0114;
inline constexpr std::uint32_t VScroll = 0x0115;
inline constexpr std::uint32_t EnterIdle = 0x0121;
// A control asks its parent for its colours: wParam is the control's context, lParam the
// control; the answer is a brush, or 0 for the default colours.
inline constexpr std::uint32_t CtlColorEdit = 0x0133;
inline constexpr std::uint32_t CtlColorListBox = 0x0134;
inline constexpr std::uint32_t CtlColorBtn = 0x0135;
inline constexpr std::uint32_t CtlColorDlg = 0x0136;
inline constexpr std::uint32_t CtlColorScrollBar = 0x0137;
inline constexpr std::uint32_t CtlColorStatic = 0x0138;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t LButtonDblClk = 0x0203;
inline constexpr std::uint32_t RButtonDown = 0x0204;
inline constexpr std::uint32_t RButtonUp = 0x0205;
inline constexpr std::uint32_t RButtonDblClk = 0x0206;
inline constexpr std::uint32_t MButtonDown = 0x0207;
inline constexpr std::uint32_t MButtonUp = 0x0208;
inline constexpr std::uint32_t MButtonDblClk = 0x0209;
inline constexpr std::uint32_t Sizing = 0x0214;
inline constexpr std::uint32_t CaptureChanged = 0x0215;
inline constexpr std::uint32_t Moving = 0x0216;
inline constexpr std::uint32_t EnterSizeMove = 0x0231;
inline constexpr std::uint32_t ExitSizeMove = 0x0232;
// 0x8000..0xBFFF belong to applications; the layer's own class-private messages stay below.
inline constexpr std::uint32_t App = 0x8000;
inline constexpr std::uint32_t AppLast = 0xBFFF;
} // namespace Msg

// Virtual key codes that the layer itself interprets.
namespace Key {
inline constexpr std::uint32_t Cancel = 0x03;
inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Menu = 0x12; // Alt
inline constexpr std::uint32_t Capital = 0x14;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
inline constexpr std::uint32_t Prior = 0x21;
inline constexpr std::uint32_t Next = 0x22;
inline constexpr std::uint32_t End = 0x23;
inline constexpr std::uint32_t Home = 0x24;
inline constexpr std::uint32_t Left = 0x25;
inline constexpr std::uint32_t Up = 0x26;
inline constexpr std::uint32_t Right = 0x27;
inline constexpr std::uint32_t Down = 0x28;
inline constexpr std::uint32_t Insert = 0x2D;
inline constexpr std::uint32_t Delete = 0x2E;
// '0'..'9' and 'A'..'Z' are their own codes.
inline constexpr std::uint32_t Numpad0 = 0x60; // .. Numpad9 = 0x69
inline constexpr std::uint32_t Multiply = 0x6A;
inline constexpr std::uint32_t Add = 0x6B;
inline constexpr std::uint32_t Subtract = 0x6D;
inline constexpr std::uint32_t Decimal = 0x6E;
inline constexpr std::uint32_t Divide = 0x6F;
inline constexpr std::uint32_t F1 = 0x70; // .. F12 = 0x7B
inline constexpr std::uint32_t F4 = 0x73;
inline constexpr std::uint32_t F10 = 0x79;
inline constexpr std::uint32_t NumLock = 0x90;
// Punctuation keys of the layout: ; = , - . / ` [ \ ] '
inline constexpr std::uint32_t Semicolon = 0xBA;
inline constexpr std::uint32_t Equals = 0xBB;
inline constexpr std::uint32_t Comma = 0xBC;
inline constexpr std::uint32_t Minus = 0xBD;
inline constexpr std::uint32_t Period = 0xBE;
inline constexpr std::uint32_t Slash = 0xBF;
inline constexpr std::uint32_t Grave = 0xC0;
inline constexpr std::uint32_t LeftBracket = 0xDB;
inline constexpr std::uint32_t Backslash = 0xDC;
inline constexpr std::uint32_t RightBracket = 0xDD;
inline constexpr std::uint32_t Quote = 0xDE;
} // namespace Key

struct Message {
    Window window = nullptr;
    std::uint32_t message = Msg::Null;
    WParam wParam = 0;
    LParam lParam = 0;
    Ticks time = 0;
    // For key-down input: the character the key produces under the backend's keyboard layout
    // (0 = none). Translation turns it into a character message.
    std::uint32_t character = 0;
};

} // namespace plat
