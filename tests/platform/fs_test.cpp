/*
 * Checks how library paths, written with a drive letter and backslashes, are turned into host
 * paths and back, and how files, folders, wild cards and drives behave through them. Many of the
 * tests write files into a TempDir under their host names, reach them again through lib, and
 * compare the result with what the host folder then holds. A failure shows as a false or null
 * result together with lastError, which is read straight after the failing call. The working
 * directory and the last error outlive a single call, so tests restore or reset them where it
 * matters.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "plat/error.h"
#include "plat/fs.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// The library's name for a path inside the temporary folder.
std::string lib(const TempDir& t, const std::string& rel = "") {
    // rel has to bring its own leading slash, as in lib(t, "/d"), because nothing is put between
    // the two parts.
    std::string p = plat::libraryPath(t.path());
    for (char c : rel)
        p += c == '/' ? '\\' : c;
    return p;
}

// Reads to the end in blocks, so text mode is also exercised where a line end falls across a block
// boundary.
std::string readAll(std::FILE* f) {
    std::string s;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

// Folders get a trailing slash, so one comparison covers both the name and the kind of entry.
std::vector<std::string> names(const std::vector<plat::DirEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.name + (e.isDirectory ? "/" : ""));
    return out;
}

} // namespace

TEST(FsPaths, DriveCIsTheHostRootAndBackslashesAreSeparators) {
    std::string host;
    ASSERT_TRUE(plat::hostPath("C:\\", host));
    EXPECT_EQ(host, "/");
    ASSERT_TRUE(plat::hostPath("c:", host));
    EXPECT_EQ(host, "/");
    TempDir t;
    t.write("a/b.txt", "x");
    // t.path() is a host path starting with a slash, so this mixes both separators in one path.
    ASSERT_TRUE(plat::hostPath("C:" + t.path() + "\\a\\b.txt", host));
    EXPECT_EQ(host, t / "a/b.txt");
    ASSERT_TRUE(plat::hostPath("C:" + t.path() + "/a//b.txt", host));
    EXPECT_EQ(host, t / "a/b.txt");
}

TEST(FsPaths, OtherDrivesAndNetworkPathsHaveNoHostPath) {
    // A sentinel: a failing hostPath must leave its output argument as it was.
    std::string host = "untouched";
    for (const char* p : {"D:\\x", "a:", "\\\\server\\share\\f", "//server/share"}) {
        plat::setLastError(plat::Error::None);
        EXPECT_FALSE(plat::hostPath(p, host)) << p;
        EXPECT_EQ(plat::lastError(), plat::Error::FileNotFound) << p;
    }
    EXPECT_EQ(host, "untouched");
}

TEST(FsPaths, NodesDifferingOnlyInCaseAreFound) {
    TempDir t;
    t.write("Data/Slots.BIN", "x");
    std::string host;
    ASSERT_TRUE(plat::hostPath(lib(t) + "\\DATA\\slots.bin", host));
    EXPECT_EQ(host, t / "Data/Slots.BIN");
    // A missing last node keeps its spelling, below the directory found by case.
    ASSERT_TRUE(plat::hostPath(lib(t) + "\\data\\New.Txt", host));
    EXPECT_EQ(host, t / "Data/New.Txt");
}

TEST(FsPaths, ExactNameWinsOverCaseVariant) {
    TempDir t;
    // Both files can exist side by side only on a host file system that tells case apart, which
    // this test needs.
    t.write("abc", "lower");
    t.write("ABC", "upper");
    std::string host;
    ASSERT_TRUE(plat::hostPath(lib(t) + "\\ABC", host));
    EXPECT_EQ(host, t / "ABC");
    ASSERT_TRUE(plat::hostPath(lib(t) + "\\abc", host));
    EXPECT_EQ(host, t / "abc");
}

TEST(FsPaths, RelativePathsStartAtTheWorkingDirectory) {
    TempDir t;
    t.write("sub/f.txt", "x");
    std::string before = fs::current_path().string();
    ASSERT_EQ(chdir(t.path().c_str()), 0);
    std::string host, cwd = plat::currentDirectory();
    bool ok = plat::hostPath("SUB\\F.TXT", host);
    // The working directory belongs to the whole process, so it is put back before any check of
    // the results can leave the test early.
    ASSERT_EQ(chdir(before.c_str()), 0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(host, t / "sub/f.txt");
    EXPECT_EQ(cwd, lib(t));
}

TEST(FsPaths, LibraryPathOfAHostPath) {
    EXPECT_EQ(plat::libraryPath("/"), "C:\\");
    EXPECT_EQ(plat::libraryPath("/games/slot/x.obl"), "C:\\games\\slot\\x.obl");
}

TEST(FsFiles, StatusMakeRemoveAndRename) {
    TempDir t;
    t.write("f.bin", "12345");
    plat::FileStatus st;
    ASSERT_TRUE(plat::fileStatus(lib(t, "/F.BIN"), st));
    EXPECT_TRUE(st.isRegular);
    EXPECT_FALSE(st.isDirectory);
    EXPECT_EQ(st.size, 5u);

    ASSERT_TRUE(plat::makeDirectory(lib(t, "/d")));
    ASSERT_TRUE(plat::fileStatus(lib(t, "/d"), st));
    EXPECT_TRUE(st.isDirectory);
    EXPECT_FALSE(plat::makeDirectory(lib(t, "/d")));
    EXPECT_EQ(plat::lastError(), plat::Error::AlreadyExists);

    // A single entry, even an empty file, is enough to keep the folder from being removed.
    t.write("d/inner", "");
    EXPECT_FALSE(plat::removeDirectory(lib(t, "/d")));
    EXPECT_EQ(plat::lastError(), plat::Error::DirNotEmpty);
    // A file is removed as a file only.
    EXPECT_FALSE(plat::removeFile(lib(t, "/d")));
    // The order matters: the folder can go once its last entry has gone.
    ASSERT_TRUE(plat::removeFile(lib(t, "/d/inner")));
    ASSERT_TRUE(plat::removeDirectory(lib(t, "/d")));
    EXPECT_FALSE(plat::fileStatus(lib(t, "/d"), st));
    EXPECT_EQ(plat::lastError(), plat::Error::FileNotFound);

    t.write("g.bin", "other");
    // Renaming does not replace an existing target, so both files must survive the refusal; the
    // next rename proves that f.bin is still there.
    EXPECT_FALSE(plat::renameFile(lib(t, "/f.bin"), lib(t, "/g.bin")));
    EXPECT_EQ(plat::lastError(), plat::Error::AlreadyExists);
    EXPECT_EQ(t.read("g.bin"), "other");
    ASSERT_TRUE(plat::renameFile(lib(t, "/f.bin"), lib(t, "/h.bin")));
    EXPECT_EQ(t.read("h.bin"), "12345");
}

TEST(FsFiles, TextReadTurnsCrLfIntoLf) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    std::string longLine(4095, 'x'); // puts the '\r' as the last byte of a raw block
    // In "\r\r\n\n" the first '\r' is followed by another '\r' and stays, the second goes together
    // with its '\n', and the last '\n' is kept, which leaves "\r\n\n".
    const Case cases[] = {
        {"ab\r\ncd", "ab\ncd"},
        {"a\rb\n\r", "a\rb\n\r"}, // lone '\r', and one at the end of the file, stay
        {"\r\r\n\n", "\r\n\n"},
        {longLine + "\r\nz", longLine + "\nz"},
        {longLine + "\rz", longLine + "\rz"},
    };
    TempDir t;
    for (const Case& c : cases) {
        t.write("t.txt", c.bytes);
        std::FILE* f = plat::openFile(lib(t, "/t.txt"), "rt");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(readAll(f), c.text);
        std::fclose(f);
        // The same file opened as binary must come back byte for byte, so the change belongs to
        // the text mode and not to the file.
        f = plat::openFile(lib(t, "/t.txt"), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(readAll(f), c.bytes);
        std::fclose(f);
    }
}

TEST(FsFiles, TextLinesAndPositionsCountRawBytes) {
    TempDir t;
    t.write("t.txt", "ab\r\ncd");
    // A mode without 't' or 'b' reads as text too.
    std::FILE* f = plat::openFile(lib(t, "/t.txt"), "r");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // The line delivered 3 characters, but "ab\r\n" takes 4 bytes in the file, and positions count
    // those.
    EXPECT_EQ(std::ftell(f), 4);
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "cd");
    EXPECT_TRUE(std::feof(f));
    // Offset 1 is a raw offset as well: 'b' is read from byte 1, the pair at bytes 2 and 3 comes
    // back as one '\n', and the position is 4 again.
    ASSERT_EQ(std::fseek(f, 1, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), 'b');
    EXPECT_EQ(std::fgetc(f), '\n');
    EXPECT_EQ(std::ftell(f), 4);
    std::fclose(f);
}

TEST(FsFiles, TextWriteKeepsBytes) {
    TempDir t;
    for (const char* mode : {"wt", "w+t", "w"}) {
        std::FILE* f = plat::openFile(lib(t, "/o.txt"), mode);
        ASSERT_NE(f, nullptr) << mode;
        // Line ends are turned on reading but not on writing: neither is the '\r' dropped nor is
        // one added before the lone '\n'.
        std::fputs("a\r\nb\n", f);
        std::fclose(f);
        EXPECT_EQ(t.read("o.txt"), "a\r\nb\n") << mode;
    }
    std::FILE* f = plat::openFile(lib(t, "/o.txt"), "at");
    ASSERT_NE(f, nullptr);
    std::fputs("c\n", f);
    std::fclose(f);
    EXPECT_EQ(t.read("o.txt"), "a\r\nb\nc\n");
}

TEST(FsFiles, TextUpdateWritesWhereReadingStopped) {
    TempDir t;
    t.write("u.txt", "ab\r\ncd\r\nef");
    std::FILE* f = plat::openFile(lib(t, "/u.txt"), "r+t");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // Standard C asks for a positioning call between reading and writing on an update stream.
    // Seeking by 0 from here also settles the raw position, 4, so "XY" lands exactly on "cd".
    ASSERT_EQ(std::fseek(f, 0, SEEK_CUR), 0);
    std::fputs("XY", f);
    // Changing back from writing to reading needs a positioning call too.
    ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(readAll(f), "ab\nXY\nef");
    std::fclose(f);
    EXPECT_EQ(t.read("u.txt"), "ab\r\nXY\r\nef");
}

TEST(FsFiles, OpenRefusesMissingFilesDirectoriesAndBadModes) {
    TempDir t;
    t.write("d/x", "");
    for (const char* mode : {"r", "rb", "r+b"}) {
        plat::setLastError(plat::Error::None);
        EXPECT_EQ(plat::openFile(lib(t, "/missing"), mode), nullptr) << mode;
        EXPECT_EQ(plat::lastError(), plat::Error::FileNotFound) << mode;
        // A folder is there but cannot be opened as a file, so the error differs from that of a
        // missing name.
        EXPECT_EQ(plat::openFile(lib(t, "/d"), mode), nullptr) << mode;
        EXPECT_EQ(plat::lastError(), plat::Error::AccessDenied) << mode;
    }
    // The file d/x exists, so these refusals can come from the mode alone.
    for (const char* mode : {"", "x", "rq", "rw"}) {
        EXPECT_EQ(plat::openFile(lib(t, "/d/x"), mode), nullptr) << mode;
        EXPECT_EQ(plat::lastError(), plat::Error::InvalidParameter) << mode;
    }
}

TEST(FsDirs, ListingReportsDotsFirstThenNamesMatchingThePattern) {
    TempDir t;
    t.write("b.obl", "");
    t.write("A.OBL", "");
    t.write("c.txt", "");
    t.write("sub/x", "");
    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::findFiles(lib(t, "/*.*"), entries));
    EXPECT_EQ(names(entries),
              (std::vector<std::string>{"./", "../", "A.OBL", "b.obl", "c.txt", "sub/"}));
    ASSERT_TRUE(plat::findFiles(lib(t, "/*.obl"), entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{"A.OBL", "b.obl"}));
    // No match is still a success, and the entries of the previous listing are cleared. A missing
    // folder, below, is a failure.
    ASSERT_TRUE(plat::findFiles(lib(t, "/*.wav"), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(plat::findFiles(lib(t, "/nowhere/*.*"), entries));
    EXPECT_EQ(plat::lastError(), plat::Error::FileNotFound);
}

TEST(FsDirs, TheRootListsNoDots) {
    std::vector<plat::DirEntry> entries;
    ASSERT_TRUE(plat::findFiles("C:\\*.*", entries));
    for (const auto& e : entries) {
        EXPECT_NE(e.name, ".");
        EXPECT_NE(e.name, "..");
    }
    EXPECT_FALSE(entries.empty());
}

TEST(FsWildCard, Matches) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // The rows pin the less obvious rules: case is ignored, '?' does not stand for a dot, "*.*"
    // also matches names without one, and an empty pattern matches as "*" does. The last row has
    // many stars and no match, which would take very long if each star were retried against all
    // the others.
    const Case cases[] = {
        {"readme.txt", "*.txt", true},
        {"README.TXT", "readme.*", true},
        {"abc", "a?c", true},
        {"a.c", "a?c", false},
        {"abc", "a?", false},
        {"ab", "abcd", false},
        {"abcd", "ab", false},
        {"abc.txt", "ab*", true},
        {"a.b.txt", "*.txt", true},
        {"a.b.txt", "*.b", false},
        {"anything", "", true},
        {"anything", "*", true},
        {"readme", "*.*", true},
        {"a.b", "*.*", true},
        {".", "*.*", true},
        {"..", "*.*", true},
        {"x.obl", "*.obl", true},
        {"x.oblx", "*.obl", false},
        {"x.txt", "*.obl", false},
        {"aXbXc", "a*b*c", true},
        {"aXbXd", "a*b*c", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::wildCardMatch(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(FsDrives, OnlyCIsMountedAndFixed) {
    // Bit 0 stands for A, so C is bit 2.
    EXPECT_EQ(plat::logicalDrives(), 1u << 2);
    EXPECT_EQ(plat::driveType("C:\\"), plat::DriveType::Fixed);
    EXPECT_EQ(plat::driveType("c:"), plat::DriveType::Fixed);
    EXPECT_EQ(plat::driveType("D:\\"), plat::DriveType::NoRootDir);
    EXPECT_EQ(plat::driveType("\\\\srv\\share\\"), plat::DriveType::NoRootDir);
}
