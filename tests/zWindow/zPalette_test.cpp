// Palettes: entries, the nearest-index rule, the palette file and the merged palette.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DrawingFixture.h"
#include "TempDir.h"
#include "zApp.h"
#include "zError.h"
#include "zInputFile.h"
#include "zPalette.h"

namespace {

// Builds file contents of a chosen size. Bytes 0 and 1 stay zero and each later byte i holds i * 7
// cut to eight bits, so neighbouring bytes differ and a reader that starts at the wrong offset or
// swaps two channels gets other numbers.
std::string paletteFile(int size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (int i = 2; i < size; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(i * 7);
    return bytes;
}

} // namespace

TEST(zPalette, TheFileMustBeExactly1026Bytes) {
    TempDir dir;
    // An empty file, one a byte short and one a byte too long. The error has to carry the size
    // that was found, not the size that was wanted.
    for (int size : {0, 1025, 1027}) {
        const std::string path = dir.write("p" + std::to_string(size) + ".pal", paletteFile(size));
        try {
            zPalette p{zString(path.c_str())};
            // Reached only when the constructor did not throw. The failure is recorded without
            // leaving the test, so the remaining sizes are still tried.
            ADD_FAILURE() << size << " bytes accepted";
        } catch (const zError& e) {
            EXPECT_EQ(e.getMessage(), zString("Bad palette file size"));
            EXPECT_EQ(e.getValue(), size);
        }
    }
    // The right size is two leading bytes and 256 records of four bytes: 2 + 256 * 4 = 1026. Entry
    // i starts at byte 2 + 4 * i, which puts entry 255 at 1022.
    const std::string path = dir.write("good.pal", paletteFile(1026));
    zPalette p{zString(path.c_str())};
    EXPECT_EQ(p.getColorCount(), 256);
    zColor first = p.getColor(0);
    EXPECT_EQ(first.getRed(), 14);   // byte 2
    EXPECT_EQ(first.getGreen(), 21); // byte 3
    EXPECT_EQ(first.getBlue(), 28);  // byte 4
    zColor last = p.getColor(255);   // bytes 1022-1024; 1025 is not read
    // 1022 * 7 is 7154, which leaves 242 in eight bits. The cast cuts it the same way as the
    // helper did when it wrote the byte.
    EXPECT_EQ(last.getRed(), static_cast<unsigned char>(1022 * 7));
    EXPECT_FALSE(last.isTransparent());
}

TEST(zPalette, ARecordListThatEndsEarlyIsRefused) {
    TempDir dir;
    // Ten bytes are two whole records and half of a third. The error reports the 10 bytes present,
    // neither the 16 wanted nor the 2 complete records.
    const std::string path = dir.write("short.bin", std::string(10, '\x40'));
    zInputFile file{zString(path.c_str())};
    ASSERT_TRUE(file.OpenFile(true));
    try {
        zPalette p(file, 4); // 16 bytes wanted, 10 there
        ADD_FAILURE() << "a short file made a palette";
    } catch (const zError& e) {
        EXPECT_EQ(e.getMessage(), zString("Bad palette file size"));
        EXPECT_EQ(e.getValue(), 10);
    }
}

TEST(zPalette, EntriesOutsideAndTransparentColours) {
    // Declared before the palette, so it is destroyed after it and outlives the native palette
    // that p asks for.
    HeadlessScreen screen;
    const zColor colors[3] = {zColor(0x102030), zColor(0xFF0000), zColor(0x00FF00)};
    zPalette p(colors, 3);
    ASSERT_NE(p.getPeer(), nullptr);
    // The indices just outside the valid range 0 to 2. Reading there gives a transparent colour
    // with RGB 0 and does not throw, unlike setColor below, which refuses the same indices.
    for (int i : {-1, 3}) {
        zColor c = p.getColor(i);
        EXPECT_TRUE(c.isTransparent());
        EXPECT_EQ(c.getRGB(), 0u);
    }
    struct Bad {
        int index;
        zColor color;
        const char* message;
    };
    // Each row breaks one rule: the first has a valid index with a transparent colour, the others
    // an opaque colour with an index past either end. The error value is the index in every row,
    // even when the colour is at fault.
    const Bad bad[] = {
        {0, zColor(true), "Transparent color for palette"},
        {3, zColor(1, 2, 3), "Bad color index for palette"},
        {-1, zColor(1, 2, 3), "Bad color index for palette"},
    };
    for (const Bad& b : bad) {
        try {
            p.setColor(b.index, b.color);
            ADD_FAILURE() << b.message;
        } catch (const zError& e) {
            EXPECT_EQ(e.getMessage(), zString(b.message));
            EXPECT_EQ(e.getValue(), b.index);
        }
    }
    p.setColor(1, zColor(0x0000FF));
    EXPECT_EQ(p.getColor(1).getRGB(), 0x0000FFu);

    int n = 0;
    // Both array getters write the entry count into n and hand over an array that the caller
    // releases with zApp::free.
    auto* peer = p.getPeerColors(n);
    auto* rgb = p.getRGBColors(n);
    ASSERT_EQ(n, 3);
    // The native form keeps red in the low byte, so 0x102030 comes out as 0x302010. The RGB form
    // keeps blue there and reads like the literal.
    EXPECT_EQ(peer[0], 0x302010u);
    EXPECT_EQ(rgb[0], 0x102030u);
    // Four bytes a colour: the RGB form drops straight into a bitmap's colour table.
    plat::RgbQuad table[3];
    std::memcpy(static_cast<void*>(table), rgb, 3 * sizeof(plat::RgbQuad));
    // Entry 1 is the 0x0000FF set above, no longer the red the palette was built with.
    EXPECT_EQ(table[1].red, 0);
    EXPECT_EQ(table[1].blue, 0xFF);
    EXPECT_EQ(table[2].green, 0xFF);
    std::uint32_t peers[3];
    std::memcpy(peers, peer, sizeof peers);
    EXPECT_EQ(peers[1], plat::rgb(0, 0, 0xFF));
    zApp::free(peer);
    zApp::free(rgb);
    zColor* all = p.getColors(n);
    EXPECT_EQ(all[2].getRGB(), 0x00FF00u);
    zApp::free(all);
}

TEST(zPalette, GetIndexTakesTheNearestByDistanceAndTheLowestOnATie) {
    const zColor pair[2] = {zColor(0x000000), zColor(0x0A0A0A)};
    zPalette p(pair, 2);
    // Each channel is 5 away from both entries, so both squared distances are 3 * 25 = 75 and the
    // lower index wins.
    EXPECT_EQ(p.getIndex(zColor(0x050505)), 0) << "0 and 1 are equally near";
    // Not an exact match: the squared distance is 1 to entry 1 and 100 + 100 + 121 = 321 to entry
    // 0.
    EXPECT_EQ(p.getIndex(zColor(0x0A0A0B)), 1);
    // From black, entry 0 is 6 away in one channel (36), entry 1 is 4 away in two (32):
    // squared distance picks 1, the sum of differences would pick 0.
    const zColor skew[2] = {zColor(0x060000), zColor(0x040400)};
    zPalette q(skew, 2);
    EXPECT_EQ(q.getIndex(zColor(0x000000)), 1);
}

TEST(zPalette, CopiesShareTheNativePalette) {
    const zColor colors[1] = {zColor(0x123456)};
    // On the heap so that the original can go before its copy. The native palette has to last
    // until the copy is done with it too.
    auto* a = new zPalette(colors, 1);
    SYSTEM_INFO_STRUCT* h = a->getPeer();
    zPalette b(*a);
    EXPECT_EQ(b.getPeer(), h);
    delete a;
    EXPECT_EQ(b.getColor(0).getRGB(), 0x123456u);
}

namespace {

// Copies the colours into a vector before freeing the array, so callers can compare whole palettes
// and have nothing to release.
std::vector<unsigned long> rgbOf(const zPalette& p) {
    int n = 0;
    auto* c = p.getRGBColors(n);
    std::vector<unsigned long> out(c, c + n);
    zApp::free(c);
    return out;
}

} // namespace

TEST(zPalette, MergedPalettes) {
    struct Case {
        const char* name;
        std::vector<int> base;
        std::vector<int> added;
        int reduceBits;
        bool replace, second;
        std::vector<unsigned long> expected;
    };
    // A match compares channels after dropping reduceBits low bits. In the buckets case one bit
    // goes: 0x000001 and the added 0x000000 both become 0, so the added one takes the other's
    // place, while 0x000003 becomes 1 and stays an entry of its own. In the clamped case 0x7F
    // shifted by 7 is 0, the same as black.
    const Case cases[] = {
        // Two bits less per channel: 0x010203 is the same colour as black.
        {"reduced match", {0x000000}, {0x010203}, 2, false, true, {0x000000}},
        {"reduced match replaced", {0x000000}, {0x010203}, 2, true, true, {0x010203}},
        {"exact colours differ", {0x000000}, {0x010203}, 0, false, true, {0x000000, 0x010203}},
        // Keep-base mode: the base unchanged first, then the new colours.
        {"keep base",
         {0x000041, 0x000001},
         {0x000003, 0x000041},
         0,
         false,
         false,
         {0x000041, 0x000001, 0x000003}},
        // Otherwise bucket by bucket, each chain newest first; a replaced entry keeps its place.
        {"buckets",
         {0x000041, 0x000001},
         {0x000003, 0x000000},
         1,
         true,
         false,
         {0x000000, 0x000041, 0x000003}},
        // Base duplicates collapse when the base is rebuilt.
        {"base duplicates", {0x000005, 0x000005}, {}, 1, true, false, {0x000005}},
        // reduceBits is clamped to 7.
        {"clamped", {0x7F7F7F}, {0x000000}, 12, false, true, {0x7F7F7F}},
    };
    for (const Case& k : cases) {
        std::vector<zColor> base, added;
        for (int c : k.base)
            base.push_back(zColor(c));
        for (int c : k.added)
            added.push_back(zColor(c));
        zPalette b(base.data(), static_cast<int>(base.size()));
        // The base duplicates case adds nothing, so the constructor has to take a count of zero
        // with a pointer that may be null.
        zPalette merged(&b, added.data(), static_cast<int>(added.size()), k.reduceBits, k.replace,
                        k.second);
        EXPECT_EQ(rgbOf(merged), k.expected) << k.name;
        EXPECT_EQ(merged.getColorCount(), static_cast<int>(k.expected.size())) << k.name;
    }
}

TEST(zPalette, AMergedPaletteHoldsAtMost256Colours) {
    std::vector<zColor> base, added;
    // 200 blues from 0 to 199, then 200 reds that start at 0x010000 so that none repeats the
    // base's black. All 400 differ, so the whole base and 56 of the added colours fit, and entries
    // 0 and 199 show that no base colour gave way.
    for (int i = 0; i < 200; ++i)
        base.push_back(zColor(i));
    for (int i = 0; i < 200; ++i)
        added.push_back(zColor(0x010000 * (i + 1)));
    zPalette b(base.data(), 200);
    zPalette merged(&b, added.data(), 200, 0, false, false);
    EXPECT_EQ(merged.getColorCount(), 256);
    EXPECT_EQ(merged.getColor(0).getRGB(), 0u);
    EXPECT_EQ(merged.getColor(199).getRGB(), 199u);
}
