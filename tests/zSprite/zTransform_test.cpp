// Transforms: kept ranges, the matrices, bounds and rounding; and the transformed copy and
// hit test of the plain formats.
#include <gtest/gtest.h>

#include <cmath>

#include "BmpFixture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "zPalette.h"
#include "zTransform.h"

namespace {

// Stores a raw 16-bit value at (x, y), counted from the top left. The rows lie bottom-up in
// memory, so row y is found at height - 1 - y, and the stride is rowBytes / 2 values. With height
// 2 and rowBytes 4, (0, 0) lands in element 2. The coordinates are not checked.
void setValue(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    reinterpret_cast<std::uint16_t*>(const_cast<unsigned char*>(
        b->getData()))[(h->height - 1 - y) * (h->rowBytes / 2) + x] = static_cast<std::uint16_t>(v);
}

// Flips the rows like setValue, but with one byte per pixel, so rowBytes is the stride itself. v
// is cut to its low eight bits.
void setIndex(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    const_cast<unsigned char*>(b->getData())[(h->height - 1 - y) * h->rowBytes + x] =
        static_cast<unsigned char>(v);
}

const zTransform kIdentity;

} // namespace

TEST(zTransform, KeepsAnglesInRange) {
    zTransform t;
    t.setShear(80);
    EXPECT_EQ(t.getShear(), 70);
    t.setShear(-95);
    EXPECT_EQ(t.getShear(), -70);
    // Shear is clamped at 70 degrees either way, whereas rotation wraps into the range from 0 up
    // to, but not including, 360: -30 + 360 gives 330, and 720 gives 0.
    t.setRotation(-30);
    EXPECT_EQ(t.getRotation(), 330);
    t.setRotation(720);
    EXPECT_EQ(t.getRotation(), 0);
    t.setRotation(359.5f);
    EXPECT_EQ(t.getRotation(), 359.5f);
    // The tangent of 45 degrees is 1, so a distance of 3 is sheared by 3.
    EXPECT_NEAR(zTransform(0, 45, 1, 1).getShearDelta(3), 3.0f, 1e-5);
}

TEST(zTransform, ScaleOfZeroIsRefused) {
    zTransform t(0, 0, 2, 3);
    // A zero scale would flatten an axis and leave the matrix without an inverse. The setter
    // throws and the previous scale stays in force.
    EXPECT_THROW(t.setScaleX(0), zError);
    EXPECT_THROW(t.setScaleY(0), zError);
    EXPECT_EQ(t.getScaleX(), 2);
    EXPECT_EQ(t.getScaleY(), 3);
    // The round trip shows that both matrices still belong together after the refused calls: (4,
    // -6) goes to (8, -18) and back.
    const zFPoint back = t.inverse(t.transform(zFPoint(4, -6)));
    EXPECT_NEAR(back.x, 4, 1e-4);
    EXPECT_NEAR(back.y, -6, 1e-4);
    EXPECT_THROW(zTransform(0, 0, 0, 1), zError);
}

TEST(zTransform, MatricesBoundsAndRounding) {
    // Compared exactly, because the identity must not bring in any rounding error of its own.
    for (float x : {-3.0f, 0.0f, 7.5f}) {
        const zFPoint p = kIdentity.transform(zFPoint(x, 2 * x));
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, 2 * x);
    }
    const zTransform quarter(90, 0, 1, 1);
    EXPECT_EQ(quarter.newSize(zSize(10, 20)), zSize(20, 10));
    const zFPoint p = quarter.transform(zFPoint(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-6) << "x' = -y, y' = x";
    EXPECT_NEAR(p.y, 1, 1e-6);
    // Rotation 30, shear 20, scales 2 and 0.5: the inverse undoes the forward matrix.
    const zTransform mixed(30, 20, 2, 0.5f);
    for (const zFPoint& q : {zFPoint(1, 0), zFPoint(-3, 4), zFPoint(10, 10)}) {
        const zFPoint r = mixed.inverse(mixed.transform(q));
        EXPECT_NEAR(r.x, q.x, 1e-4);
        EXPECT_NEAR(r.y, q.y, 1e-4);
    }
    // The far corner (10, 20) turns to (-20, 10), so x runs from -20 to 0 and y from 0 to 10.
    const zFRect b = quarter.bounds(zRect(0, 0, 10, 20));
    EXPECT_NEAR(b.left, -20, 1e-5);
    EXPECT_NEAR(b.right, 0, 1e-5);
    EXPECT_NEAR(b.top, 0, 1e-5);
    EXPECT_NEAR(b.bottom, 10, 1e-5);
    // The edges become -20.5, -0.5, 0.5 and 10.5 before truncation, which gives -20, 0, 0 and 10.
    // The half pixel keeps a tiny float error from moving an edge by a whole pixel.
    EXPECT_EQ(quarter.intBounds(zRect(0, 0, 10, 20)), zRect(-20, 0, 0, 10))
        << "widened by half a pixel, truncated towards zero";
    struct Case {
        float x;
        int rounded;
    };
    // Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3.
    for (const Case& k :
         {Case{2.5f, 3}, Case{-2.5f, -3}, Case{-0.4f, 0}, Case{0.49f, 0}, Case{1.5f, 2}})
        EXPECT_EQ(zTransform::round(k.x), k.rounded) << k.x;
}

TEST(zTransformCopy, IdentityDrawsTheSourceUpright) {
    Held src(new z15Bit(zSize(2, 2)));
    const int px[2][2] = {{0x0001, 0x0002}, {0x0003, 0x0004}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            setValue(src.get(), x, y, px[y][x]);
    // White occurs nowhere in the source, so all four pixels are drawn. With no transparent value
    // set, the bottom-left pixel's 0x0003 would serve as the key and be left out.
    src.as<z15Bit>()->setTransparent(zColor(255, 255, 255));
    Held t(new z15Bit(zSize(10, 10)));
    // Red is 0x7C00 in RGB555, a value the source lacks, so untouched target pixels can be told
    // from drawn ones.
    t.as<z15Bit>()->fill(zColor(255, 0, 0));
    t->copy(src.get(), zRect(5, 5, 7, 7), zRect(0, 0, 2, 2), zPoint(5, 5), zFPoint(0, 0),
            kIdentity);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 5 && x < 7 && y >= 5 && y < 7;
            EXPECT_EQ(value15(t.get(), x, y), inside ? px[y - 5][x - 5] : 0x7C00) << x << "," << y;
        }

    // The same into an 8-bit target from an 8-bit source.
    Held src8(new z8Bit(zSize(2, 2), nullptr));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            setIndex(src8.get(), x, y, 10 + 2 * y + x);
    // The source holds 10 to 13, so key 99 hides nothing, and a 0 in the target means that the
    // pixel was not drawn.
    src8.as<z8Bit>()->setTransparent(99);
    Held t8(new z8Bit(zSize(10, 10), nullptr));
    // Here the destination rectangle is the whole target. Pixels that map back outside the source
    // must stay as they were.
    t8->copy(src8.get(), zRect(0, 0, 10, 10), zRect(0, 0, 2, 2), zPoint(5, 5), zFPoint(0, 0),
             kIdentity);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 5 && x < 7 && y >= 5 && y < 7;
            EXPECT_EQ(index8(t8.get(), x, y), inside ? 10 + 2 * (y - 5) + (x - 5) : 0)
                << x << "," << y;
        }
}

TEST(zTransformCopy, ScaleAndRotationPlaceEveryPixel) {
    Held src(new z8Bit(zSize(3, 1), nullptr));
    for (int x = 0; x < 3; ++x)
        setIndex(src.get(), x, 0, x + 1);
    src.as<z8Bit>()->setTransparent(0);
    Held doubled(new z8Bit(zSize(10, 10), nullptr));
    doubled->copy(src.get(), zRect(0, 0, 10, 10), zRect(0, 0, 3, 1), zPoint(2, 2), zFPoint(0, 0),
                  zTransform(0, 0, 2, 2));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The 3 x 1 row grows to 6 x 2 from (2, 2) on, each source pixel covering a 2 x 2
            // block. At x = 5, (5 - 2) / 2 + 1 gives index 2.
            const bool inside = x >= 2 && x < 8 && y >= 2 && y < 4;
            EXPECT_EQ(index8(doubled.get(), x, y), inside ? (x - 2) / 2 + 1 : 0) << x << "," << y;
        }
    // A quarter turn: the row becomes a column, left of the reference point, running down.
    Held turned(new z8Bit(zSize(10, 10), nullptr));
    turned->copy(src.get(), zRect(0, 0, 10, 10), zRect(0, 0, 3, 1), zPoint(5, 2), zFPoint(0, 0),
                 zTransform(90, 0, 1, 1));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The source row spans y from 0 to 1, which the turn maps to x from -1 to 0, hence
            // column 5 - 1 = 4. Source x now runs downwards: row 2 shows index 1 and row 4 shows
            // index 3.
            const bool inside = x == 4 && y >= 2 && y < 5;
            EXPECT_EQ(index8(turned.get(), x, y), inside ? y - 1 : 0) << x << "," << y;
        }
}

TEST(zTransformCopy, KeysOfEachSourceFormat) {
    // An RGB555 source without transparent value: its first stored (bottom-left) pixel's
    // value is the key of the transformed copy, not of the plain one.
    Held src(new z15Bit(zSize(2, 2)));
    // (0, 1) is the bottom-left pixel and so supplies the key 0x001F. Two more pixels share that
    // value and must vanish with it; only (0, 0) differs.
    setValue(src.get(), 0, 1, 0x001F);
    setValue(src.get(), 1, 1, 0x001F);
    setValue(src.get(), 0, 0, 0x03E0);
    setValue(src.get(), 1, 0, 0x001F);
    Held t(new z15Bit(zSize(2, 2)));
    t->copy(src.get(), zRect(0, 0, 2, 2), zRect(0, 0, 2, 2), zPoint(0, 0), zFPoint(0, 0),
            kIdentity);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_NE(value15(t.get(), x, y), 0x001F) << x << "," << y;
    EXPECT_EQ(value15(t.get(), 0, 0), 0x03E0);
    Held plain(new z15Bit(zSize(2, 2)));
    // This overload takes no transform and applies no such key, so the 0x001F pixels arrive.
    plain->copy(src.get(), zRect(0, 0, 2, 2), zPoint(0, 0));
    EXPECT_EQ(value15(plain.get(), 1, 1), 0x001F);

    // An 8-bit source into an RGB555 target: needs the mapping table; key is always the
    // first stored pixel.
    Held src8(new z8Bit(zSize(2, 1), nullptr));
    // With a single row, the pixel at x = 0 is the first one stored, which makes index 1 the key.
    setIndex(src8.get(), 0, 0, 1);
    setIndex(src8.get(), 1, 0, 2);
    Held u(new z15Bit(zSize(2, 1)));
    EXPECT_EQ(errorOf([&] {
                  u->copy(src8.get(), zRect(0, 0, 2, 1), zRect(0, 0, 2, 1), zPoint(0, 0),
                          zFPoint(0, 0), kIdentity);
              }),
              "Conversion palette required for 8 bit to 15 bit image copy");
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 255, 0)};
    zPalette pal(colours, 3);
    // The mapping belongs to the target and must be set before the copy; the same call that failed
    // above then goes through.
    u->setMapping(&pal, zColor(true));
    u->copy(src8.get(), zRect(0, 0, 2, 1), zRect(0, 0, 2, 1), zPoint(0, 0), zFPoint(0, 0),
            kIdentity);
    // Index 1 is red in the palette, so a 0 here shows that the pixel was skipped, not converted.
    // Index 2 is drawn as green, 0x03E0.
    EXPECT_EQ(value15(u.get(), 0, 0), 0);
    EXPECT_EQ(value15(u.get(), 1, 0), 0x03E0);

    // RGB555 into 8-bit needs the mapping table.
    Held v(new z8Bit(zSize(2, 2), nullptr));
    EXPECT_EQ(errorOf([&] {
                  v->copy(src.get(), zRect(0, 0, 2, 2), zRect(0, 0, 2, 2), zPoint(0, 0),
                          zFPoint(0, 0), kIdentity);
              }),
              "z8Bit::setMapping() not called before copy 15 bit source");
}

TEST(zTransformCopy, ASubRectangleIsSampledWhereTheHitTestFindsIt) {
    // 2 x 2: top row 1 2, bottom row 3 4. Drawing only the top row must draw 1 2.
    Held src(new z8Bit(zSize(2, 2), nullptr));
    setIndex(src.get(), 0, 0, 1);
    setIndex(src.get(), 1, 0, 2);
    setIndex(src.get(), 0, 1, 3);
    setIndex(src.get(), 1, 1, 4);
    src.as<z8Bit>()->setTransparent(0);
    Held t(new z8Bit(zSize(2, 1), nullptr));
    // The top row is the last one in memory. Counting the source rectangle from the start of the
    // data would draw 3 4 here.
    t->copy(src.get(), zRect(0, 0, 2, 1), zRect(0, 0, 2, 1), zPoint(0, 0), zFPoint(0, 0),
            kIdentity);
    EXPECT_EQ(index8(t.get(), 0, 0), 1);
    EXPECT_EQ(index8(t.get(), 1, 0), 2);
    Held b(new z8Bit(zSize(2, 1), nullptr));
    // The source reference point counts from the corner of the source rectangle, not of the
    // bitmap: (0, 0) stands for pixel (0, 1), which holds 3.
    b->copy(src.get(), zRect(0, 0, 2, 1), zRect(0, 1, 2, 2), zPoint(0, 0), zFPoint(0, 0),
            kIdentity);
    EXPECT_EQ(index8(b.get(), 0, 0), 3);
    EXPECT_EQ(index8(b.get(), 1, 0), 4);
    // A source rectangle past the source is cut to it.
    Held c(new z8Bit(zSize(6, 6), nullptr));
    // The rectangle is cut to (0, 0, 2, 2) and the reference point counts from the cut corner, so
    // index 1 appears at (0, 0) and not two pixels further in.
    c->copy(src.get(), zRect(0, 0, 6, 6), zRect(-2, -2, 9, 9), zPoint(0, 0), zFPoint(0, 0),
            kIdentity);
    EXPECT_EQ(index8(c.get(), 0, 0), 1);
    EXPECT_EQ(index8(c.get(), 1, 1), 4);
    EXPECT_EQ(index8(c.get(), 2, 2), 0);
}

TEST(zTransformHitTest, KeysOnTheSameIndexAsTheCopy) {
    // 3 x 1: pixels 5 3 7; the bottom-left pixel is 5, the transparent index 3.
    Held src(new z8Bit(zSize(3, 1), nullptr));
    setIndex(src.get(), 0, 0, 5);
    setIndex(src.get(), 1, 0, 3);
    setIndex(src.get(), 2, 0, 7);
    auto* s = src.as<z8Bit>();
    // The transparent index differs from the bottom-left pixel on purpose, so that the test can
    // tell which of the two is the key.
    s->setTransparent(3);
    const zRect all(0, 0, 3, 1);
    EXPECT_TRUE(src->isSolid(zPoint(0, 0), all, zFPoint(0, 0), kIdentity));
    EXPECT_FALSE(src->isSolid(zPoint(1, 0), all, zFPoint(0, 0), kIdentity));
    EXPECT_TRUE(src->isSolid(zPoint(2, 0), all, zFPoint(0, 0), kIdentity));
    Held drawn(new z8Bit(zSize(3, 1), nullptr));
    drawn->copy(src.get(), all, all, zPoint(0, 0), zFPoint(0, 0), kIdentity);
    // A pixel counts as solid exactly where the copy drew something: 5 and 7 are drawn, while the
    // 3 leaves a 0.
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(index8(drawn.get(), x, 0) != 0,
                  src->isSolid(zPoint(x, 0), all, zFPoint(0, 0), kIdentity))
            << x;
    // Without a transparent index the key falls back to the first stored pixel, 5, and the 3
    // becomes solid.
    s->setTransparent(zColor(true));
    EXPECT_FALSE(src->isSolid(zPoint(0, 0), all, zFPoint(0, 0), kIdentity))
        << "no transparency: the first pixel";
    EXPECT_TRUE(src->isSolid(zPoint(1, 0), all, zFPoint(0, 0), kIdentity));
    // Right and bottom edges are exclusive, so x = 3 and y = 1 already miss the 3 x 1 image.
    for (const zPoint& outside : {zPoint(3, 0), zPoint(0, 1), zPoint(-5, 0)})
        EXPECT_FALSE(src->isSolid(outside, all, zFPoint(0, 0), kIdentity))
            << outside.x << "," << outside.y;
    // Pixel 2 is solid in the bitmap but lies outside the narrower source rectangle, and that
    // decides.
    EXPECT_FALSE(src->isSolid(zPoint(2, 0), zRect(0, 0, 2, 1), zFPoint(0, 0), kIdentity));

    Held rgb(new z15Bit(zSize(2, 1)));
    setValue(rgb.get(), 0, 0, 0x1111);
    EXPECT_TRUE(rgb->isSolid(zPoint(1, 0), zRect(0, 0, 2, 1), zFPoint(0, 0), kIdentity))
        << "no transparent value";
    // Called without a colour, setTransparent() makes the 0x1111 pixel at the left transparent and
    // leaves its neighbour solid.
    rgb.as<z15Bit>()->setTransparent();
    EXPECT_FALSE(rgb->isSolid(zPoint(0, 0), zRect(0, 0, 2, 1), zFPoint(0, 0), kIdentity));
    EXPECT_TRUE(rgb->isSolid(zPoint(1, 0), zRect(0, 0, 2, 1), zFPoint(0, 0), kIdentity));
    EXPECT_FALSE(rgb->isSolid(zPoint(2, 0), zRect(0, 0, 2, 1), zFPoint(0, 0), kIdentity));
}
