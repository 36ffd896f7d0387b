#pragma once
// What a stretch of a loop cost, counted so that a busy machine cannot fail a sound loop: the
// loop's wake-ups (voluntary context switches of the calling thread: each time it gave the
// processor away in a wait and was woken) are held against what was due in the stretch. Load
// adds none of them, and neither polling (too many) nor spinning in place of a wait (none)
// can pass. Spinning through a wait that returns at once shows in the runnable time instead:
// the time the thread ran or stood ready to run. A spinning loop is runnable all the time, on
// any machine; a sleeping one only for its work and the moments after its wake-ups.
struct IdleCost {
    double wallMs = 0;
    double cpuMs = 0;      // the whole process, every thread (for the record)
    double runnableMs = 0; // the calling thread, running or ready to run
    long wakeups = 0;
    double share() const { return wallMs > 0 ? cpuMs / wallMs : 0; }
    double runnableShare() const { return wallMs > 0 ? runnableMs / wallMs : 0; }
};

namespace idle_cost_detail {
struct Sample {
    double wallMs, cpuMs, runnableMs;
    long wakeups;
};
Sample sample();
} // namespace idle_cost_detail

// Measures body() once, on the calling thread.
template <class Body>
IdleCost measureIdle(Body&& body) {
    idle_cost_detail::Sample a = idle_cost_detail::sample();
    body();
    idle_cost_detail::Sample b = idle_cost_detail::sample();
    return IdleCost{b.wallMs - a.wallMs, b.cpuMs - a.cpuMs, b.runnableMs - a.runnableMs,
                    b.wakeups - a.wakeups};
}
