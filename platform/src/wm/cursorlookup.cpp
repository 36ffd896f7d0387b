/*
 * Keeps one replaceable cursor lookup in an atomic, read once per query; with none set, the query
 * returns false.
 */
#include <atomic>

#include "plat/backend.h"

namespace plat {

namespace {
std::atomic<CursorLookup> g_lookup{nullptr};
} // namespace

void setCursorLookup(CursorLookup lookup) {
    g_lookup.store(lookup);
}

bool lookUpCursor(const void* module, int id, CursorImage& out) {
    CursorLookup lookup = g_lookup.load();
    return lookup && lookup(module, id, out);
}

} // namespace plat
