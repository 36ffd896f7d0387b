// RGB555 images: the loader's pixel offset, conversions from 8-bit and RLE images, the
// mapping palette, standard images, mirroring and the memory image.
#include <gtest/gtest.h>

#include <cstring>

#include "../zWindow/DrawingFixture.h"
#include "BmpFixture.h"
#include "z15Bit.h"
#include "z15BitMemImage.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zPalette.h"

namespace {

// Counts y from the top while rows are stored bottom first, so height - 1 - y picks the stored
// row. The stride is halved because the index counts 16-bit values: in a 3 x 2 image of 8 bytes a
// row, (2, 0) is value 1 * 4 + 2 = 6. Nothing checks the range, so callers must stay inside the
// image.
void setValue(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    reinterpret_cast<std::uint16_t*>(const_cast<unsigned char*>(
        b->getData()))[(h->height - 1 - y) * (h->rowBytes / 2) + x] = static_cast<std::uint16_t>(v);
}

// Same bottom-first addressing in bytes, so the whole rowBytes is the stride, padding included.
// Only the low 8 bits of v are kept.
void setIndex(zBitMap* b, int x, int y, int v) {
    const zBHeader* h = b->getHeader();
    const_cast<unsigned char*>(b->getData())[(h->height - 1 - y) * h->rowBytes + x] =
        static_cast<unsigned char>(v);
}

} // namespace

TEST(z15BitLoad, PixelsAtTheFileHeadersOffset) {
    // The first list is the top row. Each row is 6 bytes of pixels padded to 8, which is the
    // rowBytes expected below.
    const std::string pixels = rows16({{0x7C00, 0x03E0, 0x001F}, {1, 2, 3}});
    struct Case {
        const char* what;
        std::string bytes;
        bool fileHeader;
    };
    // What lies before the pixels differs in each case, so a wrong start shows in the first value:
    // reading straight after the header would give 0x5555 in the gap case instead of 0x7C00. The
    // last case has no file header, so the start has to follow from the info header and its
    // one-entry table.
    const Case cases[] = {
        {"right after the header", dib(DibInfo{3, 2, 1, 16, 0, 0}, "", pixels, true), true},
        {"after a colour table",
         dib(DibInfo{3, 2, 1, 16, 0, 2}, quads({0xFFFFFF, 0xFFFFFF}), pixels, true), true},
        {"after a gap", dib(DibInfo{3, 2, 1, 16, 0, 0}, std::string(6, '\x55'), pixels, true),
         true},
        {"resource with a table", dib(DibInfo{3, 2, 1, 16, 0, 1}, quads({0xABCDEF}), pixels, false),
         false},
    };
    for (const Case& k : cases) {
        Held b(fromBytes(k.bytes, k.fileHeader));
        ASSERT_NE(b.get(), nullptr) << k.what;
        EXPECT_EQ(b->getBitmapType(), zBitMap::BT_15BIT) << k.what;
        EXPECT_EQ(value15(b.get(), 0, 0), 0x7C00) << k.what;
        EXPECT_EQ(value15(b.get(), 2, 0), 0x001F) << k.what;
        EXPECT_EQ(value15(b.get(), 2, 1), 3) << k.what;
        EXPECT_EQ(b->getHeader()->rowBytes, 8);
        EXPECT_TRUE(b->getHeader()->noPalette);
    }
}

TEST(z15BitCopy, EightBitSourcesConvertThroughTheirColoursOrTheMapping) {
    // Red and green at full strength are 31 in a 5-bit field, so index 1 must become 31 << 10 =
    // 0x7C00 and index 2 must become 31 << 5 = 0x03E0.
    const zColor colours[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 255, 0)};
    zPalette pal(colours, 3);
    Held coloured(new z8Bit(zSize(3, 1), &pal));
    for (int x = 0; x < 3; ++x)
        setIndex(coloured.get(), x, 0, x);
    Held t(new z15Bit(zSize(3, 1)));
    t->copy(coloured.get(), zRect(0, 0, 3, 1), zPoint(0, 0));
    EXPECT_EQ(value15(t.get(), 1, 0), 0x7C00) << "the source's own colours";
    EXPECT_EQ(value15(t.get(), 2, 0), 0x03E0);

    // Without a colour table the target's mapping palette converts.
    Held bare(new z8Bit(zSize(3, 1), nullptr));
    // The indices run 2, 1, 0, the reverse of the first source. The target still holds the first
    // copy's values, so pixel 0 turning from black to green proves that the second copy wrote.
    for (int x = 0; x < 3; ++x)
        setIndex(bare.get(), x, 0, 2 - x);
    EXPECT_EQ(errorOf([&] { t->copy(bare.get(), zRect(0, 0, 3, 1), zPoint(0, 0)); }),
              "Conversion palette required for 8 bit to 15 bit image copy");
    t->setMapping(&pal, zColor(true));
    // The returned palette belongs to the caller, hence the delete below. Without a mapping
    // palette the result is null, as checked further down.
    zPalette* copy = t.as<z15Bit>()->getMappingPalette();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getColorCount(), 3);
    delete copy;
    t->copy(bare.get(), zRect(0, 0, 3, 1), zPoint(0, 0));
    EXPECT_EQ(value15(t.get(), 0, 0), 0x03E0);
    EXPECT_EQ(value15(t.get(), 1, 0), 0x7C00);
    bare.as<z8Bit>()->setTransparent(0);
    // The fill is needed because pixel 2 is already 0 from the copy before, the same value that
    // drawing index 0 would give. Only a blue background tells a skipped pixel from a drawn black
    // one.
    t.as<z15Bit>()->fill(zColor(0, 0, 255));
    t->copy(bare.get(), zRect(0, 0, 3, 1), zPoint(0, 0));
    EXPECT_EQ(value15(t.get(), 2, 0), 0x001F) << "the transparent index is skipped";

    // Dropping the mapping palette keeps the table but refuses the copy again.
    t->setMapping(nullptr, zColor(true));
    EXPECT_EQ(t.as<z15Bit>()->getMappingPalette(), nullptr);
    EXPECT_EQ(errorOf([&] { t->copy(bare.get(), zRect(0, 0, 3, 1), zPoint(0, 0)); }),
              "Conversion palette required for 8 bit to 15 bit image copy");

    // Indices past a short colour table give black, not what lies after the table.
    Held shortTable(new z8Bit(zSize(1, 1), &pal));
    // Index 200 lies far past the three colours. The last successful copy left 0x03E0 at (0, 0),
    // so the 0 read afterwards has to come from this copy.
    setIndex(shortTable.get(), 0, 0, 200);
    t->copy(shortTable.get(), zRect(0, 0, 1, 1), zPoint(0, 0));
    EXPECT_EQ(value15(t.get(), 0, 0), 0);
}

TEST(z15BitCopy, RGB555SourcesSkipTheirTransparentValue) {
    // The two pixels not set here rely on a new image starting out as zeros. One of them, (1, 0),
    // lands on (2, 1) and shows that 0 is an ordinary colour unless it is the key.
    Held src(new z15Bit(zSize(2, 2)));
    setValue(src.get(), 0, 0, 0x1234);
    setValue(src.get(), 1, 1, 0x001F);
    auto* s = src.as<z15Bit>();
    s->setTransparent(zColor(0, 0, 255));
    EXPECT_EQ(s->getTransparent().getRGB15(), 0x001F);
    Held t(new z15Bit(zSize(3, 3)));
    t.as<z15Bit>()->fill(zColor(255, 255, 255));
    t->copy(src.get(), zRect(0, 0, 2, 2), zPoint(1, 1));
    EXPECT_EQ(value15(t.get(), 1, 1), 0x1234);
    EXPECT_EQ(value15(t.get(), 2, 2), 0x7FFF) << "transparent value not drawn";
    EXPECT_EQ(value15(t.get(), 2, 1), 0) << "opaque black drawn";
    // A transparent colour switches the key off, and the getter then returns a transparent colour
    // instead of the old 0x001F.
    s->setTransparent(zColor(true));
    EXPECT_FALSE(src->hasTransparency());
    EXPECT_TRUE(s->getTransparent().isTransparent());
}

// Rows of every width around the copy's four-pixel steps, from every start: each pixel that
// is not the key is drawn, each key pixel leaves the target's, even one differing from the key
// by a single bit.
TEST(z15BitCopy, TransparentValuesAreSkippedInRowsOfEveryWidth) {
    constexpr int key = 0x001F;
    // The near misses are 0x001E, 0x401F and 0x011F, so a comparison that looked at one byte or
    // ignored low or high bits would skip them. Keys stand alone and in a pair, which puts
    // different mixtures into a group of four as the start moves.
    const int values[] = {key,    key ^ 0x0001, 0x1234,       key, key ^ 0x4000, key, key,
                          0x0000, 0x7FFF,       key ^ 0x0100, key, 0x7C00,       key, 0x03E0};
    constexpr int count = static_cast<int>(sizeof values / sizeof values[0]);
    // This value is not among the source values, so a pixel left alone cannot be mistaken for a
    // drawn one.
    constexpr int under = 0x0333;
    // The largest case starts at 3 and is 11 wide, ending at 14, exactly the number of source
    // values. A longer row or a later start needs more values.
    for (int width = 1; width <= 11; ++width)
        for (int from = 0; from < 4; ++from) {
            SCOPED_TRACE(testing::Message() << "width " << width << " from " << from);
            Held src(new z15Bit(zSize(count, 1)));
            for (int x = 0; x < count; ++x)
                setValue(src.get(), x, 0, values[x]);
            src.as<z15Bit>()->setTransparent(zColor(0, 0, 255));
            Held t(new z15Bit(zSize(16, 1)));
            for (int x = 0; x < 16; ++x)
                setValue(t.get(), x, 0, under);
            t->copy(src.get(), zRect(from, 0, from + width, 1), zPoint(3, 0));
            for (int x = 0; x < 16; ++x) {
                // Target x = 3 shows source pixel from. Outside the copied span i can leave the
                // array, as x = 0 with from = 0 gives -3, so the span tests in drawn must come
                // before values[i] is read.
                const int i = x - 3 + from;
                const bool drawn = x >= 3 && x < 3 + width && values[i] != key;
                EXPECT_EQ(value15(t.get(), x, 0), drawn ? values[i] : under) << "at " << x;
            }
        }
}

TEST(z15BitConvert, RLESkipsShowThePalettesUnusedColour) {
    // Each index has a different colour, so the expected value names one index. Entry 245 is (245,
    // 10, 0), while the image's own table is black throughout.
    zColor colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = zColor(i, 255 - i, 0);
    zPalette pal(colours, 256);
    // The codes are a delta of one column, a run of two pixels of index 3, end of row and end of
    // image. Pixels 0 and 3 stay uncoded, and with only index 3 in use the unused index found is
    // 245.
    Held rle(fromBytes(dib(DibInfo{4, 1, 1, 8, 1, 0}, quads(std::vector<std::uint32_t>(256, 0)),
                           std::string("\0\x02\x01\0\x02\x03\0\0\0\x01", 10), true),
                       true));
    Held t(new z15Bit(*rle.get(), &pal));
    EXPECT_EQ(value15(t.get(), 0, 0), colours[245].getRGB15());
    EXPECT_EQ(value15(t.get(), 1, 0), 0) << "coded pixels take the RLE image's own (black) table";
    EXPECT_EQ(value15(t.get(), 3, 0), colours[245].getRGB15());
}

TEST(z15BitStdImage, MarksAndWritesBack) {
    Held b(new z15Bit(zSize(2, 2)));
    setValue(b.get(), 0, 1, 0x0123); // bottom-left: the key without transparency
    setValue(b.get(), 1, 0, 0x0123);
    setValue(b.get(), 0, 0, 0x7FFF);
    unsigned short* v = b->getStdImage(zRect(0, 0, 2, 2), false);
    // The array is top row first, unlike the image memory. 0x8000 is the one bit that RGB555
    // leaves free, so a mark cannot be confused with a colour. The array is the caller's and goes
    // back through zApp::free.
    const unsigned short expected[4] = {0x7FFF, 0x8000, 0x8000, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], expected[i]) << i;
    zApp::free(v);
    EXPECT_EQ(errorOf([&] { zApp::free(b->getStdImage(zRect(0, 0, 3, 2), false)); }),
              "Requested standard image not contained in source");

    // Marked entries take, at (0, 0), the array's bottom-left value of the rectangle; it is
    // marked itself here, so the transparent value's.
    Held t(new z15Bit(zSize(3, 2)));
    t.as<z15Bit>()->setTransparent(zColor(0, 0, 255));
    // The bottom-left entry is values[2], which is 0x8000 itself. That is why the marked entries
    // at (1, 0) and (0, 1) become 0x001F rather than a colour from the array.
    const unsigned short values[4] = {0x0421, 0x8000, 0x8000, 0x0842};
    t->writeStdImage(values, zSize(2, 2), zRect(0, 0, 2, 2), zPoint(0, 0), false);
    EXPECT_EQ(value15(t.get(), 0, 0), 0x0421);
    EXPECT_EQ(value15(t.get(), 1, 0), 0x001F);
    EXPECT_EQ(value15(t.get(), 0, 1), 0x001F);
    EXPECT_EQ(value15(t.get(), 1, 1), 0x0842);
    // Elsewhere without transparency: the first stored pixel's value.
    Held u(new z15Bit(zSize(3, 2)));
    setValue(u.get(), 0, 1, 0x2222);
    // Takes only the array's top row and puts it one column to the right, so the marked values[1]
    // lands on (2, 0) and takes 0x2222 from the bottom-left pixel.
    u->writeStdImage(values, zSize(2, 2), zRect(0, 0, 2, 1), zPoint(1, 0), false);
    EXPECT_EQ(value15(u.get(), 2, 0), 0x2222);
    // The rectangle picks row 1, column 1 of a two-wide array, which is values[3] = 0x0842.
    u->writeStdImage(values, zSize(2, 2), zRect(1, 1, 2, 2), zPoint(1, 1), true);
    EXPECT_EQ(value15(u.get(), 1, 1), 0x0842);
    EXPECT_EQ(errorOf([&] {
                  u->writeStdImage(values, zSize(2, 2), zRect(0, 0, 2, 3), zPoint(0, 0), false);
              }),
              "Write of standard image not contained in source");
    // The rectangle lies inside the array this time, but columns 2 to 3 do not fit in a target
    // three wide. The source and target limits are checked with separate messages.
    EXPECT_EQ(errorOf([&] {
                  u->writeStdImage(values, zSize(2, 2), zRect(0, 0, 2, 2), zPoint(2, 0), false);
              }),
              "Standard image does not fit in target");
}

TEST(z15BitRows, FlipMirrorsEveryRowAndLeavesPaddingAlone) {
    for (int w : {2, 5, 6, 7}) {
        Held f(new z15Bit(zSize(w, 3)));
        const int stride = f->getHeader()->rowBytes / 2;
        auto* d = reinterpret_cast<std::uint16_t*>(const_cast<unsigned char*>(f->getData()));
        // Each value is unique, padding included. For width 5 the stride is 6, so row 1 holds 7 to
        // 12 and must become 11, 10, 9, 8, 7 with the padding value 12 still at its end.
        for (int i = 0; i < stride * 3; ++i)
            d[i] = static_cast<std::uint16_t>(i + 1);
        f->flip();
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < stride; ++i)
                EXPECT_EQ(d[r * stride + i],
                          i < w ? r * stride + (w - 1 - i) + 1 : r * stride + i + 1)
                    << w << ": row " << r << " value " << i;
    }
    Held s(new z15Bit(zSize(3, 3)));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            setValue(s.get(), x, y, 10 * y + x);
    zColor red(255, 0, 0);
    // Moves the content one column left and one row down, so (0, 1) takes the 1 from (1, 0). The
    // left column keeps a source except in the top row; the top row and the right column are
    // filled with red.
    s->scroll(-1, 1, red);
    EXPECT_EQ(value15(s.get(), 0, 1), 1);
    EXPECT_EQ(value15(s.get(), 1, 2), 12);
    EXPECT_EQ(value15(s.get(), 0, 0), 0x7C00);
    EXPECT_EQ(value15(s.get(), 2, 2), 0x7C00);
}

TEST(z15BitMemImage, SectionIsTheImage) {
    // Declared first so that it outlives the image and the graphics, since locals are destroyed in
    // reverse order.
    HeadlessScreen screen(16);
    Held image(new z15BitMemImage(nullptr, zSize(5, 3)));
    auto* m = image.as<z15BitMemImage>();
    // Five pixels take 10 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(m->getLineBytes(), 12);
    auto* info = static_cast<plat::BitmapInfoHeader*>(m->getGraphics()->getImageHeader());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bitCount, 16);
    EXPECT_EQ(info->clrUsed, 0u);
    image->fill(zRect(1, 1, 5, 3), zColor(0, 0, 255));
    zColor green(0, 255, 0);
    zPalette pal(&green, 1);
    // There is no colour table in a 16-bit image, so no entry is copied and the count is 0.
    EXPECT_EQ(image->copyPalette(pal, 0, 0, 1), 0);
    zGraphics target(nullptr, zSize(5, 3));
    target.copyImage(m->getGraphics(), zRect(0, 0, 5, 3), zPoint(0, 0));
    EXPECT_EQ(pixmapOf(target).rgbAt(0, 0), 0u);
    // The mask drops the low three bits of each channel, because a 5-bit 31 may widen to 0xF8 or
    // 0xFF. Pixel (4, 2) is the last one inside the filled rectangle, whose right and bottom edges
    // are exclusive.
    EXPECT_EQ(pixmapOf(target).rgbAt(4, 2) & 0xF8F8F8u, 0x0000F8u);
    EXPECT_EQ(errorOf([&] { z15BitMemImage bad(nullptr, zSize(0, 3)); }),
              "Failed to create DI Bitmap");
}
