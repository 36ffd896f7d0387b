/*
 * Keeps one bit per key code, changed by the messages handed to noteInput, so keyDown reports the
 * state as of the last message noted rather than asking the hardware.
 */
#include "plat/keyboard.h"

#include <bitset>

#include "keyboard_state.h"
#include "plat/msg.h"

namespace plat {

namespace {

std::bitset<256> g_down;

// The left and right codes of the three modifiers.
constexpr std::uint32_t kLeftShift = 0xA0, kRightShift = 0xA1;
constexpr std::uint32_t kLeftControl = 0xA2, kRightControl = 0xA3;
constexpr std::uint32_t kLeftMenu = 0xA4, kRightMenu = 0xA5;

bool down(std::uint32_t vk) {
    return vk < g_down.size() && g_down.test(vk);
}

} // namespace

bool keyDown(std::uint32_t vk) {
    switch (vk) {
    // A modifier counts as down through its general bit or either side's: with just 0xA1 set,
    // Key::Shift reads true and 0xA0 false.
    case Key::Shift:
        return down(Key::Shift) || down(kLeftShift) || down(kRightShift);
    case Key::Control:
        return down(Key::Control) || down(kLeftControl) || down(kRightControl);
    case Key::Menu:
        return down(Key::Menu) || down(kLeftMenu) || down(kRightMenu);
    default:
        return down(vk);
    }
}

namespace detail {

void noteInput(const Message& msg) {
    // Codes from 256 up are dropped first, because set and reset throw std::out_of_range for them.
    if (msg.wParam >= g_down.size())
        return;
    switch (msg.message) {
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        g_down.set(msg.wParam);
        break;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        g_down.reset(msg.wParam);
        break;
    default:
        break;
    }
}

void resetKeyboard() {
    g_down.reset();
}

} // namespace detail

} // namespace plat
