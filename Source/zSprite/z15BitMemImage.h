#pragma once
// An RGB555 image whose pixels are a 16-bit device-independent section in a memory context:
// the off-screen surface of a sprite scene on a display of more than 256 colours.
#include "z15Bit.h"
#include "zGraphics.h"

class z15BitMemImage : public z15Bit {
public:
    z15BitMemImage(zGraphics* compatible, const zSize& size);
    ~z15BitMemImage() override;

    // An RGB555 surface has no colour table: both copy nothing and answer 0.
    int copyPalette(const zPalette&, int, int, int) override { return 0; }
    int copyPalette(const zBitMap*) override { return 0; }

    zGraphics* getGraphics() { return &m_graphics; }
    unsigned char* getDIBPtr() const { return m_data; }
    int getLineBytes() const { return m_header->rowBytes; }
    void flush();

private:
    zGraphics m_graphics;
};
