/*
 * Checks the small geometry types by value: integer points, sizes and float points. Most of the
 * weight is on zPoint::distance, which must return the truncated length over the whole int range,
 * where squares no longer fit in 32 or even 64 bits. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "zFPoint.h"
#include "zPoint.h"
#include "zSize.h"

TEST(zPoint, Arithmetic) {
    zPoint p(3, 4);
    p += zPoint(10, 20);
    EXPECT_EQ(p, zPoint(13, 24));
    p -= zPoint(3, 30);
    EXPECT_EQ(p, zPoint(10, -6));
    EXPECT_NE(p, zPoint(10, 6));
    EXPECT_EQ(zPoint(), zPoint(0, 0));
}

TEST(zPoint, Distance) {
    struct Case {
        zPoint a;
        zPoint b;
        int expected;
    };
    // The last row differs by 4294967295 on both axes, so the sum of squares is about 2^65 and
    // exceeds even an unsigned 64-bit integer. The result is then held at INT_MAX.
    const Case cases[] = {
        {zPoint(0, 0), zPoint(3, 4), 5},
        {zPoint(0, 0), zPoint(1, 1), 1},
        {zPoint(5, 5), zPoint(5, 5), 0},
        {zPoint(-3, 0), zPoint(0, -4), 5},
        {zPoint(0, 0), zPoint(2, 2), 2}, // 2.83 truncated
        // Beyond 46340 a 32-bit square overflows.
        {zPoint(0, 0), zPoint(60000, 80000), 100000},
        {zPoint(-30000, 0), zPoint(30000, 0), 60000},
        {zPoint(0, 0), zPoint(46341, 0), 46341},
        // Exact roots near the top of the range, where a double would round.
        {zPoint(0, 0), zPoint(1200000000, 1600000000), 2000000000},
        {zPoint(0, 0), zPoint(2147483647, 0), 2147483647},
        {zPoint(0, 0), zPoint(2147483646, 1), 2147483646},
        // Farther than an int reaches.
        {zPoint(INT_MIN, INT_MIN), zPoint(INT_MAX, INT_MAX), INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.distance(c.b), c.expected)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ")";
        // Swapping the points negates both differences, and the length must not change.
        EXPECT_EQ(c.b.distance(c.a), c.expected);
    }
}

// The operators work on each component separately: (10, 3) & (4, 8) takes the smaller ones, giving
// (4, 3), and | (6, 1) then takes the larger ones, giving (6, 3).
TEST(zSize, MinimumAndMaximum) {
    zSize s(10, 3);
    s &= zSize(4, 8);
    EXPECT_EQ(s, zSize(4, 3));
    s |= zSize(6, 1);
    EXPECT_EQ(s, zSize(6, 3));
    EXPECT_NE(s, zSize(3, 6));
    EXPECT_EQ(zSize(), zSize(0, 0));
}

TEST(zFPoint, ConvertsAndMoves) {
    zFPoint f(zPoint(-2, 7));
    EXPECT_FLOAT_EQ(f.x, -2.0f);
    EXPECT_FLOAT_EQ(f.y, 7.0f);
    f += zFPoint(0.5f, 0.25f);
    f -= zFPoint(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(f.x, -2.5f);
    EXPECT_FLOAT_EQ(f.y, 5.25f);
    EXPECT_FLOAT_EQ(zFPoint().x, 0.0f);
}
