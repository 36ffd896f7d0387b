// LZSS decoding of untrusted streams, and encoding of arbitrary data.
//
// Input: two bytes of output size (little-endian), then the stream. The decoder must stay inside
// both blocks (each allocated to its exact size so the sanitizer sees any stray access), answer
// no more than the output holds, and give a prefix of the same decoding into a larger block.
// The whole input, encoded and decoded again, must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "zCodec.h"
#include "zError.h"

namespace {

struct VectorSink : zCodec::GroupSink {
    std::vector<unsigned char> bytes;
    void put(const unsigned char* b, int count) override {
        if (count < 2 || count > 17)
            std::abort();
        bytes.insert(bytes.end(), b, b + count);
    }
};

long decodeExact(const unsigned char* stream, long streamSize, unsigned char* out, long outSize) {
    try {
        return zCodec::unCompress(stream, out, streamSize, outSize);
    } catch (const zError&) {
        return -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const long outSize = data[0] | (data[1] << 8);
    const long streamSize = static_cast<long>(size - 2);

    auto stream = std::make_unique<unsigned char[]>(static_cast<std::size_t>(streamSize));
    std::memcpy(stream.get(), data + 2, static_cast<std::size_t>(streamSize));
    auto out = std::make_unique<unsigned char[]>(static_cast<std::size_t>(outSize));
    const long n = decodeExact(stream.get(), streamSize, out.get(), outSize);
    if (n > outSize)
        std::abort();

    // With room for every byte the stream can give, the bounded decoding is a prefix.
    const long bigSize = outSize + 18 * streamSize + 18;
    std::vector<unsigned char> big(static_cast<std::size_t>(bigSize));
    const long m = decodeExact(stream.get(), streamSize, big.data(), bigSize);
    // A stream that fails while the output still has room fails whatever the room.
    if (n < 0 && m >= 0)
        std::abort();
    if (n >= 0 && m >= 0 && (m < n || std::memcmp(big.data(), out.get(), n) != 0))
        std::abort();

    VectorSink sink;
    const unsigned long packed = zCodec::compress(data, sink, size);
    if (packed != sink.bytes.size())
        std::abort();
    std::vector<unsigned char> back(size);
    if (zCodec::unCompress(sink.bytes.data(), back.data(), static_cast<long>(packed),
                           static_cast<long>(size)) != static_cast<long>(size) ||
        std::memcmp(back.data(), data, size) != 0)
        std::abort();
    return 0;
}
