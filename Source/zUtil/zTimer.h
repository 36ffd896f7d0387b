#pragma once
// Millisecond timers on the user-interface thread, and the library's one clock.
#include <cstdint>

class zTimer {
public:
    // Milliseconds since an arbitrary origin. The value wraps after about 49.7 days, so two
    // readings are compared by their signed difference, never with < on the raw values.
    static std::uint32_t getCurTime();
};
