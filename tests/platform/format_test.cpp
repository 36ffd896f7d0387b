/*
 * Checks that formatting stays within its buffer and that tick differences survive the 32-bit
 * wrap. The clock source is shared state, so the test replacing it puts the default back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/clock.h"
#include "plat/format.h"

TEST(Format, CutsLongResultsAtTheBufferAndTerminates) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // The full result has 12 characters; 7 and the terminator fill the buffer, and the answer
    // counts those kept.
    int n = plat::format(buf, sizeof buf, "%s-%d", "abcdef", 12345);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(buf, "abcdef-");
}

TEST(Format, ShortResultsAreWhole) {
    char buf[32];
    EXPECT_EQ(plat::format(buf, sizeof buf, "%04X", 255), 4);
    EXPECT_STREQ(buf, "00FF");
}

TEST(Format, ZeroSizedBufferIsLeftAlone) {
    char c = 'q';
    EXPECT_EQ(plat::format(&c, 0, "%d", 42), 0);
    EXPECT_EQ(c, 'q');
}

TEST(Format, StringFormGrowsToAnyLength) {
    std::string s = plat::formatString("%0500d", 7);
    ASSERT_EQ(s.size(), 500u);
    EXPECT_EQ(s.back(), '7');
}

TEST(Clock, ElapsedIsSignedAcrossTheWrap) {
    // 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32.
    EXPECT_EQ(plat::elapsed(0xFFFFFFF0u, 0x10u), 0x20);
    EXPECT_EQ(plat::elapsed(0x10u, 0xFFFFFFF0u), -0x20);
}

namespace {
plat::Ticks fixedTicks() {
    return 1234;
}
} // namespace

TEST(Clock, SourceCanBeReplacedAndRestored) {
    plat::setClockSource(&fixedTicks);
    EXPECT_EQ(plat::tickCount(), 1234u);
    plat::setClockSource(nullptr);
    plat::Ticks a = plat::tickCount();
    plat::Ticks b = plat::tickCount();
    EXPECT_GE(plat::elapsed(a, b), 0);
}
