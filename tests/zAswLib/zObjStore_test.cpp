// The library writer: records that read back as the bitmaps written, the stored fallback, the
// names and ids it writes, and what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "ObjFixture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zObjFile.h"
#include "zObjStore.h"
#include "zPalette.h"

namespace {

// Colours whose RGB555 form is exact, as the writer's table keeps them.
const zColor kColours[] = {zColor(248, 0, 0), zColor(0, 248, 0), zColor(0, 0, 248),
                           zColor(8, 16, 24)};

// Casts away the const of getData so that the builders below can fill the bitmaps they have just
// allocated.
unsigned char* pixels(zBitMap* b) {
    return const_cast<unsigned char*>(b->getData());
}

// An 8-bit image of 7 x 3 whose rows mix runs, literals and index 0.
// An 8-bit image of 7 x 3 whose rows mix runs, literals and index 0; with a seed, 32 x 32
// pixels of noise.
z8Bit* eightBit(const zPalette* pal, unsigned seed = 0) {
    const int w = seed ? 32 : 7, h = seed ? 32 : 3;
    auto* b = new z8Bit(zSize(w, h), pal);
    // Rows are stepped by the header's rowBytes, not by w, because a row may be padded beyond its
    // pixels.
    const int stride = b->getHeader()->rowBytes;
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The product wraps as unsigned arithmetic, so a given seed yields the same noise on
            // each run.
            s = s * 1103515245u + 12345u;
            // Noise is taken from bits 16 to 23, as the low bits of such a generator repeat
            // quickly. Without a seed, row 0 reads 0 0 0 3 0 1 2 and row 1 reads 0 0 0 0 1 2 3, so
            // the indexes stay within the four entries of kColours.
            pixels(b)[y * stride + x] =
                static_cast<unsigned char>(seed ? s >> 16 : (x < 3 ? 0 : (x + y) % 4));
        }
    return b;
}

// 256 colours of noise, each exact in RGB555.
zPalette* noisyPalette() {
    zColor colours[256];
    unsigned s = 99;
    for (zColor& c : colours) {
        s = s * 1103515245u + 12345u;
        // The mask clears the low three bits of a channel, which RGB555 cannot hold: 0xAF becomes
        // 0xA8.
        c = zColor((s >> 8) & 0xF8, (s >> 16) & 0xF8, (s >> 24) & 0xF8);
    }
    // The caller owns the palette and deletes it.
    return new zPalette(colours, 256);
}

// Fills the whole of imageSize, any row padding included, and gives the bitmap to the caller.
z15Bit* fifteenBit(int w, int h, bool noisy) {
    auto* b = new z15Bit(zSize(w, h));
    auto* px = reinterpret_cast<std::uint16_t*>(pixels(b));
    unsigned s = 12345;
    for (int i = 0; i < b->getHeader()->imageSize / 2; ++i) {
        s = s * 1103515245u + 12345u;
        // The plain pattern raises the value once every five words (0 0 0 0 0 1 1 1 1 1 2 and so
        // on), which leaves runs to compress. Masking with 0x7FFF keeps the top bit clear, since a
        // pixel uses 15 bits.
        px[i] = static_cast<std::uint16_t>(noisy ? (s >> 16) & 0x7FFF : (i / 5) & 0x7FFF);
    }
    return b;
}

// Rows compared over the image's width; RLE images by their code streams.
void expectSameImage(const zBitMap* want, const zBitMap* got) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next record.
    ASSERT_EQ(got->getBitmapType(), want->getBitmapType());
    ASSERT_EQ(got->getSize().width, want->getSize().width);
    ASSERT_EQ(got->getSize().height, want->getSize().height);
    const zBHeader* w = want->getHeader();
    const zBHeader* g = got->getHeader();
    if (w->kind == 1) {
        // Equal sizes are required first, or memcmp could read past the end of the shorter stream.
        ASSERT_EQ(g->imageSize, w->imageSize);
        EXPECT_EQ(
            std::memcmp(got->getData(), want->getData(), static_cast<std::size_t>(w->imageSize)),
            0);
    } else {
        // A 15-bit pixel takes two bytes, so a row of 5 compares 10 bytes. Padding is left out,
        // and each image is stepped by its own rowBytes.
        const int rowPixels = w->bitDepth == 15 ? 2 * w->width : w->width;
        for (int y = 0; y < w->height; ++y)
            EXPECT_EQ(std::memcmp(got->getData() + y * g->rowBytes,
                                  want->getData() + y * w->rowBytes,
                                  static_cast<std::size_t>(rowPixels)),
                      0)
                << "row " << y;
    }
    // A table travels as 256 entries; the colours written come back first.
    if (w->colorCount > 0) {
        ASSERT_EQ(got->getColors(), 256);
        // Colours are compared in their 15-bit form. For a palette of four, entries 0 to 3 are
        // checked and the other 252 are not.
        for (int i = 0; i < w->colorCount; ++i)
            EXPECT_EQ(got->getColor(i).getRGB15(), want->getColor(i).getRGB15()) << i;
    } else {
        EXPECT_EQ(got->getColors(), 0);
    }
}

// An image that is no format the store writes.
class OtherBitMap : public zBitMap {
public:
    // This type is what makes write answer WRITE_BAD_BITMAP_TYPE in the test of record forms.
    BitmapType getBitmapType() const override { return BT_GENERIC; }
};

} // namespace

// Sends five bitmaps through the store, adds two sound records to the finished file by hand, then
// reads all seven back through zObjFile.
TEST(zObjStore, EveryRecordReadsBackAsWritten) {
    TempDir t;
    zPalette pal(kColours, 4);
    Held withTable(eightBit(&pal));
    Held plain(eightBit(nullptr));
    Held rleWithTable(new z8BitRLE(*withTable.get()));
    Held rlePlain(new z8BitRLE(*plain.get()));
    Held direct(fifteenBit(5, 3, false));
    const zBitMap* written[] = {withTable.get(), plain.get(), rleWithTable.get(), rlePlain.get(),
                                direct.get()};
    {
        // The inner block destroys the store before the file is read and extended below.
        zObjStore store(libPath(t, "art.obl"));
        for (const zBitMap* b : written)
            ASSERT_EQ(store.write(*b, zString("image")), zObjStore::WRITE_OK);
    }
    const std::string stored = soundBlock(std::string(200, '\x80') + "tone");
    // 300 equal bytes suit the LZSS coder. This record is added in coded form and the other one as
    // it is, so both ways of reading a sound are tried.
    const std::string coded = soundBlock(std::string(300, '\x7F'));
    t.write("art.obl",
            appendRecords(t.read("art.obl"),
                          {storedRecord(2, stored),
                           record({2, static_cast<std::uint32_t>(coded.size()), 1, lzss(coded)})}));

    zObjFile lib(libPath(t, "art.obl"));
    ASSERT_EQ(lib.getNumObjects(), 7);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lib.getType(i), zObjFile::OBJ_BITMAP);
        Held back(zBitMap::create(&lib, i));
        expectSameImage(written[i], back.get());
    }
    // The sounds follow the five bitmaps, hence indexes 5 and 6.
    for (const auto& [i, block] : {std::pair<int, std::string>{5, stored}, {6, coded}}) {
        SCOPED_TRACE(i);
        zObjFile::zObjType type;
        int size = 0;
        auto* data = static_cast<unsigned char*>(lib.getObject(i, type, size));
        ASSERT_TRUE(data);
        EXPECT_EQ(type, zObjFile::OBJ_SOUND);
        ASSERT_EQ(size, static_cast<int>(block.size()));
        // The first four bytes returned hold the length of the whole block, those four included,
        // so the contents are compared from byte 4 on.
        EXPECT_EQ(le32(data), block.size());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 4, block.size() - 4),
                  block.substr(4));
        // The buffer from getObject belongs to the caller and goes back through zApp::free, not
        // delete.
        zApp::free(data);
    }
}

TEST(zObjStore, RecordsCarryTheirIndexNameAndForm) {
    TempDir t;
    zPalette* pal = noisyPalette();
    Held noisy(fifteenBit(40, 30, true));
    Held noisyTable(eightBit(pal, 7));
    // The palette goes before the bitmap is written, so the test relies on the bitmap having its
    // own colours.
    delete pal;
    Held smooth(fifteenBit(40, 30, false));
    {
        zObjStore store(libPath(t, "forms.obl"));
        OtherBitMap other;
        // A refused image uses up no id: three records are parsed below, and the first accepted
        // one has id 0.
        EXPECT_EQ(store.write(other, zString("refused")), zObjStore::WRITE_BAD_BITMAP_TYPE);
        store.write(*noisy.get(), zString("abcdefghijklmnop"));
        store.write(*noisyTable.get(), zString("short"));
        store.write(*smooth.get(), zString(""));
    }
    const std::vector<ParsedRecord> recs = parseLibrary(t.read("forms.obl"));
    ASSERT_EQ(recs.size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(recs[i].id, i);
    // The name field is 17 bytes. Of the 16 letters given, 12 are kept and 5 zeros follow; "short"
    // is followed by 12.
    EXPECT_EQ(recs[0].name, std::string("abcdefghijkl") + std::string(5, '\0'));
    EXPECT_EQ(recs[1].name, std::string("short") + std::string(12, '\0'));
    // Noise does not shrink: stored as it is.
    EXPECT_EQ(recs[0].flags, 0u);
    EXPECT_EQ(recs[0].packed, recs[0].unpacked);
    // 40 pixels of two bytes make rows of 80; 30 rows and 58 further bytes give 2458.
    EXPECT_EQ(recs[0].unpacked, 58u + 80 * 30);
    // With a table it stays coded even so, or the reader would drop the colours.
    EXPECT_EQ(recs[1].flags, 64u);
    // 570 is the 58 from above plus 512, which fits 256 table entries of two bytes; with 1024
    // pixels the total is 1594.
    EXPECT_EQ(recs[1].unpacked, 570u + 32 * 32);
    EXPECT_GE(recs[1].packed, recs[1].unpacked);
    EXPECT_EQ(recs[2].flags, 1u);
    // The runs of five equal pixels are what lets this image shrink, so its coded form is kept.
    EXPECT_LT(recs[2].packed, recs[2].unpacked);

    zObjFile lib(libPath(t, "forms.obl"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Held back(zBitMap::create(&lib, i));
        expectSameImage(i == 0   ? noisy.get()
                        : i == 1 ? noisyTable.get()
                                 : smooth.get(),
                        back.get());
    }
}

TEST(zObjStore, AStoreWithoutRecordsHoldsTheCountWordOnly) {
    TempDir t;
    // The file starts with other contents to show that opening a store discards them, even if
    // nothing is written.
    t.write("empty.obl", "old contents");
    { zObjStore store(libPath(t, "empty.obl")); }
    EXPECT_EQ(t.read("empty.obl"), std::string(2, '\0'));
}

TEST(zObjStore, AFileThatCannotBeMadeIsAnError) {
    TempDir t;
    // The store does not create missing parent directories; its constructor raises. Only the end
    // of the text is compared, as the rendered error may have more in front.
    EXPECT_TRUE(endsWith(raised([&] { zObjStore store(libPath(t, "no/such/dir/x.obl")); }),
                         "Write to unopened file!"));
}
