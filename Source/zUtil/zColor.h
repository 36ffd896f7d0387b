#pragma once
// A colour: red, green and blue channels and a transparent flag. A transparent colour is one
// that is not drawn (sprites, bitmaps); the flag leaves the channels as they are.

class zGraphics;

class zColor {
public:
    // The system colours a colour can take.
    // Values outside the list are accepted (they take the scroll-bar colour), hence the fixed
    // underlying type.
    enum SYSCOLOR : int {
        SC_ACTIVEBORDER = 0,
        SC_ACTIVECAPTION = 1,
        SC_APPWORKSPACE = 2,
        SC_BACKGROUND = 3,
        SC_TEXT = 4,
        SC_BTNFACE = 5,
        SC_BTNHIGHLIGHT = 6,
        SC_BTNSHADOW = 7,
        SC_BTNTEXT = 8,
        SC_CAPTIONTEXT = 9,
        SC_GRAYTEXT = 10,
        SC_HIGHLIGHT = 11,
        SC_HIGHLIGHTTEXT = 12,
        SC_INACTIVEBORDER = 13,
        SC_INACTIVECAPTION = 14,
        SC_INACTIVECAPTIONTEXT = 15,
        SC_MENU = 16,
        SC_SCROLLBAR = 17,
        SC_WINDOW = 19,
        SC_WINDOWFRAME = 20,
        SC_WINDOWTEXT = 21,
    };

    zColor() : m_red(0), m_green(0), m_blue(0), m_transparent(false) {}
    // From a packed 0xRRGGBB value; opaque.
    zColor(int rgb);
    // Each channel truncated to 8 bits; opaque.
    zColor(int r, int g, int b);
    // Black, with the given flag.
    zColor(bool transparent);
    // The current system colour; opaque.
    zColor(SYSCOLOR sysColor);
    // The colour the device of g shows for c (a plain copy without g); c's transparent flag
    // is kept.
    zColor(zGraphics* g, const zColor& c);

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

    // Takes the current system colour; the colour becomes opaque.
    zColor& setSysColor(SYSCOLOR sysColor);

    // The platform's native colour value, red in the low byte: 0x00BBGGRR.
    void getPeerColor(void* out) const;
    void setPeerColor(const void* in);

private:
    friend class zGraphics;
    // The platform's system-colour index for a SYSCOLOR; known is false for the values that
    // fall back to the scroll-bar colour.
    static int getSysColorCode(SYSCOLOR sysColor, bool& known);

    unsigned char m_red;
    unsigned char m_green;
    unsigned char m_blue;
    bool m_transparent;
};
