#pragma once
// The keyboard's state as the user-interface thread has seen it: a key counts as down from the
// moment its key-down input message is taken from the queue until its key-up is taken. So
// while a message is being handled, the state is the one at the time of that message.
#include <cstdint>

namespace plat {

// Whether the key with that virtual-key code is down. For Shift, Control and Alt (Key::Menu)
// either the generic code or the left or right one counts.
bool keyDown(std::uint32_t vk);

} // namespace plat
