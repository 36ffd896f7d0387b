#pragma once
// An 8-bit image whose pixels are a device-independent section in a memory context: the
// off-screen surface of a sprite scene on a palettized display. The section belongs to the
// image's graphics; copies from that graphics go straight from the bits.
#include "z8Bit.h"
#include "zGraphics.h"

class z8BitMemImage : public z8Bit {
public:
    // The section is made on compatible's context, or on the display's without one.
    z8BitMemImage(zGraphics* compatible, const zSize& size, const zPalette* pal);
    ~z8BitMemImage() override;

    // Both also write the colours into the section's own table, which blits use.
    int copyPalette(const zPalette& pal, int target, int start, int count) override;
    int copyPalette(const zBitMap* src) override;

    zGraphics* getGraphics() { return &m_graphics; }
    unsigned char* getDIBPtr() const { return m_data; }
    int getLineBytes() const { return m_header->rowBytes; }
    void flush();

private:
    void mirrorColors(int from, int n);

    zGraphics m_graphics;
};
