#include "ResidentMemory.h"

#include <cstdio>
#include <unistd.h>

#include "AllocationWatch.h" // whether the sanitizer's allocator interface is there

std::size_t residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    // The first field is the whole size, the second the resident pages.
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0)
        return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(page);
}

std::size_t heapInUseBytes() {
#ifdef PELLAN_ALLOCATION_HOOKS
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

bool heapInUseKnown() {
    return AllocationWatch::available();
}
