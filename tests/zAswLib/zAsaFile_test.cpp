// .asa animation files: the header and its extension, the old and the extended frame layout,
// items, frame names, the palette, slot placement and the refusals of files that end early.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "AsaFixture.h"
#include "FileTestSupport.h"
#include "ObjFixture.h"
#include "zAsaFile.h"
#include "zDigSound.h"
#include "zPalette.h"

namespace {

// Builds .asa files byte by byte with the fixture, loads them through zAsaFile and checks what its
// getters return. The bytes follow the reader's order: header, title, splash, skip block, frames,
// items, name blocks and palette, with several optional parts switched on by header words. Loaded
// writes its bytes into a temporary directory and loads them in its constructor, so it serves
// files meant to be accepted. The refusal tests call the loader themselves and catch zError, or
// take the error's text through raised.
struct Loaded {
    // Declared before file so that it is built first and destroyed last: the reader is gone before
    // the directory object is.
    TempDir dir;
    zAsaFile file;
    explicit Loaded(const std::string& bytes) {
        dir.write("a.asa", bytes);
        // A refused file throws out of the constructor here, so the test fails before a getter is
        // asked about it.
        file.load(libPath(dir, "a.asa"));
    }
};

} // namespace

TEST(zAsaFileHeader, TheBodyStartsAfterTheExtendedHeader) {
    // A count of 0 stands for 18 words, so 0 and 18 both put the body at 22 + 4 * 18 = 94, while 5
    // words put it at 42 and 30 at 142. A reader with a fixed body offset would miss the title for
    // 5 and 30.
    for (int words : {0, 5, 18, 30}) {
        SCOPED_TRACE(words);
        const std::string head = asaHeader(3, 320, -2, true, false, words);
        EXPECT_EQ(head.size(), static_cast<std::size_t>(words ? 22 + 4 * words : 94));
        // Behind the title come a frame count and an item count, both 0; the two words have to be
        // there even when no records follow.
        Loaded a(head + w16(5) + "Hello" + counted({}) + counted({}));
        EXPECT_EQ(str(a.file.getTitle()), "Hello");
        EXPECT_EQ(a.file.getBackgroundSize().width, 320);
        // The height is a signed 16-bit word: -2 is written as 0xFFFE and has to come back
        // negative.
        EXPECT_EQ(a.file.getBackgroundSize().height, -2);
        EXPECT_EQ(a.file.getFrameTime(), 40u);
        EXPECT_EQ(a.file.getFrames(), 0);
        EXPECT_EQ(a.file.getFirstFrame(), nullptr);
        EXPECT_TRUE(a.file.getAbout().length() == 0);
        EXPECT_EQ(a.file.getSplashPtr(), nullptr);
        EXPECT_EQ(a.file.getPalette(), nullptr);
    }
}

// Words 3 and 6 of the extension, counted from 0, are set for the skip block and the library
// names, and the splash flag puts an image record in front. Each part's length must be read
// exactly, since one byte too many or too few would misplace the frame count, the sound or the
// palette.
TEST(zAsaFileHeader, SplashSkipBlockAndLibraryNamesArePassedOver) {
    // Splash, skip block and library names present; the palette after them is found.
    Loaded a(asaHeader(0, 1, 1, false, true, 0, {0, 0, 0, 1, 0, 0, 1}) + imageItem(2, 2) + w16(3) +
             "xyz" + counted({frame({.id = 9})}) + counted({soundItem("ab")}) +
             names(std::string("lib1\0lib2", 9)) + palette());
    ASSERT_EQ(a.file.getFrames(), 1);
    EXPECT_EQ(a.file.getFrame(0)->getId(), 9);
    ASSERT_EQ(a.file.getItems(), 1);
    EXPECT_EQ(a.file.getType(0), zObjFile::OBJ_SOUND);
    // The splash image is stepped over and not kept, so the pointer is null although the header
    // announced one.
    EXPECT_EQ(a.file.getSplashPtr(), nullptr);
    // The library names are nine bytes with a NUL among them; finding the palette shows that the
    // length word, not the NUL, ends that block.
    EXPECT_NE(a.file.getPalette(), nullptr);
}

// Records carry no extension until the first one with flag 0x40; later ones are read with it
// whether flagged or not. An old frame has a single word for target and background, which the
// loader has to sort into one or the other.
TEST(zAsaFileFrames, TheLayoutTurnsExtendedAtTheFirstExtendedFrame) {
    // The header allows two slots a frame, but none of these frames sets flag 0x1, so no slot
    // records follow them.
    const std::string bytes =
        asaHeader(2, 10, 10, false, false) +
        counted({frame({.id = 1, .target = 4, .x = -3, .y = 7, .next = 1}),
                 frame({.id = 2, .flags = 0x20, .target = 5, .prev = 0}),
                 frame({.id = 3, .flags = 0x40 | 0x20, .target = 1, .extLength = 2, .ext = {6}}),
                 // No extended flag, yet read with an extension.
                 frame({.id = 4, .flags = 0x100, .target = 9, .extLength = 2, .ext = {0xFFFF}})}) +
        counted({});
    Loaded a(bytes);
    ASSERT_EQ(a.file.getFrames(), 4);
    const zAsaFrame* f0 = a.file.getFrame(0);
    EXPECT_EQ(f0->getId(), 1);
    // The 4 was written as the target; the loader moves it to the background, leaves -1 as the
    // target and sets the extended flag, though the flags in the file were 0.
    EXPECT_EQ(f0->getBackground(), 4);
    EXPECT_EQ(f0->getTarget(), -1);
    EXPECT_TRUE(f0->getFlags() & zAsaFrame::EXTENDED);
    EXPECT_EQ(f0->getPos().x, -3);
    EXPECT_EQ(f0->getPos().y, 7);
    EXPECT_EQ(f0->getWave(), -1);
    // The links are indexes into the frame list, not ids: next = 1 leads to the frame whose id is
    // 2. A link of -1 gives null.
    EXPECT_EQ(a.file.getNextFrame(f0), a.file.getFrame(1));
    EXPECT_EQ(a.file.getPrevFrame(f0), nullptr);
    EXPECT_EQ(a.file.getNextSplit(f0), nullptr);
    // An old call frame has no background.
    EXPECT_EQ(a.file.getFrame(1)->getBackground(), -1);
    EXPECT_EQ(a.file.getPrevFrame(a.file.getFrame(1)), f0);
    const zAsaFrame* f2 = a.file.getFrame(2);
    EXPECT_EQ(f2->getBackground(), 6);
    EXPECT_EQ(f2->getTarget(), 1);
    const zAsaFrame* f3 = a.file.getFrame(3);
    EXPECT_EQ(f3->getId(), 4);
    // The extension's 0xFFFF is -1 as a signed word and means no background; the 9 in the target
    // word is not used in its place.
    EXPECT_EQ(f3->getBackground(), -1);
    EXPECT_TRUE(f3->isCmd());
    EXPECT_EQ(a.file.getFrame(4), nullptr);
    EXPECT_EQ(a.file.getFrame(-1), nullptr);
}

// The length counts the bytes after its own word: 2 covers the background, 4 adds a slot count
// that replaces the header's, 6 adds the name reference, and what lies beyond, as with 10, is
// stepped over. The background word is read even for lengths 0 and 1.
TEST(zAsaFileFrames, TheExtensionLengthSaysWhatFollows) {
    struct Case {
        int length;
        std::vector<int> words; // after the length word
        int slots;              // slot records the frame then holds
    };
    // Slots per frame in the header: 1.
    const Case cases[] = {
        {0, {7}, 1},    {1, {7}, 1},       {2, {7}, 1},
        {4, {7, 2}, 2}, {6, {7, 3, 0}, 3}, {10, {7, 0, 0, 0xAAAA, 0xBBBB}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        FrameSpec f{.id = 1, .flags = 0x40 | 0x1, .extLength = k.length, .ext = k.words};
        // Each slot carries its own number in both operands, so reading that starts a word too
        // early or too late shows up as a wrong value below.
        for (int s = 0; s < k.slots; ++s)
            f.slots.push_back({-1, s, s});
        // A second frame shows that the reader stopped where this one ends.
        Loaded a(asaHeader(1, 10, 10, false, false) +
                 counted({frame(f), frame({.id = 77, .extLength = 2, .ext = {8}})}) + counted({}));
        ASSERT_EQ(a.file.getFrames(), 2);
        const zAsaFrame* fr = a.file.getFrame(0);
        EXPECT_EQ(fr->getBackground(), 7);
        EXPECT_EQ(fr->getItemSlots(), k.slots);
        for (int s = 0; s < k.slots; ++s)
            EXPECT_EQ(fr->getSlot(s)->getopa(), s);
        EXPECT_EQ(fr->getSlot(k.slots), nullptr);
        EXPECT_EQ(a.file.getFrame(1)->getId(), 77);
        EXPECT_EQ(a.file.getFrame(1)->getBackground(), 8);
        // This follows the slots the frames hold and not the header's 1: it is 3 for length 6 and
        // 0 for length 10.
        EXPECT_EQ(a.file.getSpriteSlots(), k.slots);
    }
}

// A picture slot's second operand is written as the bottom edge, and loading subtracts the height
// of the image it names. The items come after the frames in the file, so this can be settled only
// once both have been read.
TEST(zAsaFileItems, ItemsBecomeBitmapsAndBytesAndPictureSlotsTheirTopEdge) {
    const std::string bytes =
        asaHeader(2, 10, 10, false, false) +
        counted({frame({.id = 1, .flags = 0x1, .slots = {{{0, 4, 30}}, {{-1, 1, 1}}}}),
                 frame({.id = 2,
                        .flags = 0x41 | 0x100,
                        .extLength = 2,
                        .ext = {0xFFFF},
                        .slots = {{{0, 4, 30}}, {{56, 3, 0}}}}),
                 frame({.id = 3,
                        .flags = 0x1,
                        .extLength = 2,
                        .ext = {1},
                        .slots = {{{2, 4, 30}}, {{1, 5, 30}}}})}) +
        counted({imageItem(3, 8, 0, "abcdefghijklmnopq"), imageItem(2, 5, 1, "back"),
                 soundItem("wave")});
    Loaded a(bytes);
    ASSERT_EQ(a.file.getItems(), 3);
    EXPECT_EQ(a.file.getType(0), zObjFile::OBJ_BITMAP);
    EXPECT_EQ(a.file.getType(2), zObjFile::OBJ_SOUND);
    EXPECT_EQ(a.file.getType(3), zObjFile::OBJ_NONE);
    EXPECT_EQ(a.file.getType(-1), zObjFile::OBJ_NONE);
    // The 17 characters fill the record's name field to its end, leaving no NUL; the first 14 are
    // kept.
    EXPECT_EQ(str(a.file.getItemName(0)), "abcdefghijklmn");
    EXPECT_EQ(str(a.file.getItemName(1)), "back");
    EXPECT_EQ(a.file.getItemName(9).length(), 0);
    // Raw types 0 and 1 both become bitmaps; the 1 is what makes an item a background.
    EXPECT_FALSE(a.file.isBackground(0));
    EXPECT_TRUE(a.file.isBackground(1));
    ASSERT_NE(a.file.getImagePtr(0), nullptr);
    EXPECT_EQ(a.file.getImagePtr(0)->getSize().height, 8);
    EXPECT_EQ(a.file.getImagePtr(2), nullptr);
    EXPECT_EQ(a.file.getImage(2), nullptr);
    // The sound item is a sound of its samples (8-bit mono at 11025 Hz); images are none.
    ASSERT_NE(a.file.getSoundPtr(2), nullptr);
    ASSERT_NE(a.file.getSoundPtr(2)->getSound(), nullptr);
    EXPECT_EQ(a.file.getSoundPtr(2)->getSound()->length, 4u);
    EXPECT_EQ(0, std::memcmp(a.file.getSoundPtr(2)->getSound()->samples, "wave", 4));
    EXPECT_EQ(a.file.getSoundPtr(0), nullptr);
    EXPECT_EQ(a.file.getSoundPtr(3), nullptr);
    // getImage hands out a counted reference, raising the use count from 1 to 2, while getImagePtr
    // lends the pointer without counting. The free below gives back the caller's reference and
    // leaves the file its own.
    zBitMap* held = a.file.getImage(1);
    ASSERT_EQ(held, a.file.getImagePtr(1));
    EXPECT_EQ(held->getHeader()->useCount, 2);
    held->free();

    // Picture slots of images move up by the image's height; others and commands stay.
    EXPECT_EQ(a.file.getFrame(0)->getSlot(0)->getopb(), 30 - 8);
    // The -1 reads back as the unsigned word 0xFFFF. It names no item, so there is no height to
    // subtract.
    EXPECT_EQ(a.file.getFrame(0)->getSlot(1)->getVerb(), 0xFFFF);
    EXPECT_EQ(a.file.getFrame(0)->getSlot(1)->getopb(), 1);
    // The same slot as in frame 0, but flag 0x100 makes this a command frame, whose first word is
    // a verb and not an item index. The 56 in the next slot would be far past the three items.
    EXPECT_EQ(a.file.getFrame(1)->getSlot(0)->getopb(), 30);
    EXPECT_EQ(a.file.getFrame(1)->getSlot(1)->getVerb(), 56);
    // Item 2 is the sound, which has no height, so 30 stays.
    EXPECT_EQ(a.file.getFrame(2)->getSlot(0)->getopb(), 30);
    EXPECT_EQ(a.file.getFrame(2)->getSlot(1)->getopb(), 30 - 5);
}

TEST(zAsaFileNames, ReferencesResolveToNamesThatStartThere) {
    // "intro" at 0, a name of 150 characters across the reader's pieces at 6, "end" at 157,
    // "spare" at 161 and "more" at 167: one name more than there are frames.
    const std::string longName(150, 'n');
    // The explicit length 6 keeps the NUL that ends "intro"; the plain literal would lose it and
    // move the later names down by one byte.
    const std::string block =
        std::string("intro\0", 6) + longName + '\0' + "end" + '\0' + "spare" + '\0' + "more" + '\0';
    // The three extension words are background, slot count and name reference. A reference is the
    // name's offset plus one, so 158 points at offset 157, where "end" starts.
    auto named = [](int id, int ref) {
        return frame({.id = id, .flags = 0x40, .extLength = 6, .ext = {0xFFFF, 0, ref}});
    };
    // Word 2 of the extension announces the name block. It lies behind the items, so references
    // met in the frames can be resolved only later.
    Loaded a(asaHeader(0, 1, 1, false, false, 0, {0, 0, 1}) +
             counted({named(1, 158), named(2, 7), named(3, 3), named(4, 168)}) + counted({}) +
             names(block));
    EXPECT_EQ(a.file.getFrame(0)->getNameId(), 2);
    EXPECT_EQ(a.file.getFrame(1)->getNameId(), 1);
    // Into the middle of a name, or at a name past one per frame: none.
    EXPECT_EQ(a.file.getFrame(2)->getNameId(), -1);
    EXPECT_EQ(a.file.getFrame(3)->getNameId(), -1);
    EXPECT_EQ(a.file.getFrame(zString("end")), a.file.getFrame(0));
    EXPECT_EQ(a.file.getFrame(zString(longName.c_str())), a.file.getFrame(1));
    // Looking up by name searches the frames, not the block: no frame refers to "intro", and the
    // one that points at "more" was left without a name.
    EXPECT_EQ(a.file.getFrame(zString("intro")), nullptr);
    EXPECT_EQ(a.file.getFrame(zString("more")), nullptr);
}

TEST(zAsaFileNames, WithoutANameBlockNoFrameHasAName) {
    // The references are written, but extension word 2 is 0, so there is no block to resolve them
    // against. The second frame lacks flag 0x40 and is still read with an extension because the
    // first one has it.
    Loaded a(asaHeader(0, 1, 1, false, false) +
             counted({frame({.id = 1, .flags = 0x40, .extLength = 6, .ext = {0xFFFF, 0, 1}}),
                      frame({.id = 2, .extLength = 6, .ext = {0xFFFF, 0, 0}})}) +
             counted({}));
    EXPECT_EQ(a.file.getFrame(0)->getNameId(), -1);
    EXPECT_EQ(a.file.getFrame(1)->getNameId(), -1);
}

TEST(zAsaFilePalette, APaletteNeedsAllItsBytes) {
    // No header word is set for a palette, so the bytes left behind the two zero counts decide
    // whether there is one.
    const std::string base = asaHeader(0, 1, 1, false, false) + counted({}) + counted({});
    {
        Loaded a(base + palette());
        ASSERT_NE(a.file.getPalette(), nullptr);
        EXPECT_EQ(a.file.getPalette()->getColorCount(), 256);
        // Entry 10 is written as 10, 255 - 10 = 245, 10 / 2 = 5 and a zero byte. The colours are
        // compared at 15 bits.
        const zColor c = a.file.getPalette()->getColor(10);
        EXPECT_EQ(c.getRGB15(), zColor(10, 245, 5).getRGB15());
    }
    // With 1023 of the 1024 bytes the file is still accepted, only without a palette.
    Loaded short1(base + palette().substr(1));
    EXPECT_EQ(short1.file.getPalette(), nullptr);
}

TEST(zAsaFileLoad, RefusesFilesThatEndEarly) {
    const std::string slotFrame = frame({.id = 1, .flags = 0x1, .slots = {{{-1, 0, 0}}}});
    const std::string full = asaHeader(1, 1, 1, true, false, 0, {0, 0, 1}) + w16(4) + "Tite" +
                             counted({slotFrame}) + counted({soundItem("x")}) +
                             names(std::string("n\0", 2));
    // Offsets into full: the title's length word is at 94, 2 + 4 title bytes put the frame count
    // at 100, and 2 plus the 32-byte frame put the item count at 134. Adding 2 and the 84-byte
    // sound record gives 220 for the name length.
    const std::size_t title = 94, frames = title + 6, items = frames + 2 + slotFrame.size();
    const std::size_t nameCount = items + 2 + soundItem("x").size();
    struct Case {
        const char* what;
        std::size_t cut;
        std::string message; // "*" : the path's refusal
        long value;
    };
    // Each cut falls inside the part it is named after. Where a block of bytes is cut, the error's
    // value is the length asked for: 4 for the title although 2 bytes remain, 2 for the names
    // although 1 does.
    const Case cases[] = {
        {"magic", 3, "*", 0},
        {"header", 30, "*", 0},
        {"title length", title + 1, "Failed to read string length", 0},
        {"title bytes", title + 4, "Failed to read string bytes", 4},
        {"frame count", frames + 1, "Cannot read frame count", 0},
        {"slot", items - 2, "Cannot read item location in .asa file", 0},
        {"item count", items + 1, "Cannot read frame data count", 0},
        {"names count", nameCount + 1, "Cannot read byte count for names in .asa file", 0},
        {"names", nameCount + 3, "Cannot read name buffer in .asa file", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir t;
        t.write("a.asa", full.substr(0, k.cut));
        const zString path = libPath(t, "a.asa");
        zAsaFile f;
        try {
            f.load(path);
            // Notes the failure without leaving the loop, so the remaining cuts are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const zError& e) {
            EXPECT_EQ(str(e.getMessage()),
                      k.message == "*" ? str(path) + " is not a valid asa file" : k.message);
            EXPECT_EQ(e.getValue(), k.value);
        }
    }
    // The whole file loads; a file of another magic does not.
    Loaded a(full);
    EXPECT_EQ(a.file.getFrames(), 1);
    std::string other = full;
    other[3] = 'X';
    TempDir t;
    t.write("b.asa", other);
    EXPECT_TRUE(
        endsWith(raised([&] { zAsaFile f(libPath(t, "b.asa")); }), " is not a valid asa file"));
}

TEST(zAsaFileLoad, CountsAreBoundedByTheFile) {
    // Counts far beyond the file's bytes fail at once instead of taking memory for them.
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    // With this slot count, one frame with flag 0x1 would need 65535 * 6 = 393210 bytes of slots.
    // Frames without the flag are not affected, so the other two cases get past it.
    const std::string head = asaHeader(0xFFFF, 1, 1, false, false);
    const Case cases[] = {
        {"slot count", head + counted({frame({.id = 1, .flags = 0x1})}),
         "Cannot read item location in .asa file"},
        {"frame count", head + w16(0xFFFF) + frame({}), "Premature EOF: "},
        {"item payload",
         head + counted({}) + w16(1) + record({2, 100, 1, "", "big", 0, 0x7FFFFFFF}),
         "Premature EOF: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir t;
        t.write("a.asa", k.bytes);
        const zString path = libPath(t, "a.asa");
        const std::string text = raised([&] { zAsaFile f(path); });
        EXPECT_NE(text.find(k.message), std::string::npos) << text;
    }
}

// The second file lacks the first one's item, palette and second frame, so whatever load fails to
// clear beforehand shows up as a leftover.
TEST(zAsaFileLoad, LoadingAgainReplacesWhatWasHeld) {
    TempDir t;
    t.write("one.asa", asaHeader(0, 1, 1, false, false) + counted({frame({}), frame({})}) +
                           counted({imageItem(1, 1)}) + palette());
    t.write("two.asa",
            asaHeader(0, 1, 1, false, false) + counted({frame({.id = 5})}) + counted({}));
    zAsaFile f(libPath(t, "one.asa"));
    EXPECT_EQ(f.getFrames(), 2);
    EXPECT_NE(f.getPalette(), nullptr);
    f.load(libPath(t, "two.asa"));
    EXPECT_EQ(f.getFrames(), 1);
    EXPECT_EQ(f.getFrame(0)->getId(), 5);
    EXPECT_EQ(f.getItems(), 0);
    EXPECT_EQ(f.getPalette(), nullptr);
}
