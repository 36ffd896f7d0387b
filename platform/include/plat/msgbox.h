#pragma once
// Message boxes: a dialog of the dialog manager with a text (line breaks as "\r\n" or "\n"),
// an icon, a row of buttons and a default button, run in the one modal loop.
//
// The keyboard is the dialog manager's: Enter presses the default button (or the one with the
// focus), Esc and Close answer Cancel when the box has a Cancel button (OK when OK is its only
// button), Tab and the arrows move between the buttons, mnemonics press theirs.
//
// A backend that reports no one to answer (the headless backend with no scripted input to
// come) does not show the box: its caption and text go to the backend's messageBox record
// and the default button is the answer.
//
// User-interface thread only.
#include <cstdint>
#include <string>

#include "plat/msg.h"

namespace plat {

namespace Msg {
inline constexpr std::uint32_t Help = 0x0053; // lParam: the box
} // namespace Msg

namespace MsgBox {
// The button set.
inline constexpr std::uint32_t Ok = 0x0;
inline constexpr std::uint32_t OkCancel = 0x1;
inline constexpr std::uint32_t AbortRetryIgnore = 0x2;
inline constexpr std::uint32_t YesNoCancel = 0x3;
inline constexpr std::uint32_t YesNo = 0x4;
inline constexpr std::uint32_t RetryCancel = 0x5;
inline constexpr std::uint32_t TypeMask = 0xF;
// The icon.
inline constexpr std::uint32_t IconHand = 0x10;
inline constexpr std::uint32_t IconQuestion = 0x20;
inline constexpr std::uint32_t IconExclamation = 0x30;
inline constexpr std::uint32_t IconAsterisk = 0x40;
inline constexpr std::uint32_t IconMask = 0xF0;
// The default button (the first without either).
inline constexpr std::uint32_t DefButton2 = 0x100;
inline constexpr std::uint32_t DefButton3 = 0x200;
inline constexpr std::uint32_t DefMask = 0xF00;
// Every top-level window of the thread is disabled while the box runs.
inline constexpr std::uint32_t TaskModal = 0x2000;
// Adds a Help button; pressing it sends Help to the owner.
inline constexpr std::uint32_t Help = 0x4000;
} // namespace MsgBox

// Shows the box and answers the DialogId (plat/dialog.h) of the button pressed, or 0 when the
// box could not be made (lastError set).
int messageBox(Window owner, const std::string& text, const std::string& caption,
               std::uint32_t style);

} // namespace plat
