#pragma once
// One stop of a reel strip: what it draws, what it pays, how often it comes up, its token from
// the definition text and its neighbours on the strip.
#include <cstdint>

#include "zAlloc.h"

class zReelSymbol {
public:
    Z_ALLOCATOR

    zReelSymbol() = default;
    zReelSymbol(const zReelSymbol& other);
    zReelSymbol& operator=(const zReelSymbol& other);
    virtual ~zReelSymbol();

    // Replaces the token by a copy of text (null clears it).
    void setName(const char* text);

    std::int16_t image = -1;     // picture index; -1 draws nothing
    std::int16_t symbol = -1;    // pay symbol; -1 pays as nothing
    std::int16_t position = 0;   // vertical position on the reel sprite, kept by the sprite
    std::int16_t weight = 0;     // entries in the reel's pick list
    char* name = nullptr;        // token of the definition text, owned
    zReelSymbol* prev = nullptr; // drawn above; none for stop 1
    zReelSymbol* next = nullptr; // drawn below; none for stop 22
};
