#pragma once
// Between the window registry and the queue.
#include "plat/msg.h"

namespace plat::detail {

// The oldest live window that needs painting (only `only` when it is not null), or null.
Window windowNeedingPaint(Window only);

} // namespace plat::detail
