#include "ui_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "plat/queue.h"

namespace plat {

namespace {
// Default-constructed: no thread is named yet.
std::atomic<std::thread::id> g_uiThread{};
} // namespace

void setUiThread() {
    g_uiThread.store(std::this_thread::get_id());
}

bool onUiThread() {
    // Until a thread is named, no thread counts: a post then leaves the window table alone.
    return g_uiThread.load() == std::this_thread::get_id();
}

namespace detail {

bool onForeignThread() {
    const std::thread::id named = g_uiThread.load(std::memory_order_relaxed);
    return named != std::thread::id{} && named != std::this_thread::get_id();
}

void reportForeignThread(const char* what) {
    std::fprintf(stderr,
                 "plat: %s used from a thread other than the user-interface thread; only "
                 "postMessage may be called there\n",
                 what);
    std::fflush(stderr);
    std::abort();
}

} // namespace detail
} // namespace plat
