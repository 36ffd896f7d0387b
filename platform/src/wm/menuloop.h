#pragma once
// The loop a tracked menu runs in: it owns the thread's messages until the tracking ends.
#include <functional>

#include "plat/msg.h"

namespace plat::wm {

// Hands every message to onMessage, which answers whether the tracking is over; finished is
// asked before each wait. When the queue is empty the owner hears EnterIdle (MenuSource::Menu)
// once before the loop waits. A Quit ends the loop and is posted again for the outer loop.
void runMenuLoop(Window owner, const std::function<bool(Message&)>& onMessage,
                 const std::function<bool()>& finished);

} // namespace plat::wm
