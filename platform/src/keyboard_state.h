#pragma once
// Between the queue and the keyboard state.
#include "plat/msg.h"

namespace plat::detail {

// Called for each input message as it is taken from the queue.
void noteInput(const Message& msg);
// Forgets every key (when the queue is reset).
void resetKeyboard();

} // namespace plat::detail
