/*
 * Records the size of the biggest allocation between a watch's construction and destruction. The
 * sanitizer calls onMalloc for each allocation, and the open flag decides whether it counts. Flag
 * and maximum are static, shared by all watches, so only one should be alive at a time.
 */
#pragma once
// The largest single allocation made while a watch is open, seen through the sanitizer's
// allocation hooks; without a sanitizer nothing is seen (available() is false).
#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLAN_ALLOCATION_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELLAN_ALLOCATION_HOOKS 1
#endif

#ifdef PELLAN_ALLOCATION_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

class AllocationWatch {
public:
    AllocationWatch() {
        install();
        // Reset before opening, so that no size left from an earlier watch is counted.
        largest() = 0;
        open() = true;
    }
    ~AllocationWatch() { open() = false; }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool available() {
#ifdef PELLAN_ALLOCATION_HOOKS
        return true;
#else
        return false;
#endif
    }
    std::size_t largestSoFar() const {
        return largest();
    }

private:
    static std::atomic<std::size_t>& largest() {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static std::atomic<bool>& open() {
        static std::atomic<bool> value{false};
        return value;
    }
    static void onMalloc(const volatile void*, std::size_t size) {
        if (open() && size > largest())
            largest() = size;
    }
    static void onFree(const volatile void*) {}
    static void install() {
#ifdef PELLAN_ALLOCATION_HOOKS
        // The static local registers the hooks once per process; they stay installed after a watch
        // closes, and onMalloc then ignores what it sees.
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
        (void)installed;
#endif
    }
};
