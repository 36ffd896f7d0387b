// The changed parts of the screen: whatever is added stays covered, in a few disjoint boxes.
#include <gtest/gtest.h>

#include <random>

#include "wm/damage.h"

namespace {

using plat::Rect;
using plat::wm::Damage;

// False when there are no boxes at all.
bool covered(const Damage& d, int x, int y) {
    for (const Rect& b : d.boxes())
        if (b.contains(plat::Point{x, y}))
            return true;
    return false;
}

TEST(Damage, CoversWhatWasAddedInAFewDisjointBoxes) {
    // The fixed seed gives the same rectangles on each run of a build, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> at(0, 600);
    std::uniform_int_distribution<int> size(1, 40);
    for (int round = 0; round < 50; ++round) {
        Damage d;
        std::vector<Rect> added;
        for (int i = 0; i < 30; ++i) {
            int x = at(random), y = at(random);
            // Sizes start at 1, so none of these is empty.
            Rect r{x, y, x + size(random), y + size(random)};
            d.add(r);
            added.push_back(r);
        }
        // Thirty rectangles must fit in 8 boxes, so boxes may cover more than was added, but never
        // less.
        ASSERT_LE(d.boxes().size(), 8u);
        // Samples every third pixel from the top left corner, with the right and bottom edges
        // exclusive.
        for (const Rect& r : added)
            for (int y = r.top; y < r.bottom; y += 3)
                for (int x = r.left; x < r.right; x += 3)
                    ASSERT_TRUE(covered(d, x, y)) << x << "," << y;
        for (std::size_t i = 0; i < d.boxes().size(); ++i)
            for (std::size_t j = i + 1; j < d.boxes().size(); ++j)
                EXPECT_TRUE(d.boxes()[i].intersect(d.boxes()[j]).empty());
    }
}

TEST(Damage, ARunOfSpansIsOneBoxAndEmptyRectanglesAddNothing) {
    Damage d;
    // Left equals right, so the width is 0.
    d.add(Rect{5, 5, 5, 9});
    EXPECT_TRUE(d.empty());
    // Forty spans one pixel high, rows 10 to 49, merge into a box with bottom 50.
    for (int y = 10; y < 50; ++y)
        d.add(Rect{20, y, 80, y + 1});
    ASSERT_EQ(d.boxes().size(), 1u);
    const Rect& b = d.boxes()[0];
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 80);
    EXPECT_EQ(b.bottom, 50);
    d.add(Rect{200, 200, 210, 210}); // apart: a box of its own
    EXPECT_EQ(d.boxes().size(), 2u);
    // The new area contains both earlier boxes, so one remains.
    d.addAll(Rect{0, 0, 320, 240});
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(d.boxes()[0].right, 320);
}

} // namespace
