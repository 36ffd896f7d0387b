/*
 * Checks the rectangle and inset types, chiefly how zRect treats empty rectangles. Right and
 * bottom are exclusive, and a rectangle with no width or an inverted side counts as empty. Union
 * and intersection depend on that rule, so their tables mix ordinary operands with empty ones.
 * Results are compared edge by edge, which means that the exact coordinates of an empty result
 * matter too.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "zFRect.h"
#include "zInset.h"
#include "zRect.h"

// Lets the failure messages below show the four edges. It stands at global scope beside zRect,
// where argument-dependent lookup finds it.
static std::ostream& operator<<(std::ostream& os, const zRect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(zRect, SizeAndPoints) {
    const zRect r(0, 0, 10, 10);
    EXPECT_EQ(r.width(), 10);
    EXPECT_EQ(zRect(3, 4, 10, 20).height(), 16);
    EXPECT_TRUE(r.hasPoint(zPoint(0, 0)));
    // 9 is the last coordinate inside a side running from 0 to 10; 10 itself is outside, so
    // adjoining rectangles share no point.
    EXPECT_TRUE(r.hasPoint(zPoint(9, 9)));
    EXPECT_FALSE(r.hasPoint(zPoint(10, 5)));
    EXPECT_FALSE(r.hasPoint(zPoint(5, 10)));
    EXPECT_FALSE(r.hasPoint(zPoint(-1, 5)));
}

TEST(zRect, Emptiness) {
    EXPECT_TRUE(zRect().isEmpty());
    EXPECT_TRUE(zRect(5, 0, 5, 10).isEmpty());
    EXPECT_TRUE(zRect(0, 7, 10, 3).isEmpty());
    EXPECT_FALSE(zRect(0, 0, 1, 1).isEmpty());

    zRect r(3, 4, 10, 20);
    r.setEmpty();
    // setEmpty clears only left and right. Width 0 is enough to make the rectangle empty, and top
    // and bottom keep their 4 and 20.
    EXPECT_EQ(r, zRect(0, 4, 0, 20));
    EXPECT_TRUE(r.isEmpty());
}

TEST(zRect, MovesGrowsAndShrinks) {
    zRect r(3, 4, 10, 20);
    r.zeroOrigin();
    EXPECT_EQ(r, zRect(0, 0, 7, 16));

    r += zPoint(5, -2);
    EXPECT_EQ(r, zRect(5, -2, 12, 14));
    r -= zPoint(5, -2);
    EXPECT_EQ(r, zRect(0, 0, 7, 16));

    zRect g(10, 10, 20, 20);
    // Adding an inset moves the sides outwards: left 10 - 1, top 10 - 2, right 20 + 3, bottom 20 +
    // 4. Subtracting the same inset undoes it exactly.
    g += zInset(1, 2, 3, 4);
    EXPECT_EQ(g, zRect(9, 8, 23, 24));
    g -= zInset(1, 2, 3, 4);
    EXPECT_EQ(g, zRect(10, 10, 20, 20));
    EXPECT_NE(g, zRect(10, 10, 20, 21));
}

TEST(zRect, Union) {
    struct Case {
        zRect a;
        zRect b;
        zRect expected;
    };
    // An empty operand adds nothing, wherever it lies. Otherwise the default rectangle at the
    // origin would stretch the first result to (0, 0, 8, 8) instead of leaving (5, 5, 8, 8).
    const Case cases[] = {
        {zRect(), zRect(5, 5, 8, 8), zRect(5, 5, 8, 8)},
        {zRect(0, 0, 2, 2), zRect(), zRect(0, 0, 2, 2)},
        {zRect(0, 0, 2, 2), zRect(5, 5, 8, 8), zRect(0, 0, 8, 8)},
        {zRect(0, 0, 2, 2), zRect(9, 9, 3, 3), zRect(0, 0, 2, 2)}, // inverted is empty
        {zRect(4, 4, 4, 9), zRect(1, 2, 3, 4), zRect(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        zRect r = c.a;
        r |= c.b;
        EXPECT_EQ(r, c.expected) << c.a << " | " << c.b;
    }
}

TEST(zRect, Intersection) {
    struct Case {
        zRect a;
        zRect b;
        zRect expected;
    };
    // Two non-empty operands give the larger left and top and the smaller right and bottom, so
    // disjoint ones come out inverted as (5, 5, 4, 4). An empty right operand instead clears left
    // and right, as setEmpty does, and keeps top and bottom. An empty left operand is returned
    // unchanged.
    const Case cases[] = {
        {zRect(0, 0, 4, 4), zRect(2, 2, 6, 6), zRect(2, 2, 4, 4)},
        {zRect(0, 0, 4, 4), zRect(5, 5, 6, 6), zRect(5, 5, 4, 4)},
        {zRect(0, 0, 4, 4), zRect(7, 1, 7, 3), zRect(0, 0, 0, 4)},
        {zRect(3, 3, 1, 1), zRect(0, 0, 4, 4), zRect(3, 3, 1, 1)}, // empty left operand
    };
    for (const Case& c : cases) {
        zRect r = c.a;
        r &= c.b;
        EXPECT_EQ(r, c.expected) << c.a << " & " << c.b;
    }
    zRect disjoint(0, 0, 4, 4);
    disjoint &= zRect(5, 5, 6, 6);
    // The inverted result needs no special value, since isEmpty already accepts it.
    EXPECT_TRUE(disjoint.isEmpty());
}

TEST(zInset, EqualityAndDefaults) {
    EXPECT_EQ(zInset(), zInset(0, 0, 0, 0));
    EXPECT_EQ(zInset(1, 2, 3, 4), zInset(1, 2, 3, 4));
    EXPECT_NE(zInset(1, 2, 3, 4), zInset(1, 2, 3, 5));
    EXPECT_NE(zInset(1, 2, 3, 4), zInset(0, 2, 3, 4));
}

TEST(zFRect, Constructors) {
    const zFRect d;
    EXPECT_FLOAT_EQ(d.left + d.top + d.right + d.bottom, 0.0f);
    // Four different values, so that two swapped edges would show.
    const zFRect r(0.5f, 1.5f, 2.5f, 3.5f);
    EXPECT_FLOAT_EQ(r.left, 0.5f);
    EXPECT_FLOAT_EQ(r.top, 1.5f);
    EXPECT_FLOAT_EQ(r.right, 2.5f);
    EXPECT_FLOAT_EQ(r.bottom, 3.5f);
}
