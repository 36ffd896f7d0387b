#pragma once
// What a combo box and its edit say to each other.
#include <cstdint>

namespace plat::wm::controls {

// From a combo box's edit to the combo box: it gained the focus, or lost it (wParam: to whom).
inline constexpr std::uint32_t comboEditFocus = 0x01F1;
inline constexpr std::uint32_t comboEditBlur = 0x01F2;

} // namespace plat::wm::controls
