#pragma once
// The window table as the queue and the input router see it.
#include "plat/backend.h"
#include "plat/msg.h"

namespace plat::detail {

// The oldest live window that needs painting (only `only` when it is not null), or null.
Window windowNeedingPaint(Window only);

// Routes an input message from the backend: fills in the window it goes to, turns it into the
// form that window receives, and keeps the key and button state. Answers false when the
// message goes nowhere (or was the backend's application activation, now handled).
bool routeInput(Message& m);

// An input message has been taken from the queue: the key state that programs read follows.
void inputTaken(const Message& m);

// The pointer's screen position as of the last mouse input taken.
Point mouseScreen();

} // namespace plat::detail
