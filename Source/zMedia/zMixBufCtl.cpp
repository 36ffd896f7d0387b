/*
 * Holds one block of output samples and turns the mixer's integer sums into the device's 8-bit or
 * 16-bit form.
 */
#include "zMixBufCtl.h"

#include <cstdint>

// sampleCount counts the samples of all channels together: 4410 samples of 16 bits take 8820
// bytes.
zMixBufCtl::zMixBufCtl(int sampleBits, unsigned sampleCount, int i, zMixerCtl* owner)
    : samples(static_cast<std::size_t>(sampleBits / 8) * sampleCount), bits(sampleBits),
      count(sampleCount), index(i), device(owner) {}

void zMixBufCtl::convert(const int* sums) {
    if (bits == 16) {
        for (unsigned i = 0; i < count; ++i) {
            int v = sums[i] > 32767 ? 32767 : sums[i] < -32768 ? -32768 : sums[i];
            auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
            samples[2 * i] = static_cast<unsigned char>(u & 0xFF);
            samples[2 * i + 1] = static_cast<unsigned char>(u >> 8);
        }
    } else {
        for (unsigned i = 0; i < count; ++i) {
            int v = sums[i] > 32767 ? 32767 : sums[i] < -32768 ? -32768 : sums[i];
            // 8-bit output is unsigned with silence at 128: a sum of 0 gives 128, 32767 gives 255
            // and -32768 gives 0.
            samples[i] = static_cast<unsigned char>(((v >> 8) ^ 0x80) & 0xFF);
        }
    }
    // Stored last, once every sample is in place, since FILLED lets zMixerCtl write the buffer
    // out.
    state.store(FILLED);
}
