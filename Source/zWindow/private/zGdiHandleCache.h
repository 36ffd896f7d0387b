#pragma once
// The process-wide list of native drawing objects that the library's brushes, pens, fonts
// and palettes share. Copies of one object share its entry; the native object is deleted
// when the last user lets go, unless it belongs to somebody else (stock).
//
// The list lives as long as the library is loaded; handles still in it at unload are left
// alone. User-interface thread only: the list is unlocked.
struct SYSTEM_INFO_STRUCT;

// One native object of the list. Declared outside the cache so that the drawing objects' public
// headers can hold a pointer to theirs without seeing the cache.
struct zGdiHandleEntry {
    int count;
    SYSTEM_INFO_STRUCT* handle;
    bool stock;
    zGdiHandleEntry* next;
};

class zGdiHandleCache {
public:
    using Entry = zGdiHandleEntry;

    // The entry of handle, its count raised by one when add is set. When the handle is
    // absent: null without add, else a new entry (count 1, not stock) at the front.
    static Entry* findOrAdd(SYSTEM_INFO_STRUCT* handle, bool add);
    // Marks an entry stock when it was just made for a handle that came from outside.
    static void markStock(Entry* entry);
    // Lowers the count; at 0 the handle is deleted (unless stock) and the entry freed.
    static void release(Entry* entry);

private:
    static Entry* s_first;
};
