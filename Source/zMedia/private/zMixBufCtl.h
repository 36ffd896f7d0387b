#pragma once
// One output buffer of the mixer: the converted samples, the header it is queued with, and a
// state byte that the device's thread sets to done.
#include <atomic>
#include <vector>

#include "plat/waveout.h"
#include "zAlloc.h"

class zMixerCtl;

class zMixBufCtl {
public:
    Z_ALLOCATOR

    enum State : unsigned char { FREE = 0, FILLED = 1, QUEUED = 2, DONE = 3 };

    zMixBufCtl(int bits, unsigned sampleCount, int index, zMixerCtl* device);
    zMixBufCtl(const zMixBufCtl&) = delete;
    zMixBufCtl& operator=(const zMixBufCtl&) = delete;

    // Clamps each sum to 16 bits and stores it in the buffer's sample size; filled after.
    void convert(const int* sums);

    std::vector<unsigned char> samples;
    std::atomic<unsigned char> state{FREE};
    int bits;
    unsigned count;
    int index;
    zMixerCtl* device;
    plat::WaveHeader header;
};
