/*
 * Checks zRandom against the rule next = seed * 16807 mod 2147483647, worked out independently in
 * 64 bits by nextOf. The tests cover known values, the whole seed range, seeds that need special
 * treatment, and seeding from the clock. The last test replaces the process-wide clock source and
 * must put it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "plat/clock.h"
#include "zRandom.h"
#include "zTimer.h"

namespace {

constexpr std::int64_t kModulus = 2147483647;

// The largest seed times 16807 is about 3.6e13, which fits easily in 64 bits, so the remainder is
// exact.
std::int32_t nextOf(std::int64_t seed) {
    return static_cast<std::int32_t>(seed * 16807 % kModulus);
}

// Lies above 2^31, so as a 32-bit signed seed it reads as -559038737.
plat::Ticks fixedClock() {
    return 0xDEADBEEFu;
}

} // namespace

TEST(Random, MinimalStandardSequenceFromSeedOne) {
    zRandom r(1);
    EXPECT_EQ(r.rand(0), 16807);
    EXPECT_EQ(r.rand(0), 282475249);
    EXPECT_EQ(r.rand(0), 1622650073);
    // A nonzero limit reduces the drawn value by remainder: 16807 = 2801 * 6 + 1. A negative limit
    // gives the same 1, because the remainder takes the sign of the dividend.
    EXPECT_EQ(zRandom(1).rand(6), 1);
    EXPECT_EQ(zRandom(1).rand(-6), 1);

    // The generator's published check value: the 10000th seed from seed 1.
    zRandom check(1);
    int v = 0;
    for (int k = 0; k < 10000; ++k)
        v = check.rand(0);
    EXPECT_EQ(v, 1043618065);
    EXPECT_EQ(check.getSeed(), 1043618065);
}

TEST(Random, StepAgreesWithWideArithmeticOverTheWholeRange) {
    std::mt19937 rng(5);
    for (int k = 0; k < 100000; ++k) {
        // Gives 1 .. 2147483646, leaving out 0 and the modulus, which the generator replaces by 1
        // and nextOf does not. The fixed mt19937 seed repeats the same sample on each run.
        std::int32_t seed = 1 + static_cast<std::int32_t>(rng() % (kModulus - 1));
        zRandom r(static_cast<std::uint32_t>(seed));
        ASSERT_EQ(r.rand(0), nextOf(seed)) << seed;
    }
    // 127773 is the largest seed whose product with 16807 stays below the modulus, so its
    // neighbours test both sides of the first reduction.
    for (std::int32_t seed : {1, 2, 127772, 127773, 127774, 2147483646}) {
        zRandom r(static_cast<std::uint32_t>(seed));
        EXPECT_EQ(r.rand(0), nextOf(seed)) << seed;
    }
}

TEST(Random, SeedsThatWouldStickStartFromOne) {
    // All three are multiples of the modulus, the last one being -2147483647 when read as signed.
    // Multiplying them would give 0 forever.
    for (std::uint32_t seed : {0u, 2147483647u, 2147483649u}) {
        SCOPED_TRACE(seed);
        zRandom r(seed);
        EXPECT_EQ(r.getSeed(), 1);
        EXPECT_EQ(r.rand(0), 16807);
        EXPECT_EQ(r.rand(0), 282475249);
    }
}

TEST(Random, SeedsAboveTheSignedRangeGiveValuesInRange) {
    // A clock past 2^31 reads as a negative seed; the first step brings it into range.
    for (std::uint32_t seed : {0x80000000u, 0x80000002u, 0xFFFFFFFFu, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        zRandom r(seed);
        EXPECT_EQ(r.getSeed(), static_cast<std::int32_t>(seed));
        for (int k = 0; k < 3; ++k) {
            int v = r.rand(0);
            EXPECT_GE(v, 1);
            EXPECT_LT(v, 2147483647);
        }
        EXPECT_GE(zRandom(seed).rand(10), 0);
    }
    // The seed reads as -2147483648, which is -1 modulo 2147483647. One step gives -16807, and
    // adding the modulus makes it 2147466840.
    EXPECT_EQ(zRandom(0x80000000u).rand(0), 2147466840);
}

TEST(Random, DefaultSeedAndGlobalGeneratorUseTheClock) {
    plat::setClockSource(fixedClock);
    EXPECT_EQ(zTimer::getCurTime(), 0xDEADBEEFu);
    EXPECT_EQ(zRandom().getSeed(), static_cast<std::int32_t>(0xDEADBEEFu));
    // Restores the normal clock before the global generator is used, so that later tests do not
    // see the fixed one.
    plat::setClockSource(nullptr);

    // nextValue draws from one generator: each value is the step of the one before.
    int a = zRandom::nextValue(0);
    int b = zRandom::nextValue(0);
    EXPECT_EQ(b, nextOf(a));
    // The limit cuts down only the value returned; the expected draw is still a full step from b.
    int c = zRandom::nextValue(1000);
    EXPECT_EQ(c, nextOf(b) % 1000);
}
