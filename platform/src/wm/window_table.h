#pragma once
// The window table as the queue and the input router see it.
#include "plat/backend.h"
#include "plat/msg.h"

namespace plat::detail {

// The oldest live window that needs painting (only `only` when it is not null), or null.
Window windowNeedingPaint(Window only);

// Turns an input event from the backend into the message its window receives, routed to that
// window, and keeps the key state. Answers false when it goes nowhere (a key's state is then
// taken at once) or was handled on the spot (application activation, a quit request).
bool routeInput(const InputEvent& e, Message& out);

// An input message has been taken from the queue: the key state that programs read follows.
void inputTaken(const Message& m);

// The pointer's screen position as of the last mouse input taken.
Point mouseScreen();

} // namespace plat::detail
