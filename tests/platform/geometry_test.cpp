/*
 * Compares Rect's intersect and unite with exact expected rectangles, in both argument orders, and
 * checks contains and offset on one rectangle whose right and bottom edges lie outside it.
 */
#include <gtest/gtest.h>

#include "plat/geometry.h"

// Clipping code relies on one answer for "no overlap": the plain empty rectangle, never an
// inverted one that a later union or bounds would stretch across the gap.
TEST(Rect, IntersectionAndUnion) {
    struct Case {
        const char* name;
        plat::Rect a, b, both, either;
    };
    // {0, 0, 10, 10} and {10, 0, 20, 10} share no column, so their intersection is {} while the
    // union spans 0 to 20. An inverted operand adds nothing: uniting with {8, 8, 2, 2} leaves {0,
    // 0, 10, 10}.
    const Case cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
        {"disjoint", {0, 0, 10, 10}, {30, 40, 50, 60}, {}, {0, 0, 50, 60}},
        {"edges touching", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
        {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"one empty", {5, 5, 5, 9}, {0, 0, 3, 3}, {}, {0, 0, 3, 3}},
        {"one inverted", {0, 0, 10, 10}, {8, 8, 2, 2}, {}, {0, 0, 10, 10}},
        {"both empty", {4, 4, 4, 4}, {9, 9, 1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.a.intersect(c.b) == c.both) << c.name;
        EXPECT_TRUE(c.b.intersect(c.a) == c.both) << c.name;
        EXPECT_TRUE(c.a.unite(c.b) == c.either) << c.name;
        EXPECT_TRUE(c.b.unite(c.a) == c.either) << c.name;
    }
}

TEST(Rect, ContainmentExcludesTheFarEdges) {
    const plat::Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.contains(plat::Point{0, 0}));
    EXPECT_TRUE(r.contains(plat::Point{9, 4}));
    EXPECT_FALSE(r.contains(plat::Point{10, 4}));
    EXPECT_FALSE(r.contains(plat::Point{9, 5}));
    EXPECT_FALSE(r.contains(plat::Point{-1, 0}));
    EXPECT_TRUE(r.contains(plat::Rect{0, 0, 10, 5}));
    // Right edge 11 passes 10, so this partial overlap fails, although an equal rectangle counts
    // as contained.
    EXPECT_FALSE(r.contains(plat::Rect{1, 1, 11, 4}));
    EXPECT_TRUE((r.offset(3, -2) == plat::Rect{3, -2, 13, 3}));
}
