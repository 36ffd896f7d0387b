// Object libraries: indexing with and without the magic, record kinds, the payload forms and
// the bitmap fix-up, the bounds on what a record may claim, and bitmaps made from entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "ObjFixture.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zObjFile.h"

namespace {

// One result block of getObject, freed with the test.
struct Obj {
    // The call stands in the body because getObject also fills type and size. In an initializer
    // for data, the first member, its results would be overwritten when the defaults of the two
    // later members are applied.
    Obj(zObjFile& lib, int i) { data = static_cast<unsigned char*>(lib.getObject(i, type, size)); }
    // Runs for entries without an object too, where data is null.
    ~Obj() { zApp::free(data); }
    // A copy would hold the same block, and both destructors would free it.
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;
    // Call this only once data is set: the starting size of -1 would turn into a huge length. The
    // bytes include the block's first four, which most comparisons skip with substr(4).
    std::string bytes() const {
        return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    unsigned char* data = nullptr;
    zObjFile::zObjType type = zObjFile::OBJ_NONE;
    // Starts at -1 so that a 0 seen by a test was really written by getObject.
    int size = -1;
};

// A bitmap block as the writer lays it out: the placeholder, then a file image.
std::string bitmapBlock(const DibInfo& info, const std::string& table, const std::string& pixels,
                        long offBits = -1) {
    // The reader overwrites the start of these four bytes with the number of bytes to skip before
    // the image.
    return std::string(4, '\0') + dib(info, table, pixels, true, offBits);
}

// Writing under the same name replaces the file at the same path, which lets a test change a
// library that is already open.
zString write(const TempDir& t, const std::string& bytes, const std::string& name = "lib.obl") {
    t.write(name, bytes);
    return libPath(t, name);
}

} // namespace

// Without the magic there is no table: an entry is reached by adding 35 header bytes and the
// packed size for each record before it. Record 0 takes 35 + 48 + 20000 = 20083 bytes, so record 1
// starts at 2 + 20083 = 20085.
TEST(zObjFileIndex, AWalkRemembersTheOffsetsItPasses) {
    TempDir t;
    // Record 0 is longer than a stream's buffer, so that walking past it reads its header anew.
    const std::string r0 = storedRecord(2, soundBlock(std::string(20000, 'a')));
    const std::string r1 = storedRecord(2, soundBlock("bbbbbb"));
    const std::string r2 = storedRecord(2, soundBlock("cc"));
    const zString path = write(t, library({r0, r1, r2}));
    zObjFile lib(path);
    ASSERT_EQ(lib.getNumObjects(), 3);
    {
        // Asking for entry 2 first makes the walk pass records 0 and 1, which is what leaves the
        // offset of 1 in lib.
        Obj o(lib, 2);
        ASSERT_TRUE(o.data);
        EXPECT_EQ(o.bytes().substr(4), wave("cc"));
    }
    // Record 0's packed size now points nowhere: only a remembered offset still reaches 1.
    std::string broken = library({r0, r1, r2});
    // The count takes 2 bytes and the packed size lies 27 bytes into the record. The new bytes
    // read as 0x0FFFFFFF; the file keeps its length, so the real offsets stay right.
    broken.replace(2 + 27, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    t.write("lib.obl", broken);
    Obj again(lib, 1);
    ASSERT_TRUE(again.data);
    EXPECT_EQ(again.bytes().substr(4), wave("bbbbbb"));
    // A new reader knows no offsets and has to go by the broken size. Entry 1 then comes back as
    // none with size 0, not as an exception.
    zObjFile fresh(path);
    Obj lost(fresh, 1);
    EXPECT_FALSE(lost.data);
    EXPECT_EQ(lost.type, zObjFile::OBJ_NONE);
    EXPECT_EQ(lost.size, 0);
}

TEST(zObjFileIndex, TheMagicsTableGivesTheOffsets) {
    TempDir t;
    const std::vector<std::string> recs = {storedRecord(2, soundBlock("first")),
                                           storedRecord(3, std::string(4, '\0') + "other"),
                                           storedRecord(2, soundBlock("third"))};
    // Record 2 is laid out first, then 0 and 1. The table ends at 4 + 2 + 3 * 4 = 18 and the
    // records of "first" and "third" take 88 bytes each, so the offsets listed are 106, 194 and
    // 18. Going by file order would give "third" as entry 0.
    zObjFile lib(write(t, libraryWithMagic(recs, {2, 0, 1})));
    ASSERT_EQ(lib.getNumObjects(), 3);
    EXPECT_EQ(lib.getType(1), zObjFile::OBJ_OTHER);
    Obj o(lib, 2);
    EXPECT_EQ(o.bytes().substr(4), wave("third"));
    Obj first(lib, 0);
    EXPECT_EQ(first.bytes().substr(4), wave("first"));
}

TEST(zObjFileIndex, RefusesFilesThatAreNoLibraries) {
    TempDir t;
    const std::string one = storedRecord(2, soundBlock("x"));
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
        long value;
    };
    // A bad count is reported in the error's value. The last case has the magic and a count of 2
    // but only one offset, 10 bytes in all, so it fails as an early end and not as a wrong kind of
    // file.
    const Case cases[] = {
        {"count 0", library({one}, 0), "Does not appear to be an object file: ", 0},
        {"count 1025", library({one}, 1025), "Does not appear to be an object file: ", 1025},
        {"empty file", "", "Does not appear to be an object file: ", 0},
        {"table one short", std::string("iOBL\x02\0\x0A\0\0\0", 10), "Premature EOF: ", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const zString path = write(t, k.bytes);
        try {
            // The refusal has to come from the constructor; no entry is asked for.
            zObjFile lib(path);
            ADD_FAILURE() << "accepted";
        } catch (const zError& e) {
            EXPECT_EQ(str(e.getMessage()), k.message + str(path));
            EXPECT_EQ(e.getValue(), k.value);
        }
    }
    const zString missing = libPath(t, "missing.obl");
    EXPECT_TRUE(endsWith(raised([&] { zObjFile lib(missing); }),
                         "Unable to open object file " + str(missing)));
}

TEST(zObjFileIndex, ARelativeNameIsFoundAlongTheSearchPath) {
    TempDir t;
    t.write("art/lib.obl", library({storedRecord(2, soundBlock("x"))}));
    // Must exist before lib is built, because the constructor opens the file and so looks up the
    // bare name at once.
    AppWithSearchPath app({libPath(t, "art")});
    zObjFile lib(zString("lib.obl"));
    EXPECT_EQ(lib.getNumObjects(), 1);
    EXPECT_EQ(lib.getType(0), zObjFile::OBJ_SOUND);
}

TEST(zObjFileIndex, ACopyReadsThroughItsOwnStream) {
    TempDir t;
    // Made on the heap so that it can be destroyed before the copy is read. A copy that borrowed
    // the original's stream would fail at entry 1.
    zObjFile* lib = new zObjFile(write(
        t, library({storedRecord(2, soundBlock("one")), storedRecord(2, soundBlock("two"))})));
    zObjFile copy(*lib);
    delete lib;
    EXPECT_EQ(copy.getNumObjects(), 2);
    Obj o(copy, 1);
    EXPECT_EQ(o.bytes().substr(4), wave("two"));
}

TEST(zObjFileKinds, RawTypesMapToKinds) {
    // The raw type is a signed word, so -1 is stored as 0xFFFF. The list covers 0 to 6 and one
    // value beyond either end.
    const std::pair<short, zObjFile::zObjType> cases[] = {
        {-1, zObjFile::OBJ_NONE},  {0, zObjFile::OBJ_BITMAP}, {1, zObjFile::OBJ_BITMAP},
        {2, zObjFile::OBJ_SOUND},  {3, zObjFile::OBJ_OTHER},  {4, zObjFile::OBJ_BITMAP},
        {5, zObjFile::OBJ_BITMAP}, {6, zObjFile::OBJ_BITMAP}, {7, zObjFile::OBJ_NONE},
    };
    TempDir t;
    std::vector<std::string> recs;
    for (const auto& c : cases)
        recs.push_back(storedRecord(c.first, std::string(8, '\0')));
    zObjFile lib(write(t, library(recs)));
    for (std::size_t i = 0; i < recs.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(lib.getType(static_cast<int>(i)), cases[i].second);
        Obj o(lib, static_cast<int>(i));
        EXPECT_EQ(o.type, cases[i].second);
        // A record of unknown kind gives null and size 0 although its payload has 8 bytes.
        EXPECT_EQ(o.data != nullptr, cases[i].second != zObjFile::OBJ_NONE);
        EXPECT_EQ(o.size, cases[i].second != zObjFile::OBJ_NONE ? 8 : 0);
    }
    // Indexes out of range are answered like an unknown kind, without an error. recs.size() is the
    // first index past the end.
    for (int bad : {-1, -1000, static_cast<int>(recs.size()), 5000}) {
        EXPECT_EQ(lib.getType(bad), zObjFile::OBJ_NONE);
        Obj o(lib, bad);
        EXPECT_FALSE(o.data);
        EXPECT_EQ(o.size, 0);
    }
}

TEST(zObjFileForms, StoredAndCodedSoundsComeBackWithTheirLength) {
    // Length word and WAVE header take 48 bytes and the samples 304, so both forms must come back
    // as 352 bytes.
    const std::string block = soundBlock(std::string(300, '\x80') + "tail");
    TempDir t;
    zObjFile lib(
        write(t, library({storedRecord(2, block),
                          record({2, static_cast<std::uint32_t>(block.size()), 1, lzss(block)})})));
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        Obj o(lib, i);
        ASSERT_EQ(o.size, static_cast<int>(block.size()));
        EXPECT_EQ(o.type, zObjFile::OBJ_SOUND);
        // The writer leaves zeros in the first four bytes and the reader puts the block's length
        // there, 352 here. The contents are therefore compared from byte 4 on.
        EXPECT_EQ(le32(o.data), block.size());
        EXPECT_EQ(o.bytes().substr(4), block.substr(4));
    }
}

TEST(zObjFileForms, DeltaAudioKeepsItsHeaderAndDecodesTheSamples) {
    // 48 stored bytes, then block length 8, first sample 100, one-bit codes of row 0.
    const std::string head = soundBlock("").substr(0, 48);
    // The last byte, 0xF0, is two runs of four equal bits, giving four steps up and four down: 100
    // rises to 104 and returns to 100. With the first sample that makes 9 bytes, hence the
    // unpacked size of 48 + 9.
    const std::string payload = head + std::string("\x08\x64\x10\xF0", 4);
    TempDir t;
    zObjFile lib(write(t, library({record({2, 48 + 9, 4, payload})})));
    Obj o(lib, 0);
    ASSERT_EQ(o.size, 57);
    EXPECT_EQ(le32(o.data), 57u);
    // The WAVE header passes through as stored: it was made for no samples, and its data length
    // stays 0 although nine samples follow.
    EXPECT_EQ(o.bytes().substr(4, 44), head.substr(4));
    const unsigned char want[] = {100, 101, 102, 103, 104, 103, 102, 101, 100};
    EXPECT_EQ(std::memcmp(o.data + 48, want, sizeof want), 0);
}

// After loading, biPlanes tells bitmap code where the pixels or colours are. For 8-bit images
// outside flags 64 it is the distance from info header to pixels: 1078 - 14 = 1064, or 54 - 14 =
// 40. With flags 64 it is 2 for a table of 256 words and 3 for one of 256 quads, and biClrUsed
// becomes 0.
TEST(zObjFileForms, BitmapFixUpMarksTheColourTableForm) {
    const std::string px = rows8({{1, 2, 3}, {4, 5, 6}});
    const std::string quads256 = quads(std::vector<std::uint32_t>(256, 0x123456));
    const std::string words256(512, '\x11');
    struct Case {
        const char* what;
        std::uint32_t flags;
        std::string block;
        unsigned planes;   // biPlanes after the fix-up
        std::uint32_t clr; // biClrUsed after it
    };
    const Case cases[] = {
        // Outside flags 64 an 8-bit image loses its table: the pixels lie 1064 behind.
        {"stored, 1078", 0, bitmapBlock({3, 2, 1, 8, 0, 256}, quads256, px), 1064, 256},
        {"coded, 54", 1, bitmapBlock({3, 2, 1, 8, 0, 0}, "", px), 40, 0},
        {"coded 16 bits keeps its planes", 1, bitmapBlock({3, 2, 1, 16, 0, 0}, "", px), 1, 0},
        {"table of words", 64, bitmapBlock({3, 2, 1, 8, 0, 256}, words256, px), 2, 0},
        {"table of quads", 64, bitmapBlock({3, 2, 1, 8, 0, 256}, quads256, px), 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A copy, so that k.block keeps the original header bytes for the comparison at the end.
        std::string block = k.block;
        // The writer's bytes at 4-5 are forced to "BM" in the coded forms.
        if (k.flags != 0)
            block[4] = block[5] = 'x';
        // Flags 1 and 64 both carry an lzss stream; flags 0 carries the block as it is.
        const std::string payload = k.flags == 0 ? block : lzss(block);
        TempDir t;
        zObjFile lib(write(
            t, library({record({0, static_cast<std::uint32_t>(block.size()), k.flags, payload})})));
        Obj o(lib, 0);
        ASSERT_EQ(o.size, static_cast<int>(block.size()));
        // For bitmaps the first word is the number of bytes to skip to reach the image, not the
        // block's length as for sounds.
        EXPECT_EQ(le16(o.data), 4u);
        EXPECT_EQ(o.bytes().substr(4, 2), "BM");
        // Field offsets count from the image, which starts 4 bytes into the block: biPlanes is at
        // 14 + 12 = 26 and biClrUsed at 14 + 32 = 46.
        EXPECT_EQ(le16(o.data + 4 + 26), k.planes);
        EXPECT_EQ(le32(o.data + 4 + 46), k.clr);
        // These 24 bytes run from behind "BM" up to biPlanes at block offset 30; the fix-up must
        // leave them as written.
        EXPECT_EQ(o.bytes().substr(6, 24), k.block.substr(6, 24));
        EXPECT_EQ(o.bytes().substr(o.size - px.size()), px);
    }
}

TEST(zObjFileForms, ATableFlagNeedsATableOffset) {
    // A table of 256 words would put the pixels at 54 + 512 = 566 and one of quads at 54 + 1024 =
    // 1078. The offset 600 fits neither, and the error carries it as its value.
    const std::string block = bitmapBlock({3, 2, 1, 8, 0, 0}, "", rows8({{1, 2, 3}}), 600);
    TempDir t;
    zObjFile lib(
        write(t, library({record({0, static_cast<std::uint32_t>(block.size()), 64, lzss(block)}),
                          storedRecord(2, soundBlock("ok"))})));
    zObjFile::zObjType type;
    int size;
    try {
        // Should the call return after all, its block is freed before the failure is noted.
        zApp::free(lib.getObject(0, type, size));
        ADD_FAILURE() << "accepted";
    } catch (const zError& e) {
        EXPECT_EQ(e.getMessage(), zString("Invalid Palette DIB encountered!"));
        EXPECT_EQ(e.getValue(), 600);
    }
    // The library goes on serving its other records.
    Obj o(lib, 1);
    EXPECT_EQ(o.bytes().substr(4), wave("ok"));
}

TEST(zObjFileForms, EightBitObjectsBecomeBitmapsWithoutColours) {
    const std::string px = rows8({{1, 2, 3}, {4, 5, 6}});
    for (std::uint32_t flags : {8u, 32u}) {
        SCOPED_TRACE(flags);
        // The colours enter only the sizes: the first word is 56 + 64 = 120 and the unpacked size
        // 58 + 64 + 8 = 130. The payload itself holds no colour table.
        const int colours = 16;
        std::string payload;
        putLE(payload, 56 + 4 * colours, 4);
        putLE(payload, 3, 4);
        putLE(payload, 2, 4);
        putLE(payload, 0, 4);
        putLE(payload, static_cast<std::uint32_t>(px.size()), 4);
        // Flags 32 adds a sixth word before the stream. Its low half ends up at offset 6 and its
        // high half at 8, the reserved words of a bitmap file header; with flags 8 both are 0.
        if (flags == 32)
            putLE(payload, 0xBBBBAAAA, 4);
        payload += lzss(px);
        // The writer's unpacked size: headers, the colours the record would have had, pixels.
        const std::uint32_t unpacked = 58 + 4 * colours + static_cast<std::uint32_t>(px.size());
        TempDir t;
        zObjFile lib(write(t, library({record({0, unpacked, flags, payload})})));
        Obj o(lib, 0);
        // The reader builds full headers with room for 256 colours, so the size is 1078 + 8 = 1086
        // and not the 130 the record claims. Nothing precedes the image here: the first word is a
        // skip count of 0 in the place of "BM", and field offsets count from o.data.
        ASSERT_EQ(o.size, static_cast<int>(1078 + px.size()));
        EXPECT_EQ(le16(o.data), 0u);
        EXPECT_EQ(le32(o.data + 2), 1078 + px.size());
        EXPECT_EQ(le16(o.data + 6), flags == 32 ? 0xAAAAu : 0u);
        EXPECT_EQ(le16(o.data + 8), flags == 32 ? 0xBBBBu : 0u);
        EXPECT_EQ(le32(o.data + 10), 1078u);
        EXPECT_EQ(le32(o.data + 14), 40u);
        // The same marker as for other 8-bit images: the pixels lie 1064 bytes behind the info
        // header and the space between is not taken for colours, so the bitmap made below reports
        // none.
        EXPECT_EQ(le16(o.data + 26), 1064u);
        EXPECT_EQ(le16(o.data + 28), 8u);
        EXPECT_EQ(le32(o.data + 38), 3800u);
        EXPECT_EQ(le32(o.data + 42), 3800u);
        EXPECT_EQ(o.bytes().substr(1078), px);

        Held image(zBitMap::create(&lib, 0));
        ASSERT_EQ(image->getBitmapType(), zBitMap::BT_8BIT);
        EXPECT_EQ(image->getColors(), 0);
        // Coordinates are column and row from the top: (2, 0) is the 3 that ends the first row and
        // (0, 1) the 4 that starts the second.
        EXPECT_EQ(index8(image.get(), 2, 0), 3);
        EXPECT_EQ(index8(image.get(), 0, 1), 4);
    }
}

TEST(zObjFileForms, FourBitObjectsMapTheirNibbles) {
    // Decoded data: width at 22, height at 26, one row of 4-bit pixels from 54.
    std::string decoded(54, '\0');
    decoded.replace(22, 4, std::string("\x02\0\0\0", 4));
    decoded.replace(26, 4, std::string("\x01\0\0\0", 4));
    decoded += std::string("\x1F\0\0\0", 4);
    const std::uint32_t unpacked = 1082 + 4;
    // The header size h counts itself (2 bytes), the nibble map (h - 6) and the decoded size (4).
    // So 22 gives a map of 16 entries, 10 to 25, and 8 gives a map of two, 10 and 11.
    auto payload = [&](int h) {
        std::string p;
        putLE(p, static_cast<std::uint32_t>(h), 2);
        for (int i = 0; i < h - 6; ++i)
            p.push_back(static_cast<char>(10 + i));
        putLE(p, static_cast<std::uint32_t>(decoded.size()), 4);
        return p + lzss(decoded);
    };
    TempDir t;
    zObjFile lib(write(t, library({record({0, unpacked, 16, payload(22)}),
                                   record({0, unpacked, 16, payload(8)})})));
    struct Case {
        int entry;
        int left, right;
    };
    // The pixel byte 0x1F holds the nibbles 1 and 15. The full map turns them into 11 and 25; with
    // the map of two, both pixels come out as its first entry, 10.
    for (const Case& k : {Case{0, 11, 25}, Case{1, 10, 10}}) {
        SCOPED_TRACE(k.entry);
        Obj o(lib, k.entry);
        // The first four decoded bytes are not carried over: 1086 - 4 = 1082 bytes remain, and
        // width and height move from 22 and 26 to 18 and 22.
        ASSERT_EQ(o.size, static_cast<int>(unpacked - 4));
        EXPECT_EQ(le32(o.data + 2), unpacked - 4);
        // This offset counts from the info header and not from the start of the image: the pixels
        // are at 14 + 1064 = 1078, where they are read below.
        EXPECT_EQ(le32(o.data + 10), 1064u);
        EXPECT_EQ(le32(o.data + 18), 2u);
        EXPECT_EQ(le32(o.data + 22), 1u);
        EXPECT_EQ(le16(o.data + 26), 1u);
        EXPECT_EQ(le32(o.data + 34), 4u);
        EXPECT_EQ(o.data[1078], k.left);
        EXPECT_EQ(o.data[1079], k.right);
        Held image(zBitMap::create(&lib, k.entry));
        EXPECT_EQ(index8(image.get(), 0, 0), k.left);
        EXPECT_EQ(index8(image.get(), 1, 0), k.right);
    }
}

TEST(zObjFileForms, RefusesMalformedObjectsAndFlags) {
    std::string decoded(58, '\0');
    // Header size h and decoded size d are written as given, whether or not they fit the map and
    // the 58-byte stream behind them, so a case can break one rule and leave the others intact.
    auto four = [&](unsigned h, std::uint32_t d, const std::string& map) {
        std::string p;
        putLE(p, h, 2);
        p += map;
        putLE(p, d, 4);
        return p + lzss(decoded);
    };
    struct Case {
        const char* what;
        RecordSpec rec;
        const char* message;
        long value;
    };
    // Sizes sit next to their limits: 19 bytes where five words need 20, 23 where six need 24, 53
    // decoded bytes where the pixels start at 54, and a target of 1077 where headers and colour
    // table take 1078. The error's value is the offending number.
    const Case cases[] = {
        {"8-bit object short of its words",
         {0, 2000, 8, std::string(19, '\0')},
         "Short size for 8 bit bitmap object",
         19},
        {"8-bit object with extra word short",
         {0, 2000, 32, std::string(23, '\0')},
         "Short size for 8 bit bitmap object",
         23},
        {"4-bit object under 8 bytes",
         {0, 2000, 16, std::string(7, '\0')},
         "Short size for 4 bit bitmap object",
         7},
        {"4-bit header size",
         {0, 2000, 16, four(10, 58, std::string(4, '\0'))},
         "Bad header size for 4 bit bitmap object",
         10},
        {"4-bit target too big",
         {0, 0x60001, 16, four(8, 58, "\1\2")},
         "Bad 4 bit image target size.  Cannot decode",
         0x60001},
        {"4-bit decoded size",
         {0, 2000, 16, four(8, 53, "\1\2")},
         "Uncompressed size for 4 bit image too small",
         53},
        {"4-bit target too small",
         {0, 1077, 16, four(8, 58, "\1\2")},
         "Target size of 4 bit image too small.  Cannot decode",
         1077},
        // A header size of 22 needs 22 bytes before the stream.
        {"4-bit payload shorter than its header",
         {0, 2000, 16, std::string("\x16\0\1\2\3\4\5\6\7\x8", 10)},
         "Short size for 4 bit bitmap object",
         10},
        {"unknown flags",
         {0, 100, 2, std::string(10, '\0')},
         "Unknown/unsupported Compressor flags",
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir t;
        // Opening succeeds in each case, since the payload is judged only when getObject decodes
        // it.
        zObjFile lib(write(t, library({record(k.rec)})));
        zObjFile::zObjType type;
        int size;
        try {
            zApp::free(lib.getObject(0, type, size));
            ADD_FAILURE() << "accepted";
        } catch (const zError& e) {
            EXPECT_EQ(str(e.getMessage()), k.message);
            EXPECT_EQ(e.getValue(), k.value);
        }
    }
}

TEST(zObjFileBounds, ARecordCannotClaimMoreThanItHolds) {
    const std::string block = soundBlock("abcdefgh");
    struct Case {
        const char* what;
        RecordSpec rec;
        std::string message; // empty: "Premature EOF: " and the path
    };
    // The block has 48 + 8 = 56 bytes, while 1u << 30 claims a gigabyte. Stored and packed sizes
    // that the file cannot hold end as a premature end of file; unpacked sizes that the coded
    // bytes could not yield are refused as a decompression error. Audio needs its 48 stored bytes
    // first, so 40 are too few.
    const Case cases[] = {
        {"stored size past the file", {2, 1u << 30, 0, block}, ""},
        {"packed size past the file", {2, 100, 1, lzss(block), "x", 0, 1LL << 30}, ""},
        {"stored size below its length word", {2, 3, 0, "abc"}, ""},
        {"coded size beyond what the stream can give",
         {2, 1u << 30, 1, lzss(block)},
         "Hit EOF on decompression"},
        {"audio size beyond what the stream can give",
         {2, 1u << 30, 4, block},
         "Hit EOF on decompression"},
        {"audio without its stored header",
         {2, 100, 4, std::string(40, '\0')},
         "Hit EOF on decompression"},
        {"8-bit object beyond its stream",
         {0, 1u << 30, 8, std::string(20, '\0') + "\1"},
         "Hit EOF on decompression"},
        {"8-bit object without room for its headers",
         {0, 10, 8, std::string("\0\x05\0\0", 4) + std::string(16, '\0')},
         "Short size for 8 bit bitmap object"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir t;
        const zString path = write(t, library({record(k.rec)}));
        // Built outside the try block: a false claim in a record must not keep the library from
        // opening.
        zObjFile lib(path);
        zObjFile::zObjType type;
        int size;
        try {
            zApp::free(lib.getObject(0, type, size));
            ADD_FAILURE() << "accepted";
        } catch (const zError& e) {
            EXPECT_EQ(str(e.getMessage()),
                      k.message.empty() ? "Premature EOF: " + str(path) : k.message);
        }
    }
}

TEST(zObjFileBitmaps, EntriesBecomeBitmapsThroughTheirSkipCount) {
    const std::string px = rows8({{7, 8, 9}});
    const std::string image = dib({3, 1, 1, 8, 0, 0}, "", px, true);
    TempDir t;
    // The four zeros in front become the skip count 4 when the entry is fetched, and create steps
    // over that many bytes to find the image.
    zObjFile lib(write(t, library({record({0, static_cast<std::uint32_t>(4 + image.size()), 1,
                                           lzss(std::string(4, '\0') + image)}),
                                   storedRecord(2, soundBlock("s"))})));
    Held b(zBitMap::create(&lib, 0));
    ASSERT_EQ(b->getBitmapType(), zBitMap::BT_8BIT);
    EXPECT_EQ(index8(b.get(), 1, 0), 8);
    // A sound entry, an index past the end and a null library give the same message, so callers
    // cannot tell them apart by it.
    EXPECT_EQ(errorOf([&] { zBitMap::create(&lib, 1); }), "Not a bitmap object");
    EXPECT_EQ(errorOf([&] { zBitMap::create(&lib, 2); }), "Not a bitmap object");
    // The cast gives the null the type of a library pointer, so the call means the form of create
    // that takes a library and an index.
    EXPECT_EQ(errorOf([&] { zBitMap::create(static_cast<zObjFile*>(nullptr), 0); }),
              "Not a bitmap object");
}

TEST(zObjFileBitmaps, TheSkipCountMustLieInsideTheBlock) {
    // Without colour table: the pixels lie 40 bytes behind the info header.
    const std::string image = dib({3, 1, 40, 8, 0, 0}, "", rows8({{7, 8, 9}}), true);
    struct Case {
        const char* what;
        std::string block;
        bool loads;
    };
    // The count is the block's first word. With 0 or 1 the image begins at the block's start and
    // the count lies over its "BM"; with 4 it begins at byte 4. The bad counts are 0x3E = 62 in a
    // block of 2 + 60 bytes and 65535 in one of 2 + 58.
    const Case cases[] = {
        {"count 0: BM over the count", std::string("\0\0", 2) + image.substr(2), true},
        {"count 1: BM over the count", std::string("\1\0", 2) + image.substr(2), true},
        {"count 4", std::string("\4\0\0\0", 4) + image, true},
        {"count at the length", std::string("\x3E\0", 2) + std::string(60, '\0'), false},
        {"count past the length", std::string("\xFF\xFF", 2) + image, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Unlike the const cases this copy is writable, so data() gives a plain char pointer and
        // the table stays as it is.
        std::string block = k.block;
        if (k.loads) {
            // Declared outside the lambda because errorOf returns the error's text, which is empty
            // on success; the bitmap has to leave by reference.
            zBitMap* made = nullptr;
            EXPECT_EQ(errorOf([&] {
                          made = zBitMap::createFromObject(block.data(),
                                                           static_cast<long>(block.size()));
                      }),
                      "");
            // Takes the bitmap over before the assertion, so that it is held by an owner however
            // the checks end.
            Held b(made);
            ASSERT_TRUE(made);
            EXPECT_EQ(index8(b.get(), 2, 0), 9);
        } else {
            EXPECT_EQ(errorOf([&] {
                          zBitMap::createFromObject(block.data(), static_cast<long>(block.size()));
                      }),
                      "Not a bitmap object");
        }
    }
}
