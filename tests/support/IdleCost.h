#pragma once
// What a stretch of a loop cost, measured so that a busy machine cannot fail a sound loop:
// the processor share is compared against a busy spin measured in the same test (a loaded
// machine slows both alike), and the loop's wake-ups (voluntary context switches of the
// calling thread, which load does not add) are compared against what was due in the stretch.
#include <chrono>

struct IdleCost {
    double wallMs = 0;
    double cpuMs = 0; // the whole process, every thread
    long wakeups = 0; // times the calling thread gave the processor away and was woken
    double share() const { return wallMs > 0 ? cpuMs / wallMs : 0; }
};

// Measures body() once.
template <class Body>
IdleCost measureIdle(Body&& body);

// The share of one processor a busy spin gets over the interval right now: the reference a
// loop's share is held against.
double spinShare(std::chrono::milliseconds interval);

namespace idle_cost_detail {
struct Sample {
    double wallMs, cpuMs;
    long wakeups;
};
Sample sample();
} // namespace idle_cost_detail

template <class Body>
IdleCost measureIdle(Body&& body) {
    idle_cost_detail::Sample a = idle_cost_detail::sample();
    body();
    idle_cost_detail::Sample b = idle_cost_detail::sample();
    return IdleCost{b.wallMs - a.wallMs, b.cpuMs - a.cpuMs, b.wakeups - a.wakeups};
}
