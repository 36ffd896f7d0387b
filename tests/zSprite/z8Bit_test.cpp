// 8-bit images: the table forms of the loader, the mapping table, copies from every source,
// standard images, scrolling, filling, palette changes and the memory image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../zWindow/DrawingFixture.h"
#include "BmpFixture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitMemImage.h"
#include "zApp.h"
#include "zPalette.h"

namespace {

// Writes straight into the image's memory. y counts from the top, but the bottom row is stored
// first, and rowBytes includes the padding. Callers keep x and y inside the image.
void setIndex(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    const_cast<unsigned char*>(b->getData())[(h->height - 1 - y) * h->rowBytes + x] =
        static_cast<unsigned char>(v);
}

// The 16-bit counterpart: data is addressed in values, so the row stride is half of rowBytes.
void setValue(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    reinterpret_cast<std::uint16_t*>(const_cast<unsigned char*>(
        b->getData()))[(h->height - 1 - y) * (h->rowBytes / 2) + x] = static_cast<std::uint16_t>(v);
}

// Spreads n greys over 0 to 255. The lower limit of 1 on the divisor keeps n = 1 from dividing by
// zero. For n = 100 neighbouring entries differ by at least 2, so each grey is distinct and a fill
// colour picked from the list leads back to one index.
std::vector<zColor> greys(int n) {
    std::vector<zColor> c;
    for (int i = 0; i < n; ++i)
        c.emplace_back(i * 255 / std::max(n - 1, 1), i * 255 / std::max(n - 1, 1),
                       i * 255 / std::max(n - 1, 1));
    return c;
}

} // namespace

TEST(z8BitLoad, TableFormsByPlanes) {
    // 3 x 2, indices top row 1 2 3, bottom row 0 1 2 (the first stored pixel is 0).
    const std::string pixels = rows8({{1, 2, 3}, {0, 1, 2}});
    {
        Held b(fromBytes(dib(DibInfo{3, 2, 1, 8, 0, 4},
                             quads({0x000000, 0xFF0000, 0x00FF00, 0x0000FF}), pixels, true),
                         true));
        EXPECT_EQ(b->getColors(), 4);
        EXPECT_EQ(b->getColor(1).getRed(), 255);
        EXPECT_EQ(b->getColor(3).getBlue(), 255);
        EXPECT_FALSE(b->hasTransparency());
        EXPECT_EQ(index8(b.get(), 2, 0), 3);
    }
    {
        std::string table;
        for (std::uint16_t v : {0x0000, 0x7C00, 0x03E0, 0x001F})
            putLE(table, v, 2);
        Held b(fromBytes(dib(DibInfo{3, 2, 2, 8, 0, 4}, table, pixels, true), true));
        EXPECT_EQ(b->getColor(1).getRed(), 255);
        EXPECT_EQ(b->getColor(2).getGreen(), 255);
        ASSERT_TRUE(b->hasTransparency());
        // Here the planes word is 2, and the loader makes the first stored pixel's index
        // transparent. With planes 1 above, the same pixels gave an image without transparency.
        EXPECT_EQ(b.as<z8Bit>()->getTransparent(), 0);
        EXPECT_FALSE(b->isSolid(zPoint(0, 1)));
        EXPECT_TRUE(b->isSolid(zPoint(1, 1)));
    }
    {
        // The table has two entries although the pixels go up to index 3; the loader accepts that.
        Held b(fromBytes(dib(DibInfo{3, 2, 3, 8, 0, 2}, quads({0x112233, 0x445566}), pixels, true),
                         true));
        EXPECT_EQ(b->getColor(1).getGreen(), 0x55);
        EXPECT_EQ(b.as<z8Bit>()->getTransparent(), 0);
    }
    {
        // No table: the pixels start where the planes word says, here past an unread table.
        Held b(fromBytes(dib(DibInfo{3, 2, 1064, 8, 0, 0},
                             quads(std::vector<std::uint32_t>(256, 0xFFFFFF)), pixels, false),
                         false));
        EXPECT_EQ(b->getColors(), 0);
        EXPECT_EQ(index8(b.get(), 1, 0), 2);
        zColor three[3] = {zColor(1, 1, 1), zColor(2, 2, 2), zColor(3, 3, 3)};
        zPalette pal(three, 3);
        // The image has no colours to compare with the new ones, so its indices stay as they are
        // and the three colours simply become its table.
        b->changePalette(pal, false);
        EXPECT_EQ(index8(b.get(), 1, 0), 2) << "no colours of its own to map";
        EXPECT_EQ(b->getColors(), 3);
        EXPECT_EQ(b->getColor(2).getRed(), 3);
    }
}

TEST(z8BitLoad, FourBitPixelsTakeOneByteEach) {
    // 5 x 2: rows of 3 stored bytes padded to 4; high nibble first.
    const std::string pixels = std::string("\x01\x23\x40\0", 4) + std::string("\xFE\xDC\xB0\0", 4);
    Held b(fromBytes(dib(DibInfo{5, 2, 1, 4, 0, 0}, quads(std::vector<std::uint32_t>(16, 0x808080)),
                         pixels, true),
                     true));
    EXPECT_EQ(b->getColors(), 16);
    EXPECT_EQ(b->getHeader()->rowBytes, 8);
    const int top[5] = {15, 14, 13, 12, 11}, bottom[5] = {0, 1, 2, 3, 4};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(index8(b.get(), x, 0), top[x]);
        EXPECT_EQ(index8(b.get(), x, 1), bottom[x]);
    }
    // Outside the table forms the nibbles go through the first bytes of 16 entries.
    std::string map;
    // Entry i starts with byte 100 + i, so nibble 15 becomes 115 and nibble 4 becomes 104. The
    // planes word 104 is again 40 bytes of header plus 16 entries of 4 bytes.
    for (int i = 0; i < 16; ++i)
        map += std::string{static_cast<char>(100 + i), 0, 0, 0};
    Held mapped(fromBytes(dib(DibInfo{5, 2, 104, 4, 0, 16}, map, pixels, false), false));
    EXPECT_EQ(mapped->getColors(), 0);
    EXPECT_EQ(index8(mapped.get(), 0, 0), 115);
    EXPECT_EQ(index8(mapped.get(), 4, 1), 104);
}

TEST(z8BitMapping, OneColourTakesEveryCell) {
    zColor red(255, 0, 0);
    zPalette one(&red, 1);
    Held b(new z8Bit(zSize(4, 4), nullptr));
    b->setMapping(&one, zColor(true));
    // Each of the 32768 RGB555 values appears once, since 256 * 128 = 32768, so a single copy
    // looks up the whole mapping table.
    Held all(new z15Bit(zSize(256, 128)));
    for (int v = 0; v < 32768; ++v)
        setValue(all.get(), v % 256, v / 256, v);
    Held wide(new z8Bit(zSize(256, 128), nullptr));
    wide->setMapping(&one, zColor(true));
    // The target starts as 7, so a pixel that the copy failed to write would not pass for index 0.
    std::memset(const_cast<unsigned char*>(wide->getData()), 7,
                static_cast<std::size_t>(wide->getHeader()->imageSize));
    wide->copy(all.get(), zRect(0, 0, 256, 128), zPoint(0, 0));
    for (int v = 0; v < 32768; ++v)
        ASSERT_EQ(index8(wide.get(), v % 256, v / 256), 0) << v;
}

TEST(z8BitMapping, CellsGoToTheNearestColourExceptTheConversionOne) {
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 255, 0),
                              zColor(0, 0, 255)};
    zPalette pal(colours, 4);
    Held b(new z8Bit(zSize(8, 1), nullptr));
    auto* e = b.as<z8Bit>();
    // The second argument reserves red's index for the conversion colour: only that colour's own
    // cell may lead to it.
    e->setMapping(&pal, zColor(255, 0, 0));
    EXPECT_EQ(e->getConversionTransparentIndex(), 1);
    EXPECT_EQ(e->getColors(), 4) << "the palette's colours become the table";
    Held src(new z15Bit(zSize(8, 1)));
    // 0x7000 and 0x6000 are slightly darker reds, nearest to red but barred from its index. 0x0200
    // has green 16 of 31, which is 15 steps from full green and 16 from black, so it still goes to
    // index 2; 0x0010 does the same for blue.
    const int values[8] = {0x7C00, 0x7000, 0x03E0, 0x001F, 0x0000, 0x0200, 0x0010, 0x6000};
    for (int x = 0; x < 8; ++x)
        setValue(src.get(), x, 0, values[x]);
    b->copy(src.get(), zRect(0, 0, 8, 1), zPoint(0, 0));
    EXPECT_EQ(index8(b.get(), 0, 0), 1) << "the conversion colour's own cell";
    for (int x = 1; x < 8; ++x)
        EXPECT_NE(index8(b.get(), x, 0), 1) << x << ": no other cell takes the conversion index";
    EXPECT_EQ(index8(b.get(), 2, 0), 2);
    EXPECT_EQ(index8(b.get(), 3, 0), 3);
    EXPECT_EQ(index8(b.get(), 5, 0), 2);
    EXPECT_EQ(index8(b.get(), 6, 0), 3);
}

TEST(z8BitCopy, RGB555SourcesNeedTheMappingAndKeepTransparency) {
    Held src(new z15Bit(zSize(2, 1)));
    setValue(src.get(), 0, 0, 0x7C00);
    setValue(src.get(), 1, 0, 0x001F);
    src.as<z15Bit>()->setTransparent(zColor(0, 0, 255));
    Held b(new z8Bit(zSize(2, 1), nullptr));
    EXPECT_EQ(errorOf([&] { b->copy(src.get(), zRect(0, 0, 2, 1), zPoint(0, 0)); }),
              "z8Bit::setMapping() not called before copy 15 bit source");
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 0, 255)};
    zPalette pal(colours, 3);
    b->setMapping(&pal, zColor(true));
    // Blue would map to index 2, so the 7 set here distinguishes a skipped pixel from a converted
    // one.
    setIndex(b.get(), 1, 0, 7);
    b->copy(src.get(), zRect(0, 0, 2, 1), zPoint(0, 0));
    EXPECT_EQ(index8(b.get(), 0, 0), 1);
    EXPECT_EQ(index8(b.get(), 1, 0), 7) << "the source's transparent value leaves the target";

    Held rgb(new z15Bit(zSize(1, 1)));
    // The three failures follow the conditions on the second argument: it must be given, it must
    // be a z8Bit, and setMapping() must have been called on it.
    EXPECT_EQ(errorOf([&] { z8Bit c(*rgb.get(), nullptr); }),
              "Clone to 8 bit requires mapping image");
    EXPECT_EQ(errorOf([&] { z8Bit c(*rgb.get(), rgb.get()); }),
              "Clone requires mapping bitmap to be z8Bit");
    Held unmapped(new z8Bit(zSize(1, 1), nullptr));
    EXPECT_EQ(errorOf([&] { z8Bit c(*rgb.get(), unmapped.get()); }),
              "Close to 8 bit requires image with setMapping() called");
    // The clone takes its three colours from the mapping image, while its pixels come from src:
    // red becomes index 1.
    z8Bit clone(*src.get(), b.get());
    EXPECT_EQ(index8(&clone, 0, 0), 1);
    EXPECT_EQ(clone.getColors(), 3);
    // The borrowed mapping table went back with the copy.
    EXPECT_EQ(errorOf([&] { clone.copy(src.get(), zRect(0, 0, 1, 1), zPoint(0, 0)); }),
              "z8Bit::setMapping() not called before copy 15 bit source");
}

TEST(z8BitCopy, PlainSourcesSkipTheirTransparentIndex) {
    Held src(new z8Bit(zSize(3, 1), nullptr));
    for (int x = 0; x < 3; ++x)
        setIndex(src.get(), x, 0, x + 4);
    Held dst(new z8Bit(zSize(3, 1), nullptr));
    // Neither image has a colour table, so the indices are copied unchanged.
    dst->copy(src.get(), zRect(0, 0, 3, 1), zPoint(0, 0));
    EXPECT_EQ(index8(dst.get(), 1, 0), 5);
    src.as<z8Bit>()->setTransparent(5);
    // A new image is used because dst already holds 5 from the first copy. Its pixels start as 0,
    // which is what the skipped middle one still shows.
    Held keyed(new z8Bit(zSize(3, 1), nullptr));
    keyed->copy(src.get(), zRect(0, 0, 3, 1), zPoint(0, 0));
    EXPECT_EQ(index8(keyed.get(), 0, 0), 4);
    EXPECT_EQ(index8(keyed.get(), 1, 0), 0);
    EXPECT_EQ(index8(keyed.get(), 2, 0), 6);
}

TEST(z8BitStdImage, MarksTheKeyAndWritesThroughTheMapping) {
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 255, 0)};
    zPalette pal(colours, 3);
    Held b(new z8Bit(zSize(2, 2), nullptr));
    auto* e = b.as<z8Bit>();
    // The result is freed inside the lambda, so a call that unexpectedly succeeded would not leak
    // it.
    EXPECT_EQ(errorOf([&] { zApp::free(b->getStdImage(zRect(0, 0, 2, 2), false)); }),
              "z8Bit::setMapping() not called before getStdImage");
    e->setMapping(&pal, zColor(true));
    for (int i = 0; i < 4; ++i)
        setIndex(b.get(), i % 2, i / 2, 1);
    unsigned short* v = b->getStdImage(zRect(0, 0, 2, 2), false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], 0x8000) << "every pixel equals the first stored one";
    zApp::free(v);
    // With true the same pixels come out as red 0x7C00 instead of being marked as the background.
    v = b->getStdImage(zRect(0, 0, 2, 2), true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], 0x7C00);
    zApp::free(v);
    // The four rectangles start left of the image, end right of it, have no width and end below
    // it.
    for (const zRect& bad :
         {zRect(-1, 0, 1, 1), zRect(0, 0, 3, 1), zRect(1, 0, 1, 1), zRect(0, 1, 1, 3)})
        EXPECT_EQ(errorOf([&] { zApp::free(b->getStdImage(bad, false)); }),
                  "Requested standard image not contained in source");

    // A 3 x 2 array, top row first: green, marked, red / marked, red, green.
    const unsigned short values[6] = {0x03E0, 0x8000, 0x7C00, 0x8000, 0x7C00, 0x03E0};
    Held t(new z8Bit(zSize(3, 3), nullptr));
    auto* te = t.as<z8Bit>();
    te->setMapping(&pal, zColor(true));
    te->setTransparent(0);
    // Index 9 is outside the palette and marks the pixels that the writes below leave alone.
    std::memset(const_cast<unsigned char*>(t->getData()), 9,
                static_cast<std::size_t>(t->getHeader()->imageSize));
    // Takes columns 1 and 2 of the array: marked and red above red and green. Entries are found
    // with the array's own width of 3, not the rectangle's 2, so the lower row starts at
    // values[4].
    t->writeStdImage(values, zSize(3, 2), zRect(1, 0, 3, 2), zPoint(1, 1), false);
    EXPECT_EQ(index8(t.get(), 1, 1), 0) << "marked: the transparent index";
    EXPECT_EQ(index8(t.get(), 2, 1), 1);
    EXPECT_EQ(index8(t.get(), 1, 2), 1);
    EXPECT_EQ(index8(t.get(), 2, 2), 2);
    EXPECT_EQ(index8(t.get(), 0, 1), 9);
    // This is the single entry values[3], which is marked. With true the target keeps its 9; the
    // call above, with false, wrote the transparent index instead.
    t->writeStdImage(values, zSize(3, 2), zRect(0, 1, 1, 2), zPoint(0, 0), true);
    EXPECT_EQ(index8(t.get(), 0, 0), 9) << "marked entries left out";
    EXPECT_EQ(errorOf([&] {
                  t->writeStdImage(values, zSize(3, 2), zRect(0, 0, 4, 1), zPoint(0, 0), false);
              }),
              "Write of standard image not contained in source");
    EXPECT_EQ(errorOf([&] {
                  // All three columns of the array, starting at column 1, would reach column 4 of
                  // a target three wide.
                  t->writeStdImage(values, zSize(3, 2), zRect(0, 0, 3, 2), zPoint(1, 0), false);
              }),
              "Standard image does not fit in target");
    EXPECT_EQ(errorOf([&] {
                  t->writeStdImage(values, zSize(3, 2), zRect(0, 0, 1, 1), zPoint(-1, 0), false);
              }),
              "Standard image does not fit in target");
}

TEST(z8BitRows, ScrollMovesWhatStaysAndFillsWhatIsUncovered) {
    const std::vector<zColor> g = greys(100);
    zPalette pal(g.data(), 100);
    struct Case {
        int dx, dy;
    };
    // With 7 x 6 pixels, a shift of 5 rows still keeps one row, while 9 columns, 6 rows and -7
    // columns leave nothing to move. A shift such as 0, -2 makes the old and new rows overlap, so
    // copying in the wrong order would read rows already overwritten.
    const Case cases[] = {{0, 5}, {0, -2}, {3, 0}, {-4, 1}, {2, -3}, {9, 0}, {0, 6}, {-7, -1}};
    const zRect rect(1, 1, 8, 7); // 7 x 6 inside a 9 x 8 image
    for (const Case& k : cases)
        for (bool transparentFill : {false, true}) {
            Held b(new z8Bit(zSize(9, 8), &pal));
            // Each pixel gets its own number, 78 at most, so a value found afterwards tells where
            // it came from and cannot be the fill index 99.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 9; ++x)
                    setIndex(b.get(), x, y, 10 * y + x);
            zColor fill = transparentFill ? zColor(true) : zColor(g[99]);
            b->scroll(rect, k.dx, k.dy, fill);
            // A shift as large as the rectangle in either direction leaves nothing to keep. The
            // whole rectangle is then filled, or stays unchanged when the fill is transparent.
            const bool moves = std::abs(k.dx) < rect.width() && std::abs(k.dy) < rect.height();
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 9; ++x) {
                    int expected = 10 * y + x;
                    if (rect.hasPoint(zPoint(x, y))) {
                        // The source must lie inside the rectangle, not just inside the image.
                        // With dx = 3, pixel (3, 1) would come from (0, 1), which exists but is
                        // outside, so (3, 1) counts as uncovered. Pixel (4, 1) takes 11 from (1,
                        // 1).
                        const zPoint from(x - k.dx, y - k.dy);
                        if (moves && rect.hasPoint(from))
                            expected = 10 * from.y + from.x;
                        else if (!transparentFill)
                            expected = 99;
                        else if (moves)
                            expected = 10 * y + x; // uncovered, left as it was
                    }
                    ASSERT_EQ(index8(b.get(), x, y), expected)
                        << "scroll " << k.dx << "," << k.dy << (transparentFill ? " clear" : "")
                        << " at " << x << "," << y;
                }
        }
    // A rectangle reaching past the image scrolls the part inside it.
    Held wide(new z8Bit(zSize(9, 8), &pal));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x)
            setIndex(wide.get(), x, y, 10 * y + x);
    zColor fill(g[99]);
    // The part inside the image is all of it, so (8, 7) takes 67 from (7, 6), and the first row
    // and column are filled.
    wide->scroll(zRect(-3, -2, 20, 30), 1, 1, fill);
    EXPECT_EQ(index8(wide.get(), 1, 1), 0);
    EXPECT_EQ(index8(wide.get(), 8, 7), 67);
    EXPECT_EQ(index8(wide.get(), 0, 4), 99);
    EXPECT_EQ(index8(wide.get(), 4, 0), 99);
    Held whole(new z8Bit(zSize(4, 8), &pal));
    for (int y = 0; y < 8; ++y)
        setIndex(whole.get(), 0, y, y + 1);
    zColor none(true);
    // Column 0 holds 1 to 8 from the top. Moving 5 down puts 1, 2, 3 into rows 5 to 7.
    whole->scroll(0, 5, none);
    EXPECT_EQ(index8(whole.get(), 0, 5), 1);
    EXPECT_EQ(index8(whole.get(), 0, 7), 3);
    EXPECT_EQ(index8(whole.get(), 0, 2), 3) << "the 5 uncovered rows stay as they were";
}

TEST(z8BitRows, FillFlipAndUsedColours) {
    const zColor colours[] = {zColor(0, 0, 0), zColor(250, 0, 0), zColor(0, 0, 250)};
    zPalette pal(colours, 3);
    Held b(new z8Bit(zSize(5, 3), &pal));
    auto* e = b.as<z8Bit>();
    // Cut to the image, this covers columns 0 to 2 of rows 1 and 2. The colour is not in the
    // palette and takes its nearest entry, (250, 0, 0) at index 1.
    b->fill(zRect(-2, 1, 3, 9), zColor(255, 10, 10));
    EXPECT_EQ(index8(b.get(), 0, 1), 1);
    EXPECT_EQ(index8(b.get(), 2, 2), 1);
    EXPECT_EQ(index8(b.get(), 3, 1), 0);
    EXPECT_EQ(index8(b.get(), 0, 0), 0);
    e->setTransparent(2);
    b->fill(zRect(4, 0, 5, 1), zColor(true));
    EXPECT_EQ(index8(b.get(), 4, 0), 2) << "a transparent colour fills with the transparent index";
    // Setting the key by colour also searches for the nearest entry: 240 leads to the 250 at index
    // 2.
    e->setTransparent(zColor(0, 0, 240));
    EXPECT_EQ(e->getTransparent(), 2);
    e->setTransparent(zColor(true));
    EXPECT_FALSE(b->hasTransparency());

    int count = 0;
    // The second argument is the least number of pixels a colour needs. Index 0 has 8 pixels and
    // index 1 has 6, but index 2 has only the one at (4, 0), so it is left out. The results follow
    // index order.
    zColor* used = b->getUsedColors(count, 2);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(used[0].getRed(), 0);
    EXPECT_EQ(used[1].getRed(), 250);
    zApp::free(used);

    // These widths all leave padding, from 1 byte for 7 to 3 bytes for 5. For width 5 the first
    // row 1 to 8 must become 5, 4, 3, 2, 1, 6, 7, 8.
    for (int w : {2, 5, 6, 7}) {
        Held f(new z8Bit(zSize(w, 2), nullptr));
        const int stride = f->getHeader()->rowBytes;
        auto* d = const_cast<unsigned char*>(f->getData());
        for (int i = 0; i < stride * 2; ++i)
            d[i] = static_cast<unsigned char>(i + 1);
        f->flip();
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < stride; ++i)
                EXPECT_EQ(d[r * stride + i],
                          i < w ? r * stride + (w - 1 - i) + 1 : r * stride + i + 1)
                    << w << ": row " << r << " byte " << i;
    }
}

TEST(z8BitPalette, ChangePaletteKeepsTheTransparentIndexApart) {
    const zColor own[] = {zColor(0, 0, 0), zColor(200, 0, 0), zColor(10, 0, 0)};
    zPalette ownPal(own, 3);
    Held b(new z8Bit(zSize(3, 1), &ownPal));
    for (int x = 0; x < 3; ++x)
        setIndex(b.get(), x, 0, x);
    b.as<z8Bit>()->setTransparent(2);
    const zColor next[] = {zColor(200, 0, 0), zColor(0, 0, 0)};
    zPalette nextPal(next, 2);
    // Black moves from 0 to 1 and red from 1 to 0. The transparent pixels must stay separate from
    // visible black, so they keep an index of their own, and the table grows to three entries
    // although the new palette has two.
    b->changePalette(nextPal, false);
    EXPECT_EQ(index8(b.get(), 0, 0), 1);
    EXPECT_EQ(index8(b.get(), 1, 0), 0);
    // Dark red 10 is nearest black (1) like index 0, so as the transparent index it moves to
    // the one index nothing else maps to.
    EXPECT_EQ(b.as<z8Bit>()->getTransparent(), 2);
    EXPECT_EQ(index8(b.get(), 2, 0), 2);
    EXPECT_EQ(b->getColors(), 3);
    EXPECT_EQ(b->getColor(0).getRed(), 200);
}

TEST(z8BitMemImage, SectionColoursFollowThePalette) {
    // Must exist before the images and graphics below and, being declared first, is destroyed
    // after them.
    HeadlessScreen screen(8);
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 0, 255)};
    zPalette pal(colours, 3);
    Held image(new z8BitMemImage(nullptr, zSize(4, 2), &pal));
    auto* m = image.as<z8BitMemImage>();
    ASSERT_NE(m->getDIBPtr(), nullptr);
    EXPECT_EQ(m->getLineBytes(), 4);
    EXPECT_EQ(image->getBitmapType(), zBitMap::BT_8BIT);
    auto* info = static_cast<plat::BitmapInfoHeader*>(m->getGraphics()->getImageHeader());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bitCount, 8);
    EXPECT_EQ(info->height, 2) << "bottom row first";
    EXPECT_EQ(info->clrUsed, 3u);
    // The left half gets index 1 and the right half index 2. The blit looks these up in the
    // section's table, which the palette change below depends on.
    image->fill(zRect(0, 0, 2, 2), zColor(255, 0, 0));
    image->fill(zRect(2, 0, 4, 2), zColor(0, 0, 255));
    m->flush();

    zGraphics target(nullptr, zSize(4, 2));
    target.copyImage(m->getGraphics(), zRect(0, 0, 4, 2), zPoint(0, 0));
    EXPECT_EQ(pixmapOf(target).rgbAt(0, 0), 0xFF0000u);
    EXPECT_EQ(pixmapOf(target).rgbAt(3, 1), 0x0000FFu);

    // New colours reach the blit through the section's table.
    const zColor green(0, 255, 0);
    zPalette greenPal(&green, 1);
    EXPECT_EQ(image->copyPalette(greenPal, 2, 0, 1), 1);
    // The colour table begins directly behind the header. The pointer is kept and read again after
    // the second palette change, which works because the entries are changed in place.
    const auto* table = reinterpret_cast<const plat::RgbQuad*>(info + 1);
    EXPECT_EQ(table[2].green, 255);
    EXPECT_EQ(table[2].blue, 0);
    // Nothing is redrawn in the image: pixel (3, 1) still holds index 2, and only the colour of
    // that entry turns from blue to green.
    target.copyImage(m->getGraphics(), zRect(0, 0, 4, 2), zPoint(0, 0));
    EXPECT_EQ(pixmapOf(target).rgbAt(3, 1), 0x00FF00u);
    Held other(new z8Bit(zSize(1, 1), &greenPal));
    // Takes the colours from another image instead of a palette. That image has one, so one entry
    // is copied, to index 0.
    EXPECT_EQ(image->copyPalette(other.get()), 1);
    EXPECT_EQ(table[0].green, 255);

    EXPECT_EQ(errorOf([&] { z8BitMemImage bad(nullptr, zSize(40000, 2), &pal); }),
              "Failed to create DI Bitmap");
}
