#pragma once
// The library's random generator: the minimal standard multiplicative generator
// (seed := seed x 16807 mod 2^31 - 1). One global instance, seeded from the clock when the
// library is loaded, serves callers that keep no generator of their own.
#include <cstdint>

#include "zTimer.h"

class zRandom {
public:
    // The seed is taken as a signed 32-bit value. Seeds that are multiples of 2^31 - 1 (0,
    // 2147483647 and, read as signed, 2147483649) would hold the generator at 2147483647 for
    // ever; they are replaced by 1.
    explicit zRandom(std::uint32_t seed = zTimer::getCurTime());

    // Advances the generator. With n 0 the answer is the new seed (1 .. 2147483646); otherwise
    // it is the seed modulo n, a value from 0 to |n| - 1.
    int rand(int n);
    std::int32_t getSeed() const { return m_seed; }

    // rand(n) of the global generator.
    static int nextValue(int n);

    // A seed fixed for the whole process (a program's seed option, for repeatable runs):
    // generators seeded with startSeed() take it in place of the clock.
    static void setProcessSeed(std::uint32_t seed);
    // The process seed when one is set, else the millisecond clock.
    static std::uint32_t startSeed();

private:
    std::int32_t m_seed;
};
