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
inline constexpr std::uint32_t Destroy = 0x0002;
inline constexpr std::uint32_t Paint = 0x000F;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Quit = 0x0012;
inline constexpr std::uint32_t NcDestroy = 0x0082;
inline constexpr std::uint32_t NcMouseMove = 0x00A0;
inline constexpr std::uint32_t NcLButtonDown = 0x00A1;
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t KeyUp = 0x0101;
inline constexpr std::uint32_t Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104;
inline constexpr std::uint32_t SysKeyUp = 0x0105;
inline constexpr std::uint32_t SysChar = 0x0106;
inline constexpr std::uint32_t Timer = 0x0113;
inline constexpr std::uint32_t EnterIdle = 0x0121;
inline constexpr std::uint32_t MouseMove = 0x0200;
inline constexpr std::uint32_t LButtonDown = 0x0201;
inline constexpr std::uint32_t LButtonUp = 0x0202;
inline constexpr std::uint32_t RButtonDown = 0x0204;
inline constexpr std::uint32_t RButtonUp = 0x0205;
inline constexpr std::uint32_t MButtonDown = 0x0207;
inline constexpr std::uint32_t MButtonUp = 0x0208;
// 0x8000..0xBFFF belong to applications; the layer's own class-private messages stay below.
inline constexpr std::uint32_t App = 0x8000;
inline constexpr std::uint32_t AppLast = 0xBFFF;
} // namespace Msg

// Virtual key codes that the layer itself interprets.
namespace Key {
inline constexpr std::uint32_t Back = 0x08;
inline constexpr std::uint32_t Tab = 0x09;
inline constexpr std::uint32_t Return = 0x0D;
inline constexpr std::uint32_t Shift = 0x10;
inline constexpr std::uint32_t Control = 0x11;
inline constexpr std::uint32_t Menu = 0x12;
inline constexpr std::uint32_t Escape = 0x1B;
inline constexpr std::uint32_t Space = 0x20;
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
