/*
 * Keeps a linked list with one counted entry for each native handle, so that several wrappers can
 * share it. The last release deletes the object, unless it is marked stock, and frees the entry.
 */
#include "zGdiHandleCache.h"

#include "plat/gdi.h"
#include "zApp.h"

zGdiHandleCache::Entry* zGdiHandleCache::s_first = nullptr;

zGdiHandleCache::Entry* zGdiHandleCache::findOrAdd(SYSTEM_INFO_STRUCT* handle, bool add) {
    for (Entry* e = s_first; e; e = e->next)
        if (e->handle == handle) {
            // A lookup without add takes no reference and must not be paired with release.
            if (add)
                ++e->count;
            return e;
        }
    if (!add)
        return nullptr;
    auto* e = static_cast<Entry*>(zApp::malloc(sizeof(Entry)));
    if (!e)
        return nullptr;
    e->count = 1;
    e->handle = handle;
    e->stock = false;
    e->next = s_first;
    s_first = e;
    return e;
}

void zGdiHandleCache::markStock(Entry* entry) {
    // A count above 1 means the handle was already known, and its earlier marking stands.
    if (entry && entry->count == 1)
        entry->stock = true;
}

void zGdiHandleCache::release(Entry* entry) {
    if (!entry || --entry->count > 0)
        return;
    if (!entry->stock)
        plat::deleteObject(reinterpret_cast<plat::Gdi>(entry->handle));
    // Walking the links themselves unlinks the first entry without a special case.
    for (Entry** p = &s_first; *p; p = &(*p)->next)
        if (*p == entry) {
            *p = entry->next;
            break;
        }
    zApp::free(entry);
}
