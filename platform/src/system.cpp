#include "plat/system.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include "plat/msgbox.h"

namespace plat {

ScreenInfo screenInfo() {
    if (Backend* b = backend())
        return b->screen();
    return ScreenInfo{1280, 960, Rect{0, 0, 1280, 960}, 16};
}

Point cursorPos() {
    Backend* b = backend();
    return b ? b->cursorPos() : Point{};
}

bool osVersion(OsVersion& out) {
    utsname u;
    if (uname(&u) != 0)
        return false;
    unsigned major = 0;
    unsigned minor = 0;
    if (std::sscanf(u.release, "%u.%u", &major, &minor) < 1)
        return false;
    out.major = major;
    out.minor = minor;
    out.ntFamily = true;
    return true;
}

MemoryStatus memoryStatus() {
    MemoryStatus m;
    struct sysinfo si;
    if (sysinfo(&si) == 0) {
        std::uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        m.totalPhysical = static_cast<std::uint64_t>(si.totalram) * unit;
        // What this process could still commit: free memory, reclaimable buffers and swap,
        // capped by an address-space limit if one is set.
        m.availVirtual =
            (static_cast<std::uint64_t>(si.freeram) + si.bufferram + si.freeswap) * unit;
    }
    rlimit lim;
    if (getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY &&
        lim.rlim_cur < m.availVirtual)
        m.availVirtual = lim.rlim_cur;
    return m;
}

void messageBox(const std::string& title, const std::string& text) {
    if (Backend* b = backend()) {
        // The plain form only when the layer's box cannot be made, so the text is not lost.
        if (messageBox(nullptr, text, title, MsgBox::Ok | MsgBox::IconHand | MsgBox::TaskModal) ==
            0)
            b->messageBox(title, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

} // namespace plat
