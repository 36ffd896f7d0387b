/*
 * Holds pixels in memory at 8, 16 or 32 bits and converts between them and 0x00RRGGBB colours.
 * Drawing code encodes a colour once and writes the result with setPixel or fill; pixel reads a
 * stored value back and decode turns it into a colour. At 8 bits both conversions go through the
 * pixmap's own table of 256 colours. fill clips to the surface, while pixel and setPixel leave the
 * column unchecked.
 */
#include "plat/pixmap.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "gdi/color.h"

namespace plat {

// Compares squared distances in red, green and blue. With black and white in the table, 0x808080
// is 3 * 128 * 128 = 49152 from black and 3 * 127 * 127 = 48387 from white, so white wins. An
// empty table gives -1.
int nearestIndex(const RgbQuad* table, int count, std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF);
    const int g = static_cast<int>(rgb >> 8 & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const int dr = table[i].red - r;
        const int dg = table[i].green - g;
        const int db = table[i].blue - b;
        const int d = dr * dr + dg * dg + db * db;
        // Strictly smaller: the lowest index keeps a tie.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

// Rows are padded to whole 32-bit words: 3 pixels of 16 bits are 48 bits, which takes 2 words or 8
// bytes. Members initialise in declaration order, so the class must declare stride_ and height_
// before own_, and own_ before data_.
Pixmap::Pixmap(int width, int height, int bpp, bool bottomUp)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bpp_(bpp), bottomUp_(bottomUp),
      stride_(((std::max(width, 0) * bpp + 31) / 32) * 4),
      own_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_)),
      data_(own_.data()) {
    if (bpp_ == 8)
        table_.resize(256);
}

// Borrows the caller's pixels: own_ stays empty, and the memory must outlive the pixmap. The
// stride is in bytes.
Pixmap::Pixmap(std::uint32_t* pixels, int width, int height, int stride)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), bpp_(32), bottomUp_(false),
      stride_(stride), data_(reinterpret_cast<std::uint8_t*>(pixels)) {}

std::uint32_t Pixmap::encode(std::uint32_t rgb) const {
    switch (bpp_) {
    case 8:
        return static_cast<std::uint32_t>(std::max(0, nearestIndex(table_.data(), 256, rgb)));
    case 16:
        return detail::rgb555Of(rgb);
    default:
        return rgb & 0xFFFFFF;
    }
}

std::uint32_t Pixmap::decode(std::uint32_t pixel) const {
    switch (bpp_) {
    case 8: {
        const RgbQuad& q = table_[pixel & 0xFF];
        return static_cast<std::uint32_t>(q.red) << 16 | static_cast<std::uint32_t>(q.green) << 8 |
               q.blue;
    }
    case 16:
        return detail::rgbOf555(pixel);
    default:
        return pixel & 0xFFFFFF;
    }
}

std::uint32_t Pixmap::pixel(int x, int y) const {
    const std::uint8_t* r = row(y);
    switch (bpp_) {
    case 8:
        return r[x];
    case 16: {
        std::uint16_t v;
        std::memcpy(&v, r + 2 * x, 2);
        return v;
    }
    default: {
        std::uint32_t v;
        std::memcpy(&v, r + 4 * x, 4);
        // Masks the unused top byte, so equal colours compare equal whatever that byte holds.
        return v & 0xFFFFFF;
    }
    }
}

// The value must already be in the surface's format, as encode returns it.
void Pixmap::setPixel(int x, int y, std::uint32_t value) {
    std::uint8_t* r = row(y);
    switch (bpp_) {
    case 8:
        r[x] = static_cast<std::uint8_t>(value);
        break;
    case 16: {
        auto v = static_cast<std::uint16_t>(value);
        std::memcpy(r + 2 * x, &v, 2);
        break;
    }
    default:
        std::memcpy(r + 4 * x, &value, 4);
        break;
    }
}

void Pixmap::fill(const Rect& area, std::uint32_t value) {
    const int left = std::max(area.left, 0);
    const int right = std::min(area.right, width_);
    const int top = std::max(area.top, 0);
    const int bottom = std::min(area.bottom, height_);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* r = row(y);
        switch (bpp_) {
        case 8:
            std::memset(r + left, static_cast<int>(value & 0xFF),
                        static_cast<std::size_t>(right - left));
            break;
        case 16: {
            auto* p = reinterpret_cast<std::uint16_t*>(r) + left;
            std::fill(p, p + (right - left), static_cast<std::uint16_t>(value));
            break;
        }
        default:
            // wchar_t is 32 bits here, and the C library's wide fill is vectorised.
            static_assert(sizeof(wchar_t) == 4);
            std::wmemset(reinterpret_cast<wchar_t*>(r) + left, static_cast<wchar_t>(value),
                         static_cast<std::size_t>(right - left));
            break;
        }
    }
}

} // namespace plat
