#pragma once
// The one manager behind every zTimer: multiplexes the timers over a single platform timer
// that is always armed for the earliest due time.
//
// A listener may run a loop of its own (a modal dialog or message box): the platform timer
// stays armed while it runs, so the other timers keep popping inside that loop, but a timer
// whose listener is still running is left out until the listener returns (it is never
// re-entered; a repeating one that fell due meanwhile pops once afterwards).
#include <cstdint>
#include <vector>

class zTimer;

class zTimerManager {
public:
    static zTimerManager& instance();

    void add(zTimer* timer);
    void remove(zTimer* timer);

    // Sets the platform timer for the earliest due time, if that changed.
    void rearm();

    // At library unload: cancels the remaining timers and drops the platform timer.
    void shutdown();

    // The id of the armed platform timer, 0 when none (for checks of the one-timer rule).
    std::uintptr_t platformTimer() const { return timerId; }

private:
    zTimerManager() = default;
    void pass();
    void killPlatformTimer();
    bool isRunning(const zTimer* timer) const;
    static void timerProc(std::uintptr_t id, std::uint32_t now);

    std::vector<zTimer*> timers;
    std::vector<zTimer*> popped;
    // Serials of the timers whose listeners are running, innermost last.
    std::vector<unsigned long> running;
    std::uintptr_t timerId = 0;
    std::int64_t armedDue = -1;
};
