#include "zColor.h"

#include <cstdint>
#include <cstring>

static_assert(sizeof(zColor) == 4, "a colour is four bytes: red, green, blue, transparent");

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

unsigned short zColor::getRGB15() const {
    return static_cast<unsigned short>((m_red >> 3) << 10 | (m_green >> 3) << 5 | (m_blue >> 3));
}

void zColor::setRGB15(unsigned short v) {
    auto widen = [](unsigned c) { return static_cast<unsigned char>(c << 3 | c >> 2); };
    m_red = widen(v >> 10 & 0x1F);
    m_green = widen(v >> 5 & 0x1F);
    m_blue = widen(v & 0x1F);
    m_transparent = false;
}

void zColor::getPeerColor(void* out) const {
    const std::uint32_t native = static_cast<std::uint32_t>(m_red) |
                                 static_cast<std::uint32_t>(m_green) << 8 |
                                 static_cast<std::uint32_t>(m_blue) << 16;
    std::memcpy(out, &native, sizeof native);
}

void zColor::setPeerColor(const void* in) {
    std::uint32_t native;
    std::memcpy(&native, in, sizeof native);
    m_red = static_cast<unsigned char>(native);
    m_green = static_cast<unsigned char>(native >> 8);
    m_blue = static_cast<unsigned char>(native >> 16);
}
