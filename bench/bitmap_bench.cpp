// Our RLE decode (an RLE sprite drawn into an 8-bit image) and our 8-to-15-bit conversion
// (an 8-bit image with colour table drawn into an RGB555 image), each against a plain loop
// doing the same work on the same data in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zPalette.h"

namespace {

constexpr int kW = 320, kH = 240;

// A sprite-like picture: an opaque ellipse of runs and noise on a transparent (0) ground.
z8Bit* spritePicture() {
    std::vector<zColor> colours;
    // The products wrap at 256: i = 40 gives 280 & 255 = 24, so blue stays a byte value.
    for (int i = 0; i < 256; ++i)
        colours.emplace_back(i, 255 - i, (i * 7) & 255);
    zPalette pal(colours.data(), 256);
    auto* img = new z8Bit(zSize(kW, kH), &pal);
    auto* d = const_cast<unsigned char*>(img->getData());
    // Rows are stepped by the header's rowBytes, not by kW, because a stored row may be longer
    // than its pixels.
    const int stride = img->getHeader()->rowBytes;
    unsigned s = 1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double dx = (x - kW / 2.0) / (kW / 2.0), dy = (y - kH / 2.0) / (kH / 2.0);
            unsigned char v = 0;
            // dx and dy run from -1 to 1 across the picture, so the limit 0.9 puts the edge at
            // about 0.95 of each half-size: some 152 pixels either side of the centre and 114
            // above and below.
            if (dx * dx + dy * dy < 0.9) {
                // The seed is fixed, so each call builds the same picture and the benchmarks work
                // on equal data.
                s = s * 1103515245u + 12345u;
                // Each 40 columns hold 25 pixels of one value, then 15 of noise: x = 100 gives 1 +
                // 2 = 3, x = 110 a noise value from 1 to 250. Neither branch yields 0, which is
                // kept for the ground.
                v = static_cast<unsigned char>(x % 40 < 25 ? 1 + (x / 40) : 1 + (s >> 16) % 250);
            }
            d[y * stride + x] = v;
        }
    img->setTransparent(0);
    return img;
}

// A plain decoder of the same stream, writing every coded pixel.
void referenceDecode(const unsigned char* p, unsigned char* out, int stride) {
    int row = 0, col = 0;
    for (;;) {
        const int n = p[0], v = p[1];
        if (n > 0) {
            for (int k = 0; k < n; ++k)
                out[row * stride + col + k] = static_cast<unsigned char>(v);
            col += n;
            p += 2;
        } else if (v == 0) {
            // The pair 0, 0 ends the row.
            ++row;
            col = 0;
            p += 2;
        } else if (v == 1) {
            // The pair 0, 1 is the only way out of the loop, so the stream must end with it.
            return;
        } else if (v == 2) {
            // A skip writes nothing: out keeps what it held there.
            col += p[2];
            row += p[3];
            p += 4;
        } else {
            for (int k = 0; k < v; ++k)
                out[row * stride + col + k] = p[2 + k];
            col += v;
            // Literal bytes are padded to an even count: v = 5 advances 2 + 5 + 1 = 8 bytes.
            p += 2 + v + (v & 1);
        }
    }
}

void BM_OurRleDecode(benchmark::State& state) {
    z8Bit* picture = spritePicture();
    // Encoding happens once, ahead of the timed loop.
    z8BitRLE rle(*picture);
    z8Bit target(zSize(kW, kH), nullptr);
    for (auto _ : state) {
        target.copy(&rle, zRect(0, 0, kW, kH), zPoint(0, 0));
        benchmark::DoNotOptimize(target.getData());
        benchmark::ClobberMemory();
    }
    picture->free();
}
BENCHMARK(BM_OurRleDecode);

void BM_ReferenceRleDecode(benchmark::State& state) {
    z8Bit* picture = spritePicture();
    z8BitRLE rle(*picture);
    std::vector<unsigned char> out(static_cast<std::size_t>(picture->getHeader()->imageSize));
    for (auto _ : state) {
        referenceDecode(rle.getData(), out.data(), picture->getHeader()->rowBytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    picture->free();
}
BENCHMARK(BM_ReferenceRleDecode);

void BM_Our8To15(benchmark::State& state) {
    z8Bit* picture = spritePicture();
    picture->setTransparent(zColor(true));
    z15Bit target(zSize(kW, kH));
    for (auto _ : state) {
        target.copy(picture, zRect(0, 0, kW, kH), zPoint(0, 0));
        benchmark::DoNotOptimize(target.getData());
        benchmark::ClobberMemory();
    }
    picture->free();
}
BENCHMARK(BM_Our8To15);

void BM_Reference8To15(benchmark::State& state) {
    z8Bit* picture = spritePicture();
    const unsigned short* table = picture->getRGB15convert();
    const int stride8 = picture->getHeader()->rowBytes;
    // The row is rounded up to 4 bytes, then counted in pixels: 640 bytes give 320 here, while a
    // width of 321 would give 322.
    const int stride16 = ((kW * 2 + 3) & ~3) / 2;
    std::vector<std::uint16_t> out(static_cast<std::size_t>(stride16 * kH));
    const unsigned char* src = picture->getData();
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out[static_cast<std::size_t>(y * stride16 + x)] = table[src[y * stride8 + x]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    picture->free();
}
BENCHMARK(BM_Reference8To15);

} // namespace
