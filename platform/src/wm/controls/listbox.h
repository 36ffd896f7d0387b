#pragma once
// What a combo box and its drop-down list say to each other.
#include <cstdint>

namespace plat::wm::controls {

// From a combo box's list to the combo box: the mouse button came up on the list.
inline constexpr std::uint32_t comboListClicked = 0x01F0;

} // namespace plat::wm::controls
