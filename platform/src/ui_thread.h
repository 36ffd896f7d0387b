#pragma once
// The layer's threading rule, checked. Every call but postMessage belongs to the
// user-interface thread (the one named by setUiThread, or that installed the backend). Debug
// and sanitizer builds check it where every call passes: the queue's entry points and the
// handle tables that windows, drawing objects and contexts live in. A call from another thread
// stops the program at once with a line naming what it touched, instead of corrupting a table
// that has no lock. Release builds compile the check away.
#ifndef PLAT_CHECK_THREAD
#define PLAT_CHECK_THREAD 0
#endif

namespace plat::detail {

// True when a user-interface thread has been named and the caller is another thread.
bool onForeignThread();
[[noreturn]] void reportForeignThread(const char* what);

inline void requireUiThread(const char* what) {
    if constexpr (PLAT_CHECK_THREAD) {
        if (onForeignThread())
            reportForeignThread(what);
    }
}

} // namespace plat::detail
