#pragma once
// Accelerator tables: keys that become commands to a window.
#include <cstdint>

#include "plat/msg.h"
#include "plat/resource.h"

namespace plat {

// Whether command is enabled in the menu of window. The menus install the query that knows;
// until then (and after setMenuCommandQuery(nullptr)) every command counts as enabled.
using MenuCommandQuery = bool (*)(Window window, std::uint16_t command);
void setMenuCommandQuery(MenuCommandQuery query);
bool menuCommandEnabled(Window window, std::uint16_t command);

// Offers a message to a table. A key-down (or, for character entries, a character message)
// that matches an entry, with exactly the entry's Shift, Control and Alt state, is taken: its
// command is sent to target as Msg::Command (low word the command, high word 1), unless the
// command is greyed in target's menu, in which case the key is taken and does nothing.
// Answers whether the message was taken; never for a null table or a target that is gone.
bool translateAccelerator(Window target, const AccelTableResource* table, const Message& msg);

} // namespace plat
