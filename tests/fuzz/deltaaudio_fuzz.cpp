// Delta-audio decoding of untrusted streams.
//
// Input: two bytes of sample count (little-endian), then the stream. The decoder must stay
// inside both blocks (each allocated to its exact size so the sanitizer sees any stray access)
// and answer no more samples than were asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "zCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const long sampleCount = data[0] | (data[1] << 8);
    const long streamSize = static_cast<long>(size - 2);

    auto stream = std::make_unique<unsigned char[]>(static_cast<std::size_t>(streamSize));
    std::memcpy(stream.get(), data + 2, static_cast<std::size_t>(streamSize));
    auto out = std::make_unique<unsigned char[]>(static_cast<std::size_t>(sampleCount));
    const long n = zCodec::unAComp(stream.get(), out.get(), sampleCount, streamSize);
    if (n < 0 || n > sampleCount)
        std::abort();
    return 0;
}
