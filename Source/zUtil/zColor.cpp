/*
 * Converts a colour between its channel bytes and packed forms: 0xRRGGBB, 15-bit and the
 * platform's native value. The constructors that ask the platform for a colour get a native value
 * back and hand it to setPeerColor. That method, like setRGB, writes channels only, so whoever
 * needs an opaque result clears the flag separately, as setSysColor does.
 */
#include "zColor.h"

#include <cstdint>
#include <cstring>

#include "plat/gdi.h"
#include "zGraphics.h"

static_assert(sizeof(zColor) == 4, "a colour is four bytes: red, green, blue, transparent");

// Delegating to the default constructor first gives the flag its value, since setRGB leaves it
// alone.
zColor::zColor(int rgb) : zColor() {
    setRGB(static_cast<unsigned long>(rgb));
}

zColor::zColor(int r, int g, int b)
    : m_red(static_cast<unsigned char>(r)), m_green(static_cast<unsigned char>(g)),
      m_blue(static_cast<unsigned char>(b)), m_transparent(false) {}

zColor::zColor(bool transparent) : m_red(0), m_green(0), m_blue(0), m_transparent(transparent) {}

void zColor::setColor(unsigned char r, unsigned char g, unsigned char b) {
    m_red = r;
    m_green = g;
    m_blue = b;
}

void zColor::setColor(const zColor& c) {
    setColor(c.m_red, c.m_green, c.m_blue);
}

zColor& zColor::setRGB(unsigned long v) {
    m_red = static_cast<unsigned char>(v >> 16);
    m_green = static_cast<unsigned char>(v >> 8);
    m_blue = static_cast<unsigned char>(v);
    return *this;
}

unsigned long zColor::getRGB() const {
    return static_cast<unsigned long>(m_red) << 16 | static_cast<unsigned long>(m_green) << 8 |
           m_blue;
}

// Drops the low three bits of each channel: 0xFF8040 becomes 31, 16 and 8, packed as 0x7E08.
unsigned short zColor::getRGB15() const {
    return static_cast<unsigned short>((m_red >> 3) << 10 | (m_green >> 3) << 5 | (m_blue >> 3));
}

void zColor::setRGB15(unsigned short v) {
    // The top bits are repeated at the bottom so that the range reaches its end: 16 becomes 128 |
    // 4 = 132, and 31 becomes 248 | 7 = 255. getRGB15 shifts the repeated bits out again, so a
    // 15-bit value survives the round trip.
    auto widen = [](unsigned c) { return static_cast<unsigned char>(c << 3 | c >> 2); };
    // The shift binds tighter than the mask, and bit 15 of v is ignored.
    m_red = widen(v >> 10 & 0x1F);
    m_green = widen(v >> 5 & 0x1F);
    m_blue = widen(v & 0x1F);
    m_transparent = false;
}

void zColor::getPeerColor(void* out) const {
    const std::uint32_t native = static_cast<std::uint32_t>(m_red) |
                                 static_cast<std::uint32_t>(m_green) << 8 |
                                 static_cast<std::uint32_t>(m_blue) << 16;
    // Copying bytes lets out point to any four bytes, whatever their alignment.
    std::memcpy(out, &native, sizeof native);
}

void zColor::setPeerColor(const void* in) {
    std::uint32_t native;
    std::memcpy(&native, in, sizeof native);
    m_red = static_cast<unsigned char>(native);
    m_green = static_cast<unsigned char>(native >> 8);
    m_blue = static_cast<unsigned char>(native >> 16);
}

zColor::zColor(SYSCOLOR sysColor) : zColor() {
    setSysColor(sysColor);
}

// Copying c first means that both early outs, no graphics object and no answer from the device,
// leave a usable colour with c's flag.
zColor::zColor(zGraphics* g, const zColor& c) : zColor(c) {
    if (!g)
        return;
    std::uint32_t native;
    c.getPeerColor(&native);
    const plat::ColorRef shown =
        plat::nearestColor(reinterpret_cast<plat::Dc>(g->getPeer()), native);
    if (shown != plat::InvalidColor)
        setPeerColor(&shown);
}

zColor& zColor::setSysColor(SYSCOLOR sysColor) {
    bool known;
    // known needs no test here: for an unknown value the returned index is already that of the
    // scroll bar.
    const plat::ColorRef c = plat::sysColorBgr(getSysColorCode(sysColor, known));
    setPeerColor(&c);
    m_transparent = false;
    return *this;
}

int zColor::getSysColorCode(SYSCOLOR sysColor, bool& known) {
    // Indexed by SYSCOLOR; -1 marks the values without a colour of their own.
    static const int codes[] = {
        plat::SysColorIndex::ActiveBorder,
        plat::SysColorIndex::ActiveCaption,
        plat::SysColorIndex::AppWorkspace,
        plat::SysColorIndex::Background,
        plat::SysColorIndex::WindowText,
        plat::SysColorIndex::BtnFace,
        plat::SysColorIndex::BtnHighlight,
        plat::SysColorIndex::BtnShadow,
        plat::SysColorIndex::BtnText,
        plat::SysColorIndex::CaptionText,
        plat::SysColorIndex::GrayText,
        plat::SysColorIndex::Highlight,
        plat::SysColorIndex::HighlightText,
        plat::SysColorIndex::InactiveBorder,
        plat::SysColorIndex::InactiveCaption,
        plat::SysColorIndex::InactiveCaptionText,
        plat::SysColorIndex::Menu,
        -1,
        -1,
        plat::SysColorIndex::Window,
        plat::SysColorIndex::WindowFrame,
        plat::SysColorIndex::WindowText,
    };
    const int i = static_cast<int>(sysColor);
    // The range tests must come before codes[i], which would otherwise read outside the table.
    // SC_SCROLLBAR (17) meets a -1 entry, so it too reports known as false and gets its index from
    // the fallback.
    known = i >= 0 && i < static_cast<int>(sizeof codes / sizeof codes[0]) && codes[i] >= 0;
    return known ? codes[i] : plat::SysColorIndex::ScrollBar;
}
