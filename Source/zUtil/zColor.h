#pragma once
// A colour: red, green and blue channels and a transparent flag. A transparent colour is one
// that is not drawn (sprites, bitmaps); the flag leaves the channels as they are.

class zColor {
public:
    zColor() : m_red(0), m_green(0), m_blue(0), m_transparent(false) {}
    // From a packed 0xRRGGBB value; opaque.
    zColor(int rgb);
    // Each channel truncated to 8 bits; opaque.
    zColor(int r, int g, int b);
    // Black, with the given flag.
    zColor(bool transparent);

    void setRed(unsigned char r) { m_red = r; }
    void setGreen(unsigned char g) { m_green = g; }
    void setBlue(unsigned char b) { m_blue = b; }
    unsigned char getRed() const { return m_red; }
    unsigned char getGreen() const { return m_green; }
    unsigned char getBlue() const { return m_blue; }
    // These change the channels and keep the transparent flag.
    void setColor(unsigned char r, unsigned char g, unsigned char b);
    void setColor(const zColor& c);
    void setTransparent(bool transparent) { m_transparent = transparent; }
    bool isTransparent() const { return m_transparent; }

    // Packed 0xRRGGBB; setRGB keeps the transparent flag.
    zColor& setRGB(unsigned long v);
    unsigned long getRGB() const;
    // 15-bit 0RRRRRGGGGGBBBBB. setRGB15 widens each channel so that 31 becomes 255, and makes
    // the colour opaque.
    unsigned short getRGB15() const;
    void setRGB15(unsigned short v);

    // The platform's native colour value, red in the low byte: 0x00BBGGRR.
    void getPeerColor(void* out) const;
    void setPeerColor(const void* in);

private:
    unsigned char m_red;
    unsigned char m_green;
    unsigned char m_blue;
    bool m_transparent;
};
