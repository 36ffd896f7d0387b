#pragma once
// System queries: screen, cursor, operating system version, memory, and the message box
// that reports a fatal error.
#include <cstdint>
#include <string>

#include "plat/backend.h"

namespace plat {

ScreenInfo screenInfo();
Point cursorPos();

struct OsVersion {
    unsigned major = 0;
    unsigned minor = 0;
    // The modern kernel family (the one the library calls "NT").
    bool ntFamily = false;
};
// Answers false when the version cannot be read.
bool osVersion(OsVersion& out);

struct MemoryStatus {
    std::uint64_t availVirtual = 0;
    std::uint64_t totalPhysical = 0;
};
MemoryStatus memoryStatus();

// A task-modal box with a stop icon and an OK button (plat/msgbox.h), or to stderr when no
// backend is installed.
void messageBox(const std::string& title, const std::string& text);

} // namespace plat
