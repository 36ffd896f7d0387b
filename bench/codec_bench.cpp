// LZSS decoding against zlib's inflate on the same original bytes, each packed by its own
// encoder, and against memcpy of the unpacked bytes, the bound no decoder passes. The data
// resembles what the game stores: 8-bit image rows (flat areas, outlined shapes, dithered
// gradients, rows repeated from the row above) followed by text.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "zCodec.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes imageRows(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes img(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = &img[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        if (y > 0 && rng() % 3 == 0) { // flat parts of a picture repeat the row above
            std::copy(row - width, row, row);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            // Background: bands of one colour, with a dithered gradient in the lower half.
            int c = 16 + (y / 24) * 4;
            if (y > height / 2)
                c += ((x + y) & 1) + x / 80;
            // Symbols: filled circles with a dark outline, on a grid.
            const int cx = (x / 96) * 96 + 48, cy = (y / 96) * 96 + 48;
            const double d = std::hypot(x - cx, y - cy);
            if (d < 30)
                c = 100 + ((x / 96 + y / 96) % 5) * 20 + (d > 20 ? 3 : 0);
            else if (d < 33)
                c = 1;
            row[x] = static_cast<unsigned char>(c);
        }
        if (rng() % 8 == 0) // a little noise: antialiased edges, sparkles
            for (int k = 0; k < 12; ++k)
                row[rng() % static_cast<unsigned>(width)] = static_cast<unsigned char>(rng());
    }
    return img;
}

Bytes gameLikeData() {
    Bytes data = imageRows(640, 480, 1); // 300 KiB of pixels
    const std::string words[] = {"Line",    "#",      "reel", "stop", "weight", "cherry", "bar",
                                 "seven",   "double", "wild", "pays", "coins",  "credit", "spin",
                                 "jackpot", "SS:",    "1",    "25",   "100",    "500"};
    std::mt19937 rng(2);
    std::string text;
    while (text.size() < 60 * 1024) {
        text += words[rng() % std::size(words)];
        text += rng() % 9 == 0 ? "\r\n" : " ";
    }
    data.insert(data.end(), text.begin(), text.end());
    return data;
}

struct VectorSink : zCodec::GroupSink {
    Bytes bytes;
    void put(const unsigned char* b, int count) override {
        bytes.insert(bytes.end(), b, b + count);
    }
};

struct Corpus {
    Bytes original;
    Bytes lzss;
    Bytes deflated;

    Corpus() : original(gameLikeData()) {
        VectorSink sink;
        zCodec::compress(original.data(), sink, original.size());
        lzss = std::move(sink.bytes);

        uLongf size = compressBound(original.size());
        deflated.resize(size);
        if (compress2(deflated.data(), &size, original.data(), original.size(),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::runtime_error("deflate failed");
        deflated.resize(size);
    }
};

const Corpus& corpus() {
    static const Corpus c;
    return c;
}

void LzssDecode(benchmark::State& state) {
    const Corpus& c = corpus();
    Bytes out(c.original.size());
    for (auto _ : state) {
        long n = zCodec::unCompress(c.lzss.data(), out.data(), static_cast<long>(c.lzss.size()),
                                    static_cast<long>(out.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    if (out != c.original)
        state.SkipWithError("LZSS round trip differs");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(c.original.size()));
    state.counters["packed_ratio"] =
        static_cast<double>(c.lzss.size()) / static_cast<double>(c.original.size());
}

void ZlibInflate(benchmark::State& state) {
    const Corpus& c = corpus();
    Bytes out(c.original.size());
    for (auto _ : state) {
        uLongf size = out.size();
        int rc = uncompress(out.data(), &size, c.deflated.data(), c.deflated.size());
        benchmark::DoNotOptimize(rc);
        benchmark::ClobberMemory();
    }
    if (out != c.original)
        state.SkipWithError("zlib round trip differs");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(c.original.size()));
    state.counters["packed_ratio"] =
        static_cast<double>(c.deflated.size()) / static_cast<double>(c.original.size());
}

void Memcpy(benchmark::State& state) {
    const Corpus& c = corpus();
    Bytes out(c.original.size());
    for (auto _ : state) {
        std::memcpy(out.data(), c.original.data(), out.size());
        benchmark::ClobberMemory();
    }
    if (out != c.original)
        state.SkipWithError("copy differs");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(c.original.size()));
}

} // namespace

BENCHMARK(LzssDecode);
BENCHMARK(ZlibInflate);
BENCHMARK(Memcpy);
