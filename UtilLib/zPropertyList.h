#pragma once
// An ordered list of named, typed values with a compact big-endian serial form: the player's
// preferences and statistics.
//
// Serial form, entry after entry with nothing around them: name length (2 bytes), the name,
// the type (1 byte: 0 string, 1 long, 2 bytes), value length (4 bytes), the value (a long as 4
// bytes). All numbers are big-endian.
#include <cstdint>

#include "zAlloc.h"

class zString;

class zPropertyList {
public:
    Z_ALLOCATOR

    enum Type : std::uint8_t { String = 0, Long = 1, Bytes = 2 };

    zPropertyList() = default;
    zPropertyList(const zPropertyList&) = delete;
    zPropertyList& operator=(const zPropertyList&) = delete;

    virtual ~zPropertyList();
    // Rebuilds the list from its serial form. On damaged input answers false, keeping the
    // entries read before the damage.
    virtual bool parse(const unsigned char* buffer, unsigned long length);
    // Writes the serial form into buffer, or only measures it when buffer is null; length is
    // always set. Call once without a buffer, allocate, call again.
    virtual bool serialize(unsigned char* buffer, unsigned long& length) const;

    bool getLong(const char* name, long& value) const;
    bool getString(const char* name, zString& value) const;
    void setLong(const char* name, long value);
    void setString(const char* name, const zString& value);

    // The general forms. get answers false when the name is absent or holds another type; a
    // long comes out as a long, a string as a zString, bytes as at most size raw bytes into out.
    bool get(const char* name, Type type, void* out, unsigned long size = 0) const;
    // length is read for Bytes only.
    void set(const char* name, Type type, const void* value, unsigned long length = 0);

    void clear();

private:
    struct Entry;
    Entry* find(const char* name) const;
    void append(Entry* entry);
    void unlink(Entry* entry);

    Entry* first_ = nullptr;
    Entry* last_ = nullptr;
};

// Big-endian readers and writers of the serial form.
unsigned short readShortBE(const unsigned char* p);
unsigned long readLongBE(const unsigned char* p);
void writeShortBE(unsigned char* p, unsigned short value);
void writeLongBE(unsigned char* p, unsigned long value);
