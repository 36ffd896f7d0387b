/*
 * Describes the dialog entirely as compile-time constants: control ids and style bits are combined
 * into the item array, and the template takes that array together with its own frame, size and
 * font. Item order matters, since the Tab key moves through the controls in that order, from the
 * machine list to the bankroll field.
 */
#pragma once
// The machine selection dialog's template (801), as resource data for the game's resource
// table: the machine list, the hot-list buttons, Help, OK and Exit, the stakes, the buy-in
// and the bankroll. Positions and sizes are dialog units of its 8-point font.
#include <array>
#include <cstdint>

#include "plat/resource.h"

namespace machinedlg {

constexpr std::uint16_t kTemplateId = 801;

// Control ids.
enum : std::uint16_t {
    kList = 1005,
    kExit = 1007,
    kStakes = 1012,
    kBuyin = 1014,
    kBankroll = 1016,
    kHotNote = 1017,
    kAdd = 1018,
    kShowHot = 1019,
    kDelete = 1020,
    kHelp = 1021,
    kReset = 1023,
    kOk = 8051,
    // Shared by the fixed captions and group boxes, so looking it up cannot tell one from another.
    kLabel = 0xFFFF,
};

namespace style {
// The values the platform's controls read; a template is plain data, so they are spelt out.
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t TabStop = 0x00010000;
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ModalFrame = 0x80;
inline constexpr std::uint32_t SetFont = 0x40;

// From here on the low bits mean different things to each control class: 0x1 is ListNotify on a
// list box but DefPushButton on a button, so they must not be mixed across classes.
inline constexpr std::uint32_t ListNotify = 0x0001;
inline constexpr std::uint32_t ListOwnerDrawFixed = 0x0010;
// An owner-drawn list keeps no text of its own unless this bit is set; with it, lines can still be
// fetched as strings while the owner paints them.
inline constexpr std::uint32_t ListHasStrings = 0x0040;
inline constexpr std::uint32_t ListNoIntegralHeight = 0x0100;
inline constexpr std::uint32_t DefPushButton = 0x1;
// Button kinds are numbers in the low bits, not flags: 0x7 already contains 0x1, so a button takes
// just one of them.
inline constexpr std::uint32_t GroupBox = 0x7;
// The player can pick a stake but not type one. The item's height of 62 includes the dropped-down
// list.
inline constexpr std::uint32_t ComboDropDownList = 0x0003;
inline constexpr std::uint32_t EditRight = 0x0002;
inline constexpr std::uint32_t EditAutoHScroll = 0x0080;

inline constexpr std::uint32_t Item = Child | Visible;
// Comes to 0x50010000. Controls with plain Item, such as the captions, are passed over by the Tab
// key.
inline constexpr std::uint32_t Tab = Item | TabStop;
} // namespace style

using plat::DialogItemResource;

// clang-format off
inline constexpr std::array<DialogItemResource, 16> kItems = {{
    {"listbox", "", kList,
     style::Tab | style::Border | style::VScroll | style::ListOwnerDrawFixed |
         style::ListHasStrings | style::ListNotify | style::ListNoIntegralHeight,
     0, 7, 7, 177, 144},
    {"button", "Hotlist", kLabel, style::Item | style::GroupBox, 0, 189, 7, 79, 88},
    {"button", "&Add", kAdd, style::Tab, 0, 195, 22, 65, 14},
    {"button", "&Delete", kDelete, style::Tab, 0, 195, 46, 65, 14},
    {"button", "Show &Hotlist", kShowHot, style::Tab, 0, 195, 70, 65, 14},
    {"button", "&Help", kHelp, style::Tab, 0, 196, 105, 65, 14},
    {"button", "&OK", kOk, style::Tab | style::DefPushButton, 0, 196, 129, 65, 14},
    {"button", "E&xit Slots", kExit, style::Tab, 0, 196, 154, 65, 14},
    {"static", "* machine is in hotlist", kHotNote, style::Item, 0, 7, 153, 146, 8},
    {"static", "Stakes:", kLabel, style::Item, 0, 7, 172, 59, 12},
    {"combobox", "", kStakes, style::Tab | style::VScroll | style::ComboDropDownList, 0, 72, 173,
     45, 62},
    {"static", "Coins in machine:", kLabel, style::Item, 0, 7, 191, 59, 12},
    {"edit", "", kBuyin, style::Tab | style::Border | style::EditAutoHScroll, 0, 72, 190, 45, 12},
    {"button", "Total Bankroll:", kLabel, style::Item | style::GroupBox, 0, 125, 175, 143, 28},
    {"button", "&Reset", kReset, style::Tab, 0, 133, 185, 43, 14},
    {"edit", "", kBankroll,
     style::Tab | style::Border | style::EditRight | style::EditAutoHScroll, 0, 181, 185, 81,
     14},
}};
// clang-format on

inline constexpr plat::DialogResource kTemplate{
    kTemplateId,
    style::Popup | style::Caption | style::SysMenu | style::ModalFrame | style::SetFont |
        style::Visible,
    0,
    0,
    0,
    275,
    210,
    "Select Machine",
    "MS Sans Serif",
    8,
    kItems,
};

} // namespace machinedlg
