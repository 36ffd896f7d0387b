/*
 * Exercises the file classes against real files: open modes, reading, writing, seeking, renaming,
 * copying, path lookup and the dialog's filter text. Except for the filter test, each test makes
 * its own TempDir, seeds files in it, acts through a file object and then checks return values,
 * paths or the bytes on disk. A file that was written is closed before its bytes are read back.
 * Ordinary failures are expected as a false or short result, while misuse must raise, which
 * raised() turns into text whose ending is compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "zIOFile.h"

namespace fs = std::filesystem;

namespace {

// Opens the protected members of zFile to the tests.
class OpenableFile : public zFile {
public:
    using zFile::open;
    using zFile::transFilters;
    using zFile::zFile;
};

// Copies the dialog buffer into a string with its embedded zeros and its final empty text, so that
// a test can compare every byte.
std::string filterBuffer(std::vector<zString>* filters) {
    OpenableFile f;
    auto* buffer = static_cast<const char*>(f.transFilters(filters));
    // The buffer ends at the first empty text.
    const char* end = buffer;
    // Each pass skips one text and its zero. For "Bitmaps", "*.bmp" it moves 8 and then 6 bytes,
    // and stops at offset 14.
    while (*end)
        end += std::strlen(end) + 1;
    // The extra 1 keeps the zero that closes the list, giving 15 bytes in that example. The
    // explicit length is needed because the texts are separated by zeros.
    std::string out(buffer, static_cast<std::size_t>(end - buffer) + 1);
    // The caller owns the buffer transFilters returns, and it goes back through zApp::free only
    // after the copy is made.
    zApp::free(const_cast<char*>(buffer));
    return out;
}

} // namespace

TEST(zOutputFileOpen, HonoursTheOutputFlags) {
    TempDir t;
    t.write("old.txt", "old");
    zOutputFile keep(libPath(t, "old.txt"));
    // createNew refuses a file that exists: the object stays closed and the old bytes stay
    // untouched.
    EXPECT_FALSE(keep.OpenFile(true, zFile::createNew));
    EXPECT_FALSE(keep.isOpen());
    EXPECT_EQ(t.read("old.txt"), "old");

    zOutputFile fresh(libPath(t, "new.txt"));
    ASSERT_TRUE(fresh.OpenFile(true, zFile::createNew));
    EXPECT_EQ(fresh.writeBytes("n", 1), 1);
    EXPECT_TRUE(fresh.close());
    EXPECT_EQ(t.read("new.txt"), "n");

    zOutputFile add(libPath(t, "old.txt"));
    ASSERT_TRUE(add.OpenFile(false, zFile::append));
    // Append starts after the old bytes and writeLine adds the line end itself, so "old" and "er"
    // give "older\n".
    EXPECT_TRUE(add.writeLine(zString("er")));
    add.close();
    EXPECT_EQ(t.read("old.txt"), "older\n");

    zOutputFile over(libPath(t, "old.txt"));
    // Opening with replace is enough to empty the file; nothing is written here.
    ASSERT_TRUE(over.OpenFile(true, zFile::replace));
    over.close();
    EXPECT_EQ(t.read("old.txt"), "");

    // Missing directories are not created, and the failed open returns false instead of raising.
    zOutputFile nowhere(libPath(t, "no/such/dir.txt"));
    EXPECT_FALSE(nowhere.OpenFile(true, zFile::replace));
}

TEST(zIOFileOpen, UpdatesAnExistingFileAndCreatesAMissingOne) {
    TempDir t;
    t.write("data.bin", "0123456789");
    // The passes share one file, so their order matters: the binary pass reads "01" and writes
    // "XY", which the text pass then reads. Digits 2 to 9 survive both, so opening for update does
    // not truncate.
    for (bool binary : {true, false}) {
        zIOFile f(libPath(t, "data.bin"));
        ASSERT_TRUE(f.OpenFile(binary));
        // One byte more than is read, zeroed, so the two characters end as a C string.
        char head[3] = {};
        EXPECT_EQ(f.readBytes(head, 2), 2);
        EXPECT_STREQ(head, binary ? "01" : "XY");
        // The read left the position at 2; the seek makes the write replace the first two bytes.
        ASSERT_TRUE(f.seekFrom(0, zFile::fromStart));
        EXPECT_EQ(f.writeBytes("XY", 2), 2);
        f.close();
        EXPECT_EQ(t.read("data.bin"), "XY23456789");
    }
    zIOFile created(libPath(t, "created.bin"));
    ASSERT_TRUE(created.OpenFile(true));
    EXPECT_EQ(created.writeBytes("abc", 3), 3);
    created.close();
    EXPECT_EQ(t.read("created.bin"), "abc");
}

TEST(zInputFileRead, ItemsAreWholeAndLittleEndian) {
    TempDir t;
    t.write("five.bin", std::string("\x01\x02\x03\x04\x05", 5));
    zInputFile f(libPath(t, "five.bin"));
    ASSERT_TRUE(f.OpenFile(true));
    unsigned short words[3] = {};
    // The result counts whole items, not bytes: five bytes hold two words, and the fifth byte is
    // no part of either.
    EXPECT_EQ(f.readWords(words, 3), 2);
    EXPECT_EQ(words[0], 0x0201);
    EXPECT_EQ(words[1], 0x0403);
    ASSERT_TRUE(f.seekFrom(4, zFile::fromStart));
    unsigned char last = 0;
    EXPECT_EQ(f.readBytes(&last, 1), 1) << "the odd byte is left for the next read";
    EXPECT_EQ(last, 5);
    EXPECT_TRUE(f.seekFrom(0, zFile::fromStart));
    std::uint32_t longs[2] = {};
    // Only one whole 32-bit item fits in five bytes. Bytes 01 02 03 04 become 0x04030201, lowest
    // byte first.
    EXPECT_EQ(f.readLongs(longs, 2), 1);
    EXPECT_EQ(longs[0], 0x04030201u);
}

TEST(zOutputFileWrite, ItemsRoundTrip) {
    TempDir t;
    zOutputFile out(libPath(t, "items.bin"));
    ASSERT_TRUE(out.OpenFile(true, zFile::replace));
    const unsigned short words[] = {0x0201, 0xFFFE};
    const std::uint32_t longs[] = {0x08070605u};
    EXPECT_EQ(out.writeWords(words, 2), 2);
    EXPECT_EQ(out.writeLongs(longs, 1), 1);
    // A count of zero writes nothing and returns 0, so the file holds 2 * 2 + 4 = 8 bytes.
    EXPECT_EQ(out.writeBytes("z", 0), 0);
    out.close();
    EXPECT_EQ(t.read("items.bin"), std::string("\x01\x02\xFE\xFF\x05\x06\x07\x08", 8));
}

TEST(zInputFileLines, TextModeReadsLinesWithoutEndings) {
    TempDir t;
    t.write("lines.txt", "ab\r\ncd");
    zInputFile f(libPath(t, "lines.txt"));
    ASSERT_TRUE(f.OpenFile(false));
    EXPECT_FALSE(f.atEOF());
    EXPECT_EQ(str(f.readLine()), "ab");
    EXPECT_FALSE(f.atEOF());
    // The last line has no line end and still comes back whole; reading it is what brings the file
    // to its end.
    EXPECT_EQ(str(f.readLine()), "cd");
    EXPECT_TRUE(f.atEOF());
    // Reading on at the end gives an empty text, not an error, so a loop has to ask atEOF to tell
    // this from a blank line.
    EXPECT_EQ(str(f.readLine()), "");
    f.close();
    EXPECT_TRUE(f.atEOF()) << "a closed file is at its end";

    // The same object can be opened again after close and starts from the first byte.
    ASSERT_TRUE(f.OpenFile(true));
    EXPECT_EQ(str(f.readLine()), "ab\r") << "binary mode keeps the bytes";
}

TEST(zInputFileLines, LongLinesComeInPieces) {
    TempDir t;
    std::string line(1500, 'q');
    t.write("long.txt", line + "\nend\n");
    zInputFile f(libPath(t, "long.txt"));
    ASSERT_TRUE(f.OpenFile(false));
    // One call returns at most 1023 characters. The 1500 therefore come as 1023 and 477, and the
    // line end is consumed with the second piece, so the third call gets "end".
    EXPECT_EQ(str(f.readLine()), line.substr(0, 1023));
    EXPECT_EQ(str(f.readLine()), line.substr(1023));
    EXPECT_EQ(str(f.readLine()), "end");
}

TEST(zInputFileSize, OpenOrClosed) {
    TempDir t;
    t.write("sized.bin", std::string(1234, 'x'));
    zInputFile closed(libPath(t, "sized.bin"));
    // Asking a closed file for its size works and leaves it closed.
    EXPECT_EQ(closed.getFileSize(), 1234u);
    EXPECT_FALSE(closed.isOpen());

    zInputFile open(libPath(t, "sized.bin"));
    ASSERT_TRUE(open.OpenFile(true));
    ASSERT_TRUE(open.seekFrom(10, zFile::fromStart));
    EXPECT_EQ(open.getFileSize(), 1234u);
    EXPECT_EQ(open.getCurrentPosition(), 10) << "position restored";

    // A missing file has size 0; the call does not raise.
    EXPECT_EQ(zInputFile(libPath(t, "missing")).getFileSize(), 0u);
}

TEST(zFileSeek, FromEachOrigin) {
    TempDir t;
    t.write("s.bin", "0123456789");
    zInputFile f(libPath(t, "s.bin"));
    ASSERT_TRUE(f.OpenFile(true));
    // In ten bytes, 2 back from the end is 8, and 3 back from there is 5.
    EXPECT_TRUE(f.seekFrom(-2, zFile::fromEnd));
    EXPECT_EQ(f.getCurrentPosition(), 8);
    EXPECT_TRUE(f.seekFrom(-3, zFile::fromCurrent));
    EXPECT_EQ(f.getCurrentPosition(), 5);
    // A target before the start is refused with false, unlike an unknown origin, which raises.
    EXPECT_FALSE(f.seekFrom(-1, zFile::fromStart));
    EXPECT_TRUE(endsWith(raised([&] { f.seekFrom(0, static_cast<zFile::zSeekPos>(7)); }),
                         "Bad seek position argument, value = 7"));
}

TEST(zFileRename, StaysInItsDirectoryAndReplacesNothing) {
    TempDir t;
    t.write("a.txt", "A");
    t.write("taken.txt", "T");
    fs::create_directories(t / "sub");
    zFile f(libPath(t, "a.txt"));
    // The directory sub exists, so it is the path inside the new name that gets refused, not a
    // missing target.
    EXPECT_FALSE(f.rename(zString("sub\\y.txt")));
    EXPECT_FALSE(f.rename(zString("taken.txt")));
    EXPECT_EQ(t.read("taken.txt"), "T");
    ASSERT_TRUE(f.rename(zString("b.txt")));
    // After a successful rename the object follows the file to its new name.
    EXPECT_EQ(str(f.getName()), "b.txt");
    EXPECT_EQ(str(f.getFullPath()), str(libPath(t, "b.txt")));
    EXPECT_EQ(t.read("b.txt"), "A");
    EXPECT_FALSE(fs::exists(t / "a.txt"));

    zInputFile open(libPath(t, "b.txt"));
    ASSERT_TRUE(open.OpenFile(true));
    // An open file can be neither renamed nor removed; once closed, the same object can remove it.
    EXPECT_FALSE(open.rename(zString("c.txt")));
    EXPECT_FALSE(open.remove());
    open.close();
    EXPECT_TRUE(open.remove());
    EXPECT_FALSE(fs::exists(t / "b.txt"));
    EXPECT_FALSE(open.remove()) << "already gone";
}

TEST(zFileState, CopiesStartClosed) {
    TempDir t;
    t.write("c.txt", "c");
    zInputFile f(libPath(t, "c.txt"));
    EXPECT_FALSE(f.close()) << "nothing to close";
    ASSERT_TRUE(f.OpenFile(true));
    // A copy takes the path but not the open state, and the original stays open, as its successful
    // close at the end shows.
    zInputFile copy(f);
    EXPECT_FALSE(copy.isOpen());
    EXPECT_EQ(str(copy.getFullPath()), str(f.getFullPath()));
    t.write("other.txt", "o");
    zInputFile other(libPath(t, "other.txt"));
    ASSERT_TRUE(other.OpenFile(true));
    // The base reference selects zFile's own assignment. It must close the file that other had
    // open before other takes the new path.
    zFile& asFile = other;
    asFile = f;
    EXPECT_FALSE(other.isOpen());
    EXPECT_EQ(str(other.getName()), "c.txt");
    EXPECT_TRUE(f.close());
}

TEST(zFileErrors, MisuseRaises) {
    TempDir t;
    t.write("e.txt", "e");
    zInputFile in(libPath(t, "e.txt"));
    zOutputFile out(libPath(t, "o.txt"));
    zIOFile io(libPath(t, "io.txt"));
    OpenableFile plain(libPath(t, "e.txt"));
    unsigned short w = 0;
    std::uint32_t l = 0;
    char b = 0;
    // One misuse: a label for the failure message, the call to make, and how the raised text must
    // end.
    struct Case {
        const char* what;
        std::function<void()> f;
        const char* tail;
    };
    // The lambdas hold references to the objects above, so this table has to run before they are
    // opened. The last row passes an access value outside the enum.
    const Case closed[] = {
        {"position", [&] { in.getCurrentPosition(); }, "Access unopened file!"},
        {"seek", [&] { in.seekFrom(0, zFile::fromStart); }, "Access unopened file!"},
        {"readBytes", [&] { in.readBytes(&b, 1); }, "Attempt to access closed file"},
        {"readWords", [&] { in.readWords(&w, 1); }, "Attempt to access closed file"},
        {"readLongs", [&] { in.readLongs(&l, 1); }, "Attempt to access closed file"},
        {"readLine", [&] { in.readLine(); }, "Attempt to access closed file"},
        {"writeBytes", [&] { out.writeBytes(&b, 1); }, "Write to unopened file!"},
        {"writeWords", [&] { out.writeWords(&w, 1); }, "Write to unopened file!"},
        {"writeLongs", [&] { out.writeLongs(&l, 1); }, "Write to unopened file!"},
        {"writeLine", [&] { out.writeLine(zString("x")); }, "Attempt to write to closed file!"},
        {"access", [&] { plain.open(static_cast<zFile::access>(5), true, zFile::replace); },
         "Invalid file open type., value = 5"},
    };
    for (const Case& c : closed)
        EXPECT_TRUE(endsWith(raised(c.f), c.tail)) << c.what;

    // These opens also show that the raised calls left every object usable.
    ASSERT_TRUE(in.OpenFile(true));
    ASSERT_TRUE(out.OpenFile(true, zFile::replace));
    ASSERT_TRUE(io.OpenFile(true));
    ASSERT_TRUE(plain.open(zFile::read, true, zFile::replace));
    const Case twice[] = {
        {"input", [&] { in.OpenFile(true); }, "Attempt to open an opened file!"},
        {"output", [&] { out.OpenFile(true, zFile::append); },
         "Attempt to open already opened file"},
        {"io", [&] { io.OpenFile(false); }, "Attempt to open already opened file"},
        {"open", [&] { plain.open(zFile::write, true, zFile::replace); },
         "Attempt to open a file twice!"},
    };
    for (const Case& c : twice)
        EXPECT_TRUE(endsWith(raised(c.f), c.tail)) << c.what;
    // The refused second open asked for write and replace. It must raise before touching the disk,
    // or this file would now be empty.
    EXPECT_EQ(t.read("e.txt"), "e");
}

TEST(zInputFileLookup, RelativeNamesAlongTheSearchPath) {
    TempDir t;
    t.write("two/Found.txt", "2");
    t.write("one/both.txt", "1");
    t.write("two/both.txt", "2");
    AppWithSearchPath app{libPath(t, "one"), libPath(t, "two")};

    // The file on disk is spelled Found.txt. The lookup ignores case, yet the full path keeps the
    // spelling that was asked for.
    zInputFile found(zString("found.txt"));
    EXPECT_EQ(str(found.getFullPath()), str(libPath(t, "two/found.txt")));
    ASSERT_TRUE(found.OpenFile(true));
    char c = 0;
    EXPECT_EQ(found.readBytes(&c, 1), 1);
    EXPECT_EQ(c, '2');

    // Both directories hold this name, and the earlier one on the search path wins.
    zInputFile first(zString("both.txt"));
    EXPECT_EQ(str(first.getFullPath()), str(libPath(t, "one/both.txt")));

    // A name found nowhere resolves to the first directory; the failure shows only when the file
    // is opened.
    zInputFile missing(zString("missing.txt"));
    EXPECT_EQ(str(missing.getFullPath()), str(libPath(t, "one/missing.txt")));
    EXPECT_FALSE(missing.OpenFile(true));

    // Output files are never looked up: they belong to the application's directory.
    zOutputFile out(zString("found.txt"));
    EXPECT_EQ(str(out.getFullPath()), str(libPath(t, "one/found.txt")));
}

TEST(zFileFilters, DialogFilterBuffer) {
    std::vector<zString> some{zString("Bitmaps|*.bmp"), zString("junk")};
    // An entry without a bar is dropped. The length is given because a plain literal would end at
    // its first zero.
    EXPECT_EQ(filterBuffer(&some), std::string("Bitmaps\0*.bmp\0\0", 15));
    std::vector<zString> two{zString("A|*.a"), zString("B files|*.b;*.c")};
    EXPECT_EQ(filterBuffer(&two), std::string("A\0*.a\0B files\0*.b;*.c\0\0", 23));
    const std::string all("All Files\0*.*\0\0", 15);
    // A null list and an empty one both fall back to the single All Files entry.
    EXPECT_EQ(filterBuffer(nullptr), all);
    std::vector<zString> none;
    EXPECT_EQ(filterBuffer(&none), all);
}
