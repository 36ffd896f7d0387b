/*
 * Keeps every window in one growing table of slots and hands out handles made of a slot's position
 * and its generation. lookup turns a handle back into a slot and rejects it once retire has bumped
 * the generation, so an old handle fails even after its slot is reused. The table has no lock, and
 * a procedure called from here may grow it, so a Slot pointer must not be kept across such a call.
 */
#include "plat/window.h"

#include <cstdint>
#include <vector>

#include "plat/error.h"
#include "registry.h"

namespace plat {

namespace {

// Errors left in lastError() by calls given a stale handle.
constexpr std::uint32_t invalidHandleError = 1400;

// One table entry. The generation outlives the window that used the slot; createWindow sets all
// the other fields afresh on reuse.
struct Slot {
    std::uint32_t generation = 1;
    bool live = false;
    bool dying = false;
    bool visible = false;
    bool paint = false;
    // Creation order. Slots are reused, so a lower index doesn't mean an older window.
    std::uint64_t created = 0;
    std::string className;
    WindowProc proc = nullptr;
    void* userData = nullptr;
};

std::vector<Slot> g_slots;
std::uint64_t g_created = 0;

// Position plus one goes in the low 32 bits and the generation in the high 32, which needs 64-bit
// pointers. Index 2 at generation 5 gives 0x0000000500000003; the plus one keeps the low half from
// being zero.
Window makeHandle(std::size_t index, std::uint32_t generation) {
    std::uintptr_t v = (static_cast<std::uintptr_t>(generation) << 32) | (index + 1);
    return reinterpret_cast<Window>(v);
}

// The live slot a handle names, or null for null, stale or foreign handles.
Slot* lookup(Window w) {
    auto v = reinterpret_cast<std::uintptr_t>(w);
    std::size_t index = static_cast<std::size_t>(v & 0xFFFFFFFFu);
    auto generation = static_cast<std::uint32_t>(v >> 32);
    if (index == 0 || index > g_slots.size())
        return nullptr;
    Slot& s = g_slots[index - 1];
    if (!s.live || s.generation != generation)
        return nullptr;
    return &s;
}

Slot* lookupOrFail(Window w) {
    Slot* s = lookup(w);
    if (!s)
        setLastError(invalidHandleError);
    return s;
}

// Ends a handle: the slot may be reused, under a new generation.
void retire(Window window) {
    Slot* s = lookup(window);
    if (!s)
        return;
    s->live = false;
    s->dying = false;
    ++s->generation;
    // Zero is skipped when the counter wraps, so a generation is at least 1.
    if (s->generation == 0)
        s->generation = 1;
    s->className.clear();
    s->proc = nullptr;
    s->userData = nullptr;
}

} // namespace

Window createWindow(const std::string& className, WindowProc proc, void* userData) {
    std::size_t index = 0;
    while (index < g_slots.size() && g_slots[index].live)
        ++index;
    if (index == g_slots.size())
        g_slots.emplace_back();
    // Taken only after emplace_back, which can move the slots and would leave an earlier reference
    // dangling.
    Slot& s = g_slots[index];
    s.live = true;
    s.dying = false;
    s.visible = false;
    s.paint = false;
    s.created = ++g_created;
    s.className = className;
    s.proc = proc;
    s.userData = userData;
    return makeHandle(index, s.generation);
}

// The handle stays valid while the procedure handles Destroy and NcDestroy. The dying flag makes a
// nested destroyWindow for the same window return false instead of sending the messages again.
bool destroyWindow(Window window) {
    Slot* s = lookupOrFail(window);
    if (!s || s->dying)
        return false;
    s->dying = true;
    WindowProc proc = s->proc;
    // A handler that throws still leaves the window gone, so no half-destroyed window stays
    // behind. The procedure may also create windows, which can move the slots: s is not used
    // again.
    try {
        if (proc) {
            proc(window, Msg::Destroy, 0, 0);
            if (lookup(window))
                proc(window, Msg::NcDestroy, 0, 0);
        }
    } catch (...) {
        retire(window);
        throw;
    }
    retire(window);
    return true;
}

bool isWindow(Window window) {
    return lookup(window) != nullptr;
}

// Returns the oldest match, or null. Windows being destroyed are passed over, though isWindow
// still accepts them.
Window findWindow(const std::string& className) {
    Window found = nullptr;
    std::uint64_t oldest = 0;
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        const Slot& s = g_slots[i];
        if (s.live && !s.dying && s.className == className && (!found || s.created < oldest)) {
            found = makeHandle(i, s.generation);
            oldest = s.created;
        }
    }
    return found;
}

void* windowUserData(Window window) {
    Slot* s = lookupOrFail(window);
    return s ? s->userData : nullptr;
}

void setWindowUserData(Window window, void* userData) {
    if (Slot* s = lookupOrFail(window))
        s->userData = userData;
}

std::string windowClassName(Window window) {
    Slot* s = lookupOrFail(window);
    return s ? s->className : std::string();
}

WindowProc windowProc(Window window) {
    Slot* s = lookupOrFail(window);
    return s ? s->proc : nullptr;
}

bool isWindowVisible(Window window) {
    // Uses lookup rather than lookupOrFail, so asking about a stale handle leaves lastError()
    // alone.
    Slot* s = lookup(window);
    return s && s->visible;
}

void showWindow(Window window, bool visible) {
    if (Slot* s = lookupOrFail(window))
        s->visible = visible;
}

void invalidateWindow(Window window) {
    if (Slot* s = lookupOrFail(window))
        s->paint = true;
}

void validateWindow(Window window) {
    if (Slot* s = lookupOrFail(window))
        s->paint = false;
}

bool needsPaint(Window window) {
    Slot* s = lookup(window);
    return s && s->paint;
}

LResult defWindowProc(Window window, std::uint32_t message, WParam, LParam) {
    // Clears the paint flag; otherwise windowNeedingPaint would keep returning a window whose
    // procedure leaves Paint to this default.
    if (message == Msg::Paint)
        validateWindow(window);
    return 0;
}

namespace detail {

// With a window given, only that one is tested. Otherwise the oldest window flagged for painting
// is returned, or null.
Window windowNeedingPaint(Window only) {
    if (only)
        return needsPaint(only) ? only : nullptr;
    Window found = nullptr;
    std::uint64_t oldest = 0;
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        const Slot& s = g_slots[i];
        if (s.live && !s.dying && s.paint && (!found || s.created < oldest)) {
            found = makeHandle(i, s.generation);
            oldest = s.created;
        }
    }
    return found;
}

} // namespace detail

} // namespace plat
