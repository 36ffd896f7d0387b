/*
 * Gives a millisecond tick count from the source installed with setClockSource, or from the
 * monotonic system clock while there is none.
 */
#include "plat/clock.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {

std::atomic<ClockSource> g_source{nullptr};

Ticks realTicks() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<Ticks>(ms);
}

} // namespace

Ticks tickCount() {
    ClockSource s = g_source.load(std::memory_order_acquire);
    return s ? s() : realTicks();
}

// Null goes back to the system clock.
void setClockSource(ClockSource source) {
    g_source.store(source, std::memory_order_release);
}

} // namespace plat
