#pragma once
// Millisecond timers that call a listener on the user-interface thread, one-shot or
// repeating. Every timer shares one manager, which keeps a single platform timer armed for
// the earliest due time.
#include <cstdint>

#include "zTimerListener.h"

class zTimer {
public:
    zTimer(unsigned long milliseconds, zTimerListener* listener, unsigned long userData,
           bool repeat);
    ~zTimer();
    zTimer(const zTimer&) = delete;
    zTimer& operator=(const zTimer&) = delete;

    // Stops the timer for good; a second call does nothing.
    void cancel();

    bool operator==(const zTimer& other) const { return serial == other.serial; }
    bool operator!=(const zTimer& other) const { return serial != other.serial; }

    void setUserData(unsigned long data) { userData = data; }
    unsigned long getUserData() const { return userData; }

    // The one clock: milliseconds on 32 bits, wrapping after about 49.7 days. Compare two
    // readings by their signed difference.
    static std::uint32_t getCurTime();

private:
    friend class zTimerManager;

    void reset();
    void cycle();
    void dispatch();

    unsigned long userData;
    unsigned long interval;
    std::uint32_t due; // 0: not scheduled
    bool repeat;
    bool active;
    zTimerListener* listener;
    unsigned long serial;
};
