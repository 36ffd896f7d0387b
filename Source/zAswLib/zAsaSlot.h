#pragma once
// One slot of an animation frame: in a picture frame the item shown and its position (x, then
// y of the item's top edge once the file is loaded); in a command frame a verb and its two
// operands.
#include "zAlloc.h"

class zAsaSlot {
public:
    Z_ALLOCATOR

    zAsaSlot(unsigned short verb, int a, int b) : m_verb(verb), m_a(a), m_b(b) {}

    unsigned short getVerb() const { return m_verb; }
    int getopa() const { return m_a; }
    int getopb() const { return m_b; }

private:
    friend class zAsaFile;

    unsigned short m_verb;
    int m_a;
    int m_b;
};
