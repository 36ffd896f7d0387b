// The RLE format both ways.
//
// Input: the first byte chooses the mode, the next two give the width and height (1 to 64
// each), the next the transparent index.
// - Mode even: the rest are pixels of a plain image. Encoded to RLE and drawn back, every
//   pixel but the transparent ones must come back, transparent ones must be skips, and the
//   hit test must agree; mirroring twice gives the same picture back.
// - Mode odd: the rest is taken as a code stream under a valid header. It is either refused
//   with a zError or every walker (drawing, hit test, histogram, mirroring) stays inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zError.h"

namespace {

void putLE(std::string& s, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

int at(const zBitMap* b, int x, int y) {
    const zBHeader* h = b->getHeader();
    return b->getData()[(h->height - 1 - y) * h->rowBytes + x];
}

z8Bit* drawn(const zBitMap* rle, int sentinel) {
    auto* out = new z8Bit(rle->getSize(), nullptr);
    std::memset(const_cast<unsigned char*>(out->getData()), sentinel,
                static_cast<std::size_t>(out->getHeader()->imageSize));
    out->copy(rle, zRect(0, 0, rle->getSize().width, rle->getSize().height), zPoint(0, 0));
    return out;
}

void encodeAndBack(int w, int h, int t, const std::uint8_t* px, std::size_t n) {
    z8Bit* plain = new z8Bit(zSize(w, h), nullptr);
    auto* d = const_cast<unsigned char*>(plain->getData());
    const int stride = plain->getHeader()->rowBytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * w + x);
            d[(h - 1 - y) * stride + x] = i < n ? px[i] : static_cast<std::uint8_t>(t);
        }
    plain->setTransparent(t);
    z8BitRLE* rle = new z8BitRLE(*plain);
    const int sentinel = (t + 1) & 0xFF;
    z8Bit* back = drawn(rle, sentinel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = at(plain, x, y);
            if (at(back, x, y) != (v == t ? sentinel : v) || rle->isSolid(zPoint(x, y)) != (v != t))
                std::abort();
        }
    rle->flip();
    z8Bit* mirrored = drawn(rle, sentinel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(mirrored, x, y) != at(back, w - 1 - x, y))
                std::abort();
    back->free();
    mirrored->free();
    rle->free();
    plain->free();
}

void anyStream(int w, int h, const std::uint8_t* codes, std::size_t n) {
    std::string s = "BM";
    putLE(s, static_cast<std::uint32_t>(54 + 1024 + n), 4);
    putLE(s, 0, 4);
    putLE(s, 54 + 1024, 4);
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
        putLE(s, v, 4);
    putLE(s, 1, 2);
    putLE(s, 8, 2);
    for (std::uint32_t v : {1u, static_cast<std::uint32_t>(n), 0u, 0u, 0u, 0u})
        putLE(s, v, 4);
    for (int i = 0; i < 256; ++i)
        putLE(s, static_cast<std::uint32_t>(i * 0x010101), 4);
    s.append(reinterpret_cast<const char*>(codes), n);
    void* exact = std::malloc(s.size());
    std::memcpy(exact, s.data(), s.size());
    zBitMap* rle = nullptr;
    try {
        rle = zBitMap::create(exact, static_cast<long>(s.size()), true);
    } catch (const zError&) {
    }
    std::free(exact);
    if (!rle)
        return;
    if (rle->getBitmapType() != zBitMap::BT_8BITRLE)
        std::abort();
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x)
            rle->isSolid(zPoint(x, y));
    int count = 0;
    zApp::free(rle->getUsedColors(count, 0));
    rle->getUnusedIndex();
    z8Bit* before = drawn(rle, 0);
    z15Bit direct(*rle, nullptr);
    rle->flip();
    rle->flip();
    z8Bit* after = drawn(rle, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(before, x, y) != at(after, x, y))
                std::abort();
    before->free();
    after->free();
    rle->free();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    const int w = 1 + data[1] % 64, h = 1 + data[2] % 64;
    if (data[0] & 1)
        anyStream(w, h, data + 4, size - 4);
    else
        encodeAndBack(w, h, data[3], data + 4, size - 4);
    return 0;
}
