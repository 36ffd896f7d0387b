#pragma once
// The one millisecond clock: 32 bits, wrapping after about 49.7 days. Compare two readings by
// their signed difference (elapsed()), never with < on the raw values.
#include <cstdint>

namespace plat {

using Ticks = std::uint32_t;

// Milliseconds since an arbitrary origin.
Ticks tickCount();

// Signed distance from `from` to `to`, correct across the wrap.
inline std::int32_t elapsed(Ticks from, Ticks to) {
    return static_cast<std::int32_t>(to - from);
}

// A replacement source of time, for backends that run a virtual clock (tests). Null puts the
// real monotonic clock back.
using ClockSource = Ticks (*)();
void setClockSource(ClockSource source);

} // namespace plat
