#include "plat/keyboard.h"

#include "plat/input.h"
#include "plat/msg.h"

namespace plat {

namespace {

// The left and right codes of the three modifiers.
constexpr std::uint32_t kLeftShift = 0xA0, kRightShift = 0xA1;
constexpr std::uint32_t kLeftControl = 0xA2, kRightControl = 0xA3;
constexpr std::uint32_t kLeftMenu = 0xA4, kRightMenu = 0xA5;

} // namespace

// One key state serves the whole layer: the window manager's, kept as input is taken from the
// queue. This only folds the sided modifier codes into their generic ones.
bool keyDown(std::uint32_t vk) {
    switch (vk) {
    case Key::Shift:
        return isKeyDown(Key::Shift) || isKeyDown(kLeftShift) || isKeyDown(kRightShift);
    case Key::Control:
        return isKeyDown(Key::Control) || isKeyDown(kLeftControl) || isKeyDown(kRightControl);
    case Key::Menu:
        return isKeyDown(Key::Menu) || isKeyDown(kLeftMenu) || isKeyDown(kRightMenu);
    default:
        return isKeyDown(vk);
    }
}

} // namespace plat
