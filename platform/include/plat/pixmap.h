#pragma once
// Pixel buffers: compatible bitmaps, device-independent bitmap sections, and views of the
// pixels of windows. A pixmap stores 8-bit indexed (with a colour table), 16-bit RGB555 or
// 32-bit XRGB pixels, top row first or, like a device-independent bitmap, bottom row first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/backend.h"

namespace plat {

// One colour-table entry, in the byte order of a device-independent bitmap.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// The nearest colour of a table to rgb (0x00RRGGBB): the smallest squared distance over the
// three channels; on a tie the lowest index wins. -1 for an empty table.
int nearestIndex(const RgbQuad* table, int count, std::uint32_t rgb);

class Pixmap {
public:
    // A zeroed pixmap of bpp 8, 16 or 32 bits. Rows are padded to 4 bytes.
    Pixmap(int width, int height, int bpp, bool bottomUp = false);
    // A view of 32-bit XRGB pixels that belong to somebody else (stride in bytes).
    Pixmap(std::uint32_t* pixels, int width, int height, int stride);
    Pixmap(const Pixmap&) = delete;
    Pixmap& operator=(const Pixmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int bpp() const { return bpp_; }
    bool bottomUp() const { return bottomUp_; }
    // Bytes from one row to the next in memory.
    int stride() const { return stride_; }
    Rect bounds() const { return Rect{0, 0, width_, height_}; }

    // The pixel memory as laid out (bottom row first when bottomUp).
    std::uint8_t* bits() { return data_; }
    const std::uint8_t* bits() const { return data_; }
    std::size_t byteSize() const {
        return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    }
    // The row y counted from the top.
    std::uint8_t* row(int y) {
        return data_ + static_cast<std::size_t>(bottomUp_ ? height_ - 1 - y : y) * stride_;
    }
    const std::uint8_t* row(int y) const {
        return data_ + static_cast<std::size_t>(bottomUp_ ? height_ - 1 - y : y) * stride_;
    }

    // The colour table of an 8-bit surface (256 entries, unused ones black).
    std::vector<RgbQuad>& colorTable() { return table_; }
    const std::vector<RgbQuad>& colorTable() const { return table_; }

    // Pixel values: the stored form of a colour (0x00RRGGBB), and back.
    std::uint32_t encode(std::uint32_t rgb) const;
    std::uint32_t decode(std::uint32_t pixel) const;

    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t value);
    std::uint32_t rgbAt(int x, int y) const { return decode(pixel(x, y)); }

    // Fills the part of r inside the surface with a pixel value.
    void fill(const Rect& r, std::uint32_t value);

private:
    int width_;
    int height_;
    int bpp_;
    bool bottomUp_;
    int stride_;
    std::vector<std::uint8_t> own_;
    std::uint8_t* data_;
    std::vector<RgbQuad> table_;
};

// Writes the pixmap as an 8-bit RGB PNG file; false when the file cannot be written.
bool writePng(const Pixmap& s, const std::string& path);
// Reads a PNG file into a new 32-bit pixmap; null when it cannot be read.
std::unique_ptr<Pixmap> readPng(const std::string& path);

} // namespace plat
