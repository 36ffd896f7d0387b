// RLE images: the encoder's exact output, decoding into plain images, hit tests, the index
// histogram, palette changes and mirroring.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BmpFixture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zPalette.h"

namespace {

using Bytes = std::vector<int>;

Bytes encode(const std::vector<std::uint8_t>& row, std::uint8_t t) {
    // The worst case is a skipped pixel alternating with a single one: 4 bytes of delta and 2 of
    // run for two pixels, or 3 a pixel. The other 6 bytes hold the leading delta and the end of
    // the row.
    std::vector<unsigned char> buffer(3 * row.size() + 6);
    unsigned char* out = buffer.data();
    const int n = z8BitRLE::rowToRLE(out, row.data(), static_cast<int>(row.size()), t);
    // The encoder advances the pointer it is given and also returns the length, and the two must
    // agree.
    EXPECT_EQ(out - buffer.data(), n);
    return Bytes(buffer.begin(), buffer.begin() + n);
}

// A picture of pseudo-random indices, transparent (index t) in runs of varied length.
struct Picture {
    int w, h;
    std::vector<std::uint8_t> px; // top row first
    std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

// The same seed gives the same picture, so a failure can be repeated. Pixels are filled in one
// sweep across row ends, so a stretch can continue in the next row. Values stay within 1 to 200
// apart from t, which leaves 250 free as a sentinel.
Picture picture(int w, int h, std::uint8_t t, unsigned seed) {
    Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h))};
    unsigned s = seed;
    // Unsigned arithmetic wraps by definition, and the upper bits are used because the low bits of
    // such a generator repeat after short periods.
    auto next = [&] { return s = s * 1103515245u + 12345u, s >> 16; };
    std::size_t i = 0;
    while (i < p.px.size()) {
        const unsigned kind = next() % 4;
        // Only transparent stretches can exceed 255 pixels, the most one delta byte can hold, so
        // some skips have to be split. The others are 1 to 9 long.
        const std::size_t len = 1 + next() % (kind == 0 ? 300 : 9);
        const std::uint8_t v = kind == 0 ? t : static_cast<std::uint8_t>(1 + next() % 5);
        for (std::size_t k = 0; k < len && i < p.px.size(); ++k) {
            // Literal stretches mix values; runs repeat one.
            p.px[i++] = kind == 1 ? static_cast<std::uint8_t>(1 + next() % 200) : v;
        }
    }
    return p;
}

z8Bit* plainOf(const Picture& p) {
    auto* img = new z8Bit(zSize(p.w, p.h), nullptr);
    // The picture is top row first and the image bottom row first, so row y goes to stored row h -
    // 1 - y. Only w bytes are copied, leaving the padding as it was. The caller takes over the
    // returned image.
    for (int y = 0; y < p.h; ++y)
        std::memcpy(const_cast<unsigned char*>(img->getData()) +
                        (p.h - 1 - y) * img->getHeader()->rowBytes,
                    &p.px[static_cast<std::size_t>(y * p.w)], static_cast<std::size_t>(p.w));
    return img;
}

// The RLE image drawn onto a plain image filled with a sentinel index.
Held decoded(const zBitMap* rle, int sentinel) {
    Held out(new z8Bit(rle->getSize(), nullptr));
    // Copying an RLE image writes only its coded pixels, so the sentinel remains wherever the
    // codes skip. The sentinel must therefore not occur among the image's own indices, unless
    // skips are meant to look like that index.
    std::memset(const_cast<unsigned char*>(out->getData()), sentinel,
                static_cast<std::size_t>(out->getHeader()->imageSize));
    out->copy(rle, zRect(0, 0, rle->getSize().width, rle->getSize().height), zPoint(0, 0));
    // The image is handed on through use() so that it outlives out, which lets go of it when this
    // function ends.
    return Held(out.get()->use());
}

std::string stream(const Bytes& b) {
    // Built from iterators because the codes are full of zero bytes, at which a C string would
    // end.
    return std::string(b.begin(), b.end());
}

// Wraps hand-written codes in a file with a black 256-entry table. The codes start with the bottom
// row and should close with 0, 1, the end of the image. They need not look like the encoder's
// output, which lets tests feed foreign streams.
zBitMap* rleOf(int w, int h, const Bytes& codes) {
    return fromBytes(dib(DibInfo{w, h, 1, 8, 1, 0}, quads(std::vector<std::uint32_t>(256, 0)),
                         stream(codes), true),
                     true);
}

} // namespace

TEST(z8BitRLEEncoder, WritesTheExactShape) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> row;
        Bytes expected;
    };
    std::vector<std::uint8_t> clear300(300, 0);
    // Each row opens with the delta 0, 2, n, 0, even for n = 0, and closes with 0, 0. A skip of
    // 300 needs 255 + 45. Two single pixels become two runs of one, since 0, 2 would mean a delta.
    // A literal of 5 takes a padding byte to end on an even length.
    const Case cases[] = {
        {"a run", {5, 5, 5, 5}, {0, 2, 0, 0, 4, 5, 0, 0}},
        {"leading skip, no zero delta", {0, 0, 7, 8, 9}, {0, 2, 2, 0, 0, 3, 7, 8, 9, 0, 0, 0}},
        {"two singles", {1, 2}, {0, 2, 0, 0, 1, 1, 1, 2, 0, 0}},
        {"a skip in pieces", clear300, {0, 2, 255, 0, 0, 2, 45, 0, 0, 0}},
        {"literal stops before a triple",
         {1, 2, 3, 4, 5, 6, 7, 7, 7},
         {0, 2, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 3, 7, 0, 0}},
        {"long literal up to a skip", {1, 2, 3, 4, 5, 6, 7, 8, 0}, {0, 2, 0, 0, 0, 8, 1, 2, 3, 4,
                                                                    5, 6, 7, 8, 0, 2, 1, 0, 0, 0}},
        {"odd literal padded", {1, 2, 3, 3, 3}, {0, 2, 0, 0, 0, 5, 1, 2, 3, 3, 3, 0, 0, 0}},
        {"empty row", {}, {0, 2, 0, 0, 0, 0}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(encode(k.row, 0), k.expected) << k.what;
}

TEST(z8BitRLEEncoder, RoundTripsThroughTheDecoderAndTheHitTest) {
    // The widths sit on both sides of the byte limits: 255 fits in one count, 256 does not, and
    // 511 is one more than two full counts.
    for (int w : {1, 2, 3, 7, 255, 256, 300, 511}) {
        const Picture p = picture(w, 5, 9, static_cast<unsigned>(w));
        Held plain(plainOf(p));
        plain.as<z8Bit>()->setTransparent(9);
        Held rle(new z8BitRLE(*plain.get()));
        ASSERT_EQ(rle->getBitmapType(), zBitMap::BT_8BITRLE);
        Held back = decoded(rle.get(), 250);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool clear = p.at(x, y) == 9;
                ASSERT_EQ(index8(back.get(), x, y), clear ? 250 : p.at(x, y))
                    << w << ": " << x << "," << y;
                // The hit test walks the codes on its own, so this compares two readers of the
                // same stream pixel by pixel.
                ASSERT_EQ(rle->isSolid(zPoint(x, y)), !clear) << w << ": " << x << "," << y;
            }
        EXPECT_FALSE(rle->isSolid(zPoint(-1, 0)));
        EXPECT_FALSE(rle->isSolid(zPoint(w, 0)));
    }
}

TEST(z8BitRLEEncoder, KeyIsTheBottomLeftPixelWithoutTransparency) {
    // The rows are 4 4 6 above 6 5 6, so the key is the 6 at (0, 1).
    Held plain(plainOf(Picture{3, 2, {4, 4, 6, 6, 5, 6}}));
    Held rle(new z8BitRLE(*plain.get()));
    // Bottom-left is 6: those pixels become skips.
    EXPECT_FALSE(rle->isSolid(zPoint(0, 1)));
    EXPECT_TRUE(rle->isSolid(zPoint(1, 1)));
    EXPECT_FALSE(rle->isSolid(zPoint(2, 0)));
    // Encoding from an RLE source must give the same bytes, not merely the same picture.
    Held copy(new z8BitRLE(*rle.get()));
    EXPECT_EQ(copy->getHeader()->imageSize, rle->getHeader()->imageSize);
    EXPECT_EQ(std::memcmp(copy->getData(), rle->getData(),
                          static_cast<std::size_t>(rle->getHeader()->imageSize)),
              0);
    Held direct(new z15Bit(zSize(2, 2)));
    EXPECT_EQ(errorOf([&] { z8BitRLE bad(*direct.get()); }), "Cannot convert source image to RLE");
}

TEST(z8BitRLEHitTest, FollowsRunsDeltasAndAbsoluteRuns) {
    // Row 0 (bottom): run of 3 x 7, delta 2, absolute 1 2 3; row 1: skip 4, run 2 x 5.
    Held rle(rleOf(8, 2, {3, 7, 0, 2, 2, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 4, 0, 2, 5, 0, 0, 0, 1}));
    const char* bottom = "###..###";
    const char* top = "....##..";
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(rle->isSolid(zPoint(x, 1)), bottom[x] == '#') << x;
        EXPECT_EQ(rle->isSolid(zPoint(x, 0)), top[x] == '#') << x;
    }
    EXPECT_FALSE(rle->isSolid(zPoint(0, 2)));
}

TEST(z8BitRLEHistogram, UnusedIndexSearchesAwayFromTheEnds) {
    // One row per index, each a run of that index, except the ones left out.
    auto without = [](std::vector<int> missing) {
        Bytes codes;
        int rows = 0;
        // The image is one pixel wide, and rows counts the indices kept, so the height matches the
        // rows that are coded.
        for (int i = 0; i < 256; ++i) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end())
                continue;
            codes.insert(codes.end(), {1, i, 0, 0});
            ++rows;
        }
        codes.insert(codes.end(), {0, 1});
        return Held(rleOf(1, rows, codes));
    };
    EXPECT_EQ(without({250})->getUnusedIndex(), 250);
    // With two indices free the order of the search shows: 100 is taken before 250, and below 0
    // before 246. With none free the result is -1.
    EXPECT_EQ(without({250, 100})->getUnusedIndex(), 100);
    EXPECT_EQ(without({0, 246})->getUnusedIndex(), 0);
    EXPECT_EQ(without({})->getUnusedIndex(), -1);

    // Index 2 comes four times from the run and once from the literal. The zero after 1, 2, 5 is
    // padding; if it counted as a pixel the second call would report four colours.
    Held rle(rleOf(7, 1, {4, 2, 0, 3, 1, 2, 5, 0, 0, 0, 0, 1}));
    int count = 0;
    zColor* used = rle->getUsedColors(count, 2);
    EXPECT_EQ(count, 1) << "index 2 five times, 1 and 5 once each";
    // Each call returns a new array, so the first is freed before the pointer is reused.
    zApp::free(used);
    used = rle->getUsedColors(count, 1);
    EXPECT_EQ(count, 3);
    zApp::free(used);
}

TEST(z8BitRLEPalette, ChangePaletteRewritesEveryIndex) {
    // Red stays at index 1 while black and blue swap places, so blue pixels go from 2 to 0. Only
    // index bytes may be rewritten: the 2 inside a delta is a code, and mapping it to 0 would turn
    // the skip into an end of row.
    const zColor from[] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 0, 255)};
    const zColor to[] = {zColor(0, 0, 250), zColor(250, 0, 0), zColor(0, 0, 0)};
    zPalette fromPal(from, 3), toPal(to, 3);
    Held plain(new z8Bit(zSize(5, 1), &fromPal));
    const unsigned char row[] = {1, 1, 1, 2, 0};
    std::memcpy(const_cast<unsigned char*>(plain->getData()), row, 5);
    plain.as<z8Bit>()->setTransparent(0);
    Held rle(new z8BitRLE(*plain.get()));
    rle->changePalette(toPal, true);
    Held back = decoded(rle.get(), 9);
    EXPECT_EQ(index8(back.get(), 0, 0), 1);
    EXPECT_EQ(index8(back.get(), 3, 0), 0) << "blue moved to index 0";
    EXPECT_EQ(index8(back.get(), 4, 0), 9) << "skips stay skips";
    EXPECT_EQ(rle->getColor(0).getBlue(), 250);
}

TEST(z8BitRLEFlip, MirrorsEncoderRowsInPlace) {
    // The codes cover 8 of 10 columns, so two are left over at the right and become the leading
    // skip of the mirror. The old leading skip of 3 falls at the end of the row, where it needs no
    // code. The literal is reversed but its padding byte stays last, and the length remains 16.
    Held rle(rleOf(10, 1, {0, 2, 3, 0, 0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 0, 1}));
    rle->flip();
    const Bytes expected = {0, 2, 2, 0, 2, 9, 0, 3, 3, 2, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(rle->getHeader()->imageSize, static_cast<int>(expected.size()));
    EXPECT_EQ(Bytes(rle->getData(), rle->getData() + expected.size()), expected);
}

TEST(z8BitRLEFlip, MirrorsWhatTheScratchRowAndOneDeltaCouldNotHold) {
    // Encoded pictures with rows whose code is longer than a fixed 8000-byte row buffer; and
    // streams not made by the encoder: a row ending early (its mirror starts with a skip of
    // 256 or more), rows without a leading delta, and a delta that moves up rows.
    for (int w : {3, 300, 3000, 4000}) {
        Picture p = picture(w, 3, 0, 77u + static_cast<unsigned>(w));
        // 280 exceeds 255, so for the wide pictures this skip takes two deltas.
        for (int x = 0; x < std::min(w, 280); ++x)
            p.px[static_cast<std::size_t>(x)] = 0; // top row starts with a skip in pieces
        // At 3 bytes a pixel, widths 3000 and 4000 need more than 9000 and 12000 bytes for this
        // row.
        for (int x = 0; x < w; ++x)                // the worst case of the encoder: 3 bytes a pixel
            p.px[static_cast<std::size_t>(w + x)] =
                x % 2 ? static_cast<std::uint8_t>(1 + x % 200) : 0;
        Held plain(plainOf(p));
        plain.as<z8Bit>()->setTransparent(0);
        Held rle(new z8BitRLE(*plain.get()));
        rle->flip();
        // The sentinel is 0, the transparent index itself, so skipped pixels compare directly with
        // the picture.
        Held back = decoded(rle.get(), 0);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(index8(back.get(), x, y), p.at(w - 1 - x, y))
                    << w << ": " << x << "," << y;
        // A second flip must restore the picture, which also shows that the first one left a
        // stream that can be mirrored again.
        rle->flip();
        Held again = decoded(rle.get(), 0);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(index8(again.get(), x, y), p.at(x, y)) << w << ": " << x << "," << y;
    }
    // Three pixels are coded and 297 are not, so the mirror begins with a skip of 255 + 42.
    Held early(rleOf(300, 1, {0, 2, 0, 0, 3, 7, 0, 0, 0, 1}));
    early->flip();
    Held mirrored = decoded(early.get(), 0);
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(index8(mirrored.get(), x, 0), x >= 297 ? 7 : 0) << x;
    // 6 wide, 3 rows: row 0 "123..." without leading delta; a delta (1, 2) up to row 2 at
    // column 4: rows 1 empty, row 2 "....77".
    Held foreign(rleOf(6, 3, {0, 3, 1, 2, 3, 0, 0, 2, 1, 2, 2, 7, 0, 0, 0, 1}));
    foreign->flip();
    Held back = decoded(foreign.get(), 0);
    // Listed top row first, so the 7s from row 2 of the codes come first, mirrored from columns 4
    // and 5 to 0 and 1.
    const int expected[3][6] = {{7, 7, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 3, 2, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(index8(back.get(), x, y), expected[y][x]) << x << "," << y;
}

TEST(z8BitRLEConvert, PlainCopyShowsTheUnusedIndexWhereCodesSkip) {
    // Only index 3 is coded, at columns 1 and 2. The plain image has no transparency to show the
    // skips with, so they take 245, an index no coded pixel uses.
    Held rle(rleOf(4, 1, {0, 2, 1, 0, 2, 3, 0, 0, 0, 1}));
    Held plain(new z8Bit(*rle.get(), nullptr));
    EXPECT_EQ(index8(plain.get(), 0, 0), 245);
    EXPECT_EQ(index8(plain.get(), 1, 0), 3);
    EXPECT_EQ(index8(plain.get(), 3, 0), 245);
    EXPECT_FALSE(plain->hasTransparency());
    EXPECT_EQ(plain->getColors(), 256);
}

TEST(z8BitRLELoad, ReadsEachColourTableForm) {
    // Two colours and a 3 x 1 image of one run of index 1.
    const std::string codes("\x03\x01\0\0\0\x01", 6);
    std::string words;
    putLE(words, 0x7C00, 2); // red
    putLE(words, 0x03E0, 2); // green
    struct Case {
        std::uint16_t planes;
        std::string table;
    };
    // The planes word selects the form: 4-byte entries for 1 and 3, 2-byte RGB555 words for 2. Two
    // colours take 8 bytes or 4, so a wrong entry size would spoil the colours and also move the
    // start of the codes.
    const Case cases[] = {
        {1, quads({0xFF0000, 0x00FF00})}, {2, words}, {3, quads({0xFF0000, 0x00FF00})}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.planes);
        Held img(fromBytes(dib(DibInfo{3, 1, k.planes, 8, 1, 2}, k.table, codes, true), true));
        ASSERT_EQ(img->getBitmapType(), zBitMap::BT_8BITRLE);
        ASSERT_EQ(img->getColors(), 2);
        EXPECT_EQ(img->getColor(0).getRGB15(), 0x7C00);
        EXPECT_EQ(img->getColor(1).getRGB15(), 0x03E0);
        Held plain = decoded(img.get(), 9);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(index8(plain.get(), x, 0), 1);
    }
}
