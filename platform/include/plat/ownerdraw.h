#pragma once
// The records that DrawItem, MeasureItem and DeleteItem carry to the owner of an owner-drawn
// menu item or control. Each starts with the kind of control, so an owner can tell them apart
// before it looks further.
#include <cstdint>

#include "plat/backend.h"
#include "plat/msg.h"

namespace plat {

namespace OwnerDraw {
inline constexpr std::uint32_t Menu = 1;
inline constexpr std::uint32_t ListBox = 2;
inline constexpr std::uint32_t ComboBox = 3;
inline constexpr std::uint32_t Button = 4;
inline constexpr std::uint32_t Static = 5;
} // namespace OwnerDraw

// DrawItem's item states.
namespace ItemState {
inline constexpr std::uint32_t Selected = 0x0001;
inline constexpr std::uint32_t Grayed = 0x0002;
inline constexpr std::uint32_t Disabled = 0x0004;
inline constexpr std::uint32_t Checked = 0x0008;
inline constexpr std::uint32_t Focus = 0x0010;
inline constexpr std::uint32_t Default = 0x0020;
} // namespace ItemState

// DrawItem's actions.
namespace ItemAction {
inline constexpr std::uint32_t DrawEntire = 0x0001;
inline constexpr std::uint32_t Select = 0x0002;
inline constexpr std::uint32_t Focus = 0x0004;
} // namespace ItemAction

struct DcTag;

struct DrawItemInfo {
    std::uint32_t controlType = 0;
    std::uint32_t controlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t action = 0;
    std::uint32_t state = 0;
    Window item = nullptr; // the control, or the menu
    DcTag* dc = nullptr;
    Rect rect;
    std::uintptr_t data = 0;
};

struct MeasureItemInfo {
    std::uint32_t controlType = 0;
    std::uint32_t controlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uintptr_t data = 0;
};

struct DeleteItemInfo {
    std::uint32_t controlType = 0;
    std::uint32_t controlId = 0;
    std::uint32_t itemId = 0;
    Window item = nullptr;
    std::uintptr_t data = 0;
};

} // namespace plat
