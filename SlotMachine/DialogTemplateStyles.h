#pragma once
// The style bits the game's dialog templates are written with. The plug-in sees only the
// platform's resource-table types, so the numbers the dialog manager reads are named here,
// once, with their conventional values.
#include <cstdint>

namespace tmpl {

// Windows.
inline constexpr std::uint32_t Popup = 0x80000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Border = 0x00800000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t VScroll = 0x00200000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t Group = 0x00020000;
inline constexpr std::uint32_t TabStop = 0x00010000;

// Dialogs: a modal frame with caption and system menu, the face the template names.
inline constexpr std::uint32_t ModalFrame = 0x00000080;
inline constexpr std::uint32_t SetFont = 0x00000040;
inline constexpr std::uint32_t ModalDialog = Popup | Caption | SysMenu | ModalFrame | SetFont;

// Buttons.
inline constexpr std::uint32_t PushButton = 0x0;
inline constexpr std::uint32_t DefPushButton = 0x1;
inline constexpr std::uint32_t AutoCheckBox = 0x3;
inline constexpr std::uint32_t GroupBox = 0x7;
inline constexpr std::uint32_t AutoRadioButton = 0x9;

// Statics.
inline constexpr std::uint32_t StaticLeft = 0x0;
inline constexpr std::uint32_t StaticCenter = 0x1;

// Edits.
inline constexpr std::uint32_t AutoHScroll = 0x0080;
inline constexpr std::uint32_t Number = 0x2000;

// List boxes.
inline constexpr std::uint32_t ListNotify = 0x0001;
inline constexpr std::uint32_t NoIntegralHeight = 0x0100;

} // namespace tmpl
