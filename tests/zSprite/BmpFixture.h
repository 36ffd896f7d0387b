#pragma once
// Bitmap bytes made in the tests, and small helpers to hold and read images.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zBitMap.h"
#include "zError.h"

// The fields of an info header that the tests vary.
struct DibInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::int32_t clrUsed = 0;
};

inline void putLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Info header, then table and pixels as given; with a file header in front when asked, whose
// pixel offset is offBits or, when that is negative, the start of the pixels.
inline std::string dib(const DibInfo& info, const std::string& table, const std::string& pixels,
                       bool fileHeader, long offBits = -1) {
    std::string s;
    putLE(s, 40, 4);
    putLE(s, static_cast<std::uint32_t>(info.width), 4);
    putLE(s, static_cast<std::uint32_t>(info.height), 4);
    putLE(s, info.planes, 2);
    putLE(s, info.bits, 2);
    putLE(s, info.compression, 4);
    putLE(s, static_cast<std::uint32_t>(pixels.size()), 4);
    putLE(s, 1000, 4);
    putLE(s, 1000, 4);
    putLE(s, static_cast<std::uint32_t>(info.clrUsed), 4);
    putLE(s, 0, 4);
    s += table;
    s += pixels;
    if (!fileHeader)
        return s;
    std::string f = "BM";
    putLE(f, static_cast<std::uint32_t>(14 + s.size()), 4);
    putLE(f, 0, 4);
    putLE(f,
          static_cast<std::uint32_t>(offBits >= 0 ? offBits
                                                  : 14 + 40 + static_cast<long>(table.size())),
          4);
    return f + s;
}

// count colour-table entries (blue, green, red, 0) of the given colours, 0xRRGGBB.
inline std::string quads(const std::vector<std::uint32_t>& rgb) {
    std::string s;
    for (std::uint32_t c : rgb) {
        s.push_back(static_cast<char>(c & 0xFF));
        s.push_back(static_cast<char>(c >> 8 & 0xFF));
        s.push_back(static_cast<char>(c >> 16 & 0xFF));
        s.push_back(0);
    }
    return s;
}

// Pixel rows for an 8-bit DIB: picture rows given top first, stored bottom first and padded.
inline std::string rows8(const std::vector<std::vector<std::uint8_t>>& picture) {
    std::string s;
    for (auto it = picture.rbegin(); it != picture.rend(); ++it) {
        std::string row(it->begin(), it->end());
        row.resize((it->size() + 3) & ~std::size_t(3), '\0');
        s += row;
    }
    return s;
}

inline std::string rows16(const std::vector<std::vector<std::uint16_t>>& picture) {
    std::string s;
    for (auto it = picture.rbegin(); it != picture.rend(); ++it) {
        std::string row;
        for (std::uint16_t v : *it)
            putLE(row, v, 2);
        row.resize((row.size() + 3) & ~std::size_t(3), '\0');
        s += row;
    }
    return s;
}

// Holds one use of an image.
class Held {
public:
    explicit Held(zBitMap* image = nullptr) : image_(image) {}
    ~Held() {
        if (image_)
            image_->free();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    zBitMap* operator->() const { return image_; }
    zBitMap* get() const { return image_; }
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(image_);
    }

private:
    zBitMap* image_;
};

inline zBitMap* fromBytes(const std::string& bytes, bool fileHeader) {
    return zBitMap::create(bytes.data(), static_cast<long>(bytes.size()), fileHeader);
}

// Pixel (x, y), y from the top, of an 8-bit or RGB555 image.
inline int index8(const zBitMap* b, int x, int y) {
    const zBHeader* h = b->getHeader();
    return b->getData()[static_cast<long>(h->height - 1 - y) * h->rowBytes + x];
}
inline int value15(const zBitMap* b, int x, int y) {
    const zBHeader* h = b->getHeader();
    const auto* p = reinterpret_cast<const std::uint16_t*>(b->getData());
    return p[static_cast<long>(h->height - 1 - y) * (h->rowBytes / 2) + x];
}

// The message of the zError that f throws; empty when it throws none.
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const zError& e) {
        return e.getMessage().c_str();
    }
    return "";
}
