#pragma once
// The calling process's memory, for the long-running tests that must show it stays put: the
// resident pages as the kernel counts them, and, under the sanitizers, the heap still in use.
#include <cstddef>

// Bytes resident now (/proc/self/statm: the process's pages held in RAM, the shared
// libraries' it touched included); 0 when the kernel's count cannot be read.
std::size_t residentBytes();

// Bytes of heap allocated and not yet freed, as the sanitizer's allocator counts them: freed
// memory waiting in its quarantine is not counted, so unlike the resident pages this does not
// grow while the quarantine fills. 0 in a build without the sanitizer (heapInUseKnown()
// false).
std::size_t heapInUseBytes();
bool heapInUseKnown();
