/*
 * Stores named values in a doubly linked list and converts it to and from a flat byte form. Each
 * entry owns zero-terminated copies of its name and value, and a long is held as its four
 * big-endian bytes, so serialize can copy values without looking at their type. Both set and parse
 * fill an entry completely before append links it, which means that find can rely on a name being
 * there. List order is also the serial order.
 */
#include "zPropertyList.h"

#include <cstring>

#include "zApp.h"
#include "zString.h"

struct zPropertyList::Entry {
    Z_ALLOCATOR

    Entry* prev = nullptr;
    Entry* next = nullptr;
    std::uint16_t nameLength = 0;
    char* name = nullptr;
    std::uint8_t type = 0;
    std::uint32_t valueLength = 0;
    unsigned char* value = nullptr;

    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // Name and value come from zApp::allocate through copyBytes and therefore go back through
    // zApp::free.
    ~Entry() {
        zApp::free(name);
        zApp::free(value);
    }

    // Copies n bytes and a terminating zero; false when memory runs out.
    static unsigned char* copyBytes(const void* bytes, unsigned long n) {
        auto* copy = static_cast<unsigned char*>(zApp::allocate(n + 1));
        if (copy) {
            // With n 0 the source is not touched, and the result is a single zero byte rather than
            // null.
            if (n)
                std::memcpy(copy, bytes, n);
            // The terminator is not counted in the stored length; find needs it because it
            // compares names with strcmp.
            copy[n] = 0;
        }
        return copy;
    }

    bool setName(const char* text, unsigned long n) {
        name = reinterpret_cast<char*>(copyBytes(text, n));
        nameLength = static_cast<std::uint16_t>(n);
        return name != nullptr;
    }

    bool setValue(const void* bytes, unsigned long n) {
        // The new bytes are copied before the old value is freed, so the old value survives when
        // memory runs out, and bytes may even point into it.
        unsigned char* copy = copyBytes(bytes, n);
        if (!copy)
            return false;
        zApp::free(value);
        value = copy;
        valueLength = static_cast<std::uint32_t>(n);
        return true;
    }
};

// The bytes 0x01 0x2C give 300.
unsigned short readShortBE(const unsigned char* p) {
    return static_cast<unsigned short>((p[0] << 8) | p[1]);
}

// The casts come before the shifts because a byte of 128 or more, promoted to int, would not fit
// after a shift by 24.
unsigned long readLongBE(const unsigned char* p) {
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | static_cast<unsigned long>(p[3]);
}

void writeShortBE(unsigned char* p, unsigned short value) {
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

void writeLongBE(unsigned char* p, unsigned long value) {
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

zPropertyList::~zPropertyList() {
    clear();
}

void zPropertyList::clear() {
    Entry* e = first_;
    while (e) {
        // Read before the delete, since the link is gone with the entry.
        Entry* next = e->next;
        delete e;
        e = next;
    }
    first_ = last_ = nullptr;
}

// A linear, case-sensitive search that answers the first match. parse does not look for repeated
// names, so of two equal ones the earlier is seen.
zPropertyList::Entry* zPropertyList::find(const char* name) const {
    for (Entry* e = first_; e; e = e->next)
        if (std::strcmp(e->name, name) == 0)
            return e;
    return nullptr;
}

void zPropertyList::append(Entry* entry) {
    entry->prev = last_;
    entry->next = nullptr;
    if (last_)
        last_->next = entry;
    else
        first_ = entry;
    last_ = entry;
}

// Where a neighbour is missing the entry is at that end of the list, and first_ or last_ is moved
// instead. The entry is not deleted; that is left to the caller.
void zPropertyList::unlink(Entry* entry) {
    (entry->prev ? entry->prev->next : first_) = entry->next;
    (entry->next ? entry->next->prev : last_) = entry->prev;
    entry->prev = entry->next = nullptr;
}

bool zPropertyList::get(const char* name, Type type, void* out, unsigned long size) const {
    const Entry* e = find(name);
    if (!e || e->type != type)
        return false;
    switch (type) {
    case String:
        *static_cast<zString*>(out) =
            zString(reinterpret_cast<const char*>(e->value), e->valueLength);
        break;
    case Long: {
        // A long is four bytes, most significant first; a shorter stored value is read as far
        // as it goes.
        std::uint32_t v = 0;
        // Two stored bytes 0x01 0x2C read as 300; four bytes FF FF FF FE read as -2, because the
        // result passes through a signed 32-bit type.
        for (std::uint32_t i = 0; i < e->valueLength && i < 4; ++i)
            v = (v << 8) | e->value[i];
        *static_cast<long*>(out) = static_cast<std::int32_t>(v);
        break;
    }
    case Bytes:
        // Copies the smaller of the two sizes, so the default size of 0 copies nothing and still
        // answers true. The caller does not learn how many bytes were copied.
        std::memcpy(out, e->value, e->valueLength < size ? e->valueLength : size);
        break;
    }
    return true;
}

void zPropertyList::set(const char* name, Type type, const void* value, unsigned long length) {
    unsigned char longBytes[4];
    const void* bytes = value;
    unsigned long n = length;
    // Longs and strings bring their own length. longBytes is a local buffer, which is enough
    // because setValue copies it.
    if (type == Long) {
        writeLongBE(longBytes, static_cast<unsigned long>(*static_cast<const long*>(value)));
        bytes = longBytes;
        n = 4;
    } else if (type == String) {
        const zString& text = *static_cast<const zString*>(value);
        bytes = text.c_str();
        n = static_cast<unsigned long>(text.length());
    }

    Entry* e = find(name);
    // A value of the same type is replaced in place and keeps its position. One of another type is
    // removed, and the new entry goes to the end of the list.
    if (e && e->type == type) {
        e->setValue(bytes, n);
        return;
    }
    if (e) {
        unlink(e);
        delete e;
    }
    e = new Entry;
    if (!e)
        return;
    e->type = type;
    // A half-filled entry is deleted before it is linked; a null name in the list would reach
    // strcmp in find.
    if (!e->setName(name, std::strlen(name)) || !e->setValue(bytes, n)) {
        delete e;
        return;
    }
    append(e);
}

bool zPropertyList::getLong(const char* name, long& value) const {
    return get(name, Long, &value);
}

bool zPropertyList::getString(const char* name, zString& value) const {
    return get(name, String, &value);
}

void zPropertyList::setLong(const char* name, long value) {
    set(name, Long, &value);
}

void zPropertyList::setString(const char* name, const zString& value) {
    set(name, String, &value);
}

// The length grows in the same way with or without a buffer, so the measuring call gives the exact
// size, provided the list does not change in between. A long named "ab" takes 2 + 2 + 1 + 4 + 4 =
// 13 bytes.
bool zPropertyList::serialize(unsigned char* buffer, unsigned long& length) const {
    length = 0;
    for (const Entry* e = first_; e; e = e->next) {
        if (buffer) {
            unsigned char* p = buffer + length;
            writeShortBE(p, e->nameLength);
            std::memcpy(p + 2, e->name, e->nameLength);
            p[2 + e->nameLength] = e->type;
            writeLongBE(p + 3 + e->nameLength, e->valueLength);
            if (e->valueLength)
                std::memcpy(p + 7 + e->nameLength, e->value, e->valueLength);
        }
        length += 2 + e->nameLength + 1 + 4 + e->valueLength;
    }
    return true;
}

// Here p is the start of the current entry and at moves through its parts. For the 13 bytes of a
// long named "ab", at is 4 at the type byte and 9 at the value, and p then becomes 13, which ends
// the loop with true.
bool zPropertyList::parse(const unsigned char* buffer, unsigned long length) {
    clear();
    if (length == 0)
        return true;
    unsigned long p = 0;
    for (;;) {
        // Sizes are compared with the bytes that remain instead of being added to a position, so a
        // huge stored length cannot wrap round and pass. p is below length at the top of each
        // round.
        unsigned long left = length - p;
        if (left < 2)
            return false;
        unsigned long nameLength = readShortBE(buffer + p);
        // An empty name counts as damage.
        if (nameLength == 0 || nameLength > left - 2)
            return false;
        unsigned long at = p + 2 + nameLength;
        // The type byte and the four length bytes.
        if (length - at < 5)
            return false;
        std::uint8_t type = buffer[at];
        if (type > Bytes)
            return false;
        unsigned long valueLength = readLongBE(buffer + at + 1);
        at += 5;
        // An empty value (an empty string) is a value like any other: the writer produces it.
        if (valueLength > length - at)
            return false;
        Entry* e = new Entry;
        if (!e)
            return false;
        e->type = type;
        if (!e->setName(reinterpret_cast<const char*>(buffer + p + 2), nameLength) ||
            !e->setValue(buffer + at, valueLength)) {
            delete e;
            return false;
        }
        append(e);
        p = at + valueLength;
        if (p == length)
            return true;
    }
}
