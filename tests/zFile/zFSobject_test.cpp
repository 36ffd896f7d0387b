/*
 * Checks how path text becomes file and directory objects, and what those objects answer about
 * names, parents, disks and existence. Parsing tests run tables of paths through zFSdir or zFile
 * and compare the normalised full path; most of them need no real files. Existence and working
 * directory tests use a temporary folder instead. Parents, roots and disks are built on request
 * and then kept by their object, so several tests compare pointers to see that one object gives
 * the same companion again while a copy has its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "FileTestSupport.h"
#include "zFile.h"
#include "zFSdisk.h"

TEST(zFSobjectParse, AbsolutePaths) {
    struct Case {
        const char* path;
        const char* full;
        const char* name;
        bool unc;
    };
    // In "c:/a/../b/./c/" slashes become backslashes, ".." drops a, "." vanishes and the trailing
    // slash adds no node, which leaves c:\b\c with the drive letter's case kept. A volume or share
    // root ends in a backslash and has an empty name.
    const Case cases[] = {
        {"C:\\games\\slot\\x.obl", "C:\\games\\slot\\x.obl", "x.obl", false},
        {"c:/a/../b/./c/", "c:\\b\\c", "c", false},
        {"C:\\", "C:\\", "", false},
        {"C:/x", "C:\\x", "x", false},
        {"\\\\srv\\share\\d\\f", "\\\\srv\\share\\d\\f", "f", true},
        {"\\\\srv\\share", "\\\\srv\\share\\", "", true},
        // A last node is a name, even when it reads "..".
        {"C:\\a\\..", "C:\\a\\..", "..", false},
    };
    for (const Case& c : cases) {
        zFSdir d{zString(c.path)};
        EXPECT_EQ(str(d.getFullPath()), c.full) << c.path;
        EXPECT_EQ(str(d.getName()), c.name) << c.path;
        EXPECT_EQ(d.getDisk()->isUNC(), c.unc) << c.path;
    }
}

TEST(zFSobjectParse, RelativePathsAgainstABase) {
    zFSdir dir{zString("C:\\games\\slot")};
    zFile file{zString("C:\\games\\slot\\x.obl")};
    struct Case {
        zFSobject* base;
        const char* path;
        const char* full;
    };
    // A file as base stands for the directory holding it, so "y.obl" lands beside x.obl. A leading
    // slash of either kind restarts at the volume root, and an absolute path ignores the base.
    // "C:" without a slash is no drive here but a node named C.
    const Case cases[] = {
        {&dir, "data\\x.obl", "C:\\games\\slot\\data\\x.obl"},
        {&dir, "\\x", "C:\\x"},
        {&dir, "/a/b", "C:\\a\\b"},
        {&dir, "..\\y", "C:\\games\\y"},
        {&dir, "C:", "C:\\games\\slot\\C"},
        {&dir, "D:\\abs", "D:\\abs"},
        {&file, "y.obl", "C:\\games\\slot\\y.obl"},
        {&file, "\\top", "C:\\top"},
    };
    for (const Case& c : cases) {
        zFile f(*c.base, zString(c.path));
        EXPECT_EQ(str(f.getFullPath()), c.full) << c.path;
    }
}

TEST(zFSobjectParse, BadPathsRaise) {
    zFSdir root{zString("C:\\")};
    EXPECT_TRUE(
        endsWith(raised([&] { zFile f(root, zString("a\\..\\..\\b")); }), "Bad File system path!"));
    EXPECT_TRUE(endsWith(raised([] { zFile f(zString("C:\\..\\x")); }), "Bad File system path!"));
    // A UNC path needs a share after the server name.
    EXPECT_TRUE(endsWith(raised([] { zFile f(zString("\\\\srv")); }), "Malformed UNC file path"));
}

TEST(zFSobjectParse, AbsolutePathTest) {
    struct Case {
        const char* path;
        bool absolute;
    };
    // Absolute means a letter, a colon and a slash of either kind, or two leading backslashes. A
    // digit as drive, a colon without a slash, and two forward slashes do not qualify.
    const Case cases[] = {
        {"C:\\x", true}, {"c:/", true},    {"\\\\s", true}, {"C:", false},    {"C:x", false},
        {"\\x", false},  {"1:\\x", false}, {"", false},     {"//s/x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zFSobject::isAbsolutePath(zString(c.path)), c.absolute) << c.path;
}

TEST(zFSobjectParse, CopiesAndAssignmentsTakeThePathOnly) {
    zFile a{zString("C:\\one\\a.txt")};
    ASSERT_EQ(str(a.getParent()->getFullPath()), "C:\\one");
    zFile b(a);
    EXPECT_EQ(str(b.getFullPath()), "C:\\one\\a.txt");
    zFile c{zString("C:\\two\\c.txt")};
    EXPECT_EQ(str(c.getFullPath()), "C:\\two\\c.txt");
    // Asking for the parent here makes c build and keep it, so that a stale one would show after
    // the assignment.
    ASSERT_EQ(str(c.getParent()->getFullPath()), "C:\\two");
    c = a;
    // The cached companions of the old path must not survive the assignment.
    EXPECT_EQ(str(c.getFullPath()), "C:\\one\\a.txt");
    EXPECT_EQ(str(c.getParent()->getFullPath()), "C:\\one");
    // Equal paths, but each object has a parent of its own.
    EXPECT_NE(c.getParent(), a.getParent());
}

TEST(zFSobjectParent, IsTheHoldingDirectory) {
    struct Case {
        const char* path;
        bool isDir;
        const char* parent; // null: no parent
    };
    const Case cases[] = {
        {"C:\\x.txt", false, "C:\\"},       {"C:\\a", true, nullptr}, {"C:\\a\\b", true, "C:\\a"},
        {"C:\\a\\b\\f", false, "C:\\a\\b"}, {"C:\\", true, nullptr},
    };
    for (const Case& c : cases) {
        // The text does not tell a file from a directory, so both are built and the case picks
        // one.
        zFSdir d{zString(c.path)};
        zFile f{zString(c.path)};
        zFSobject& o = c.isDir ? static_cast<zFSobject&>(d) : f;
        zFSdir* parent = o.getParent();
        if (!c.parent) {
            EXPECT_EQ(parent, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(parent, nullptr) << c.path;
        EXPECT_EQ(str(parent->getFullPath()), c.parent) << c.path;
        // A second call must give the same pointer, not a new object.
        EXPECT_EQ(o.getParent(), parent) << "built once";
    }
    zFSdir root{zString("C:\\")};
    EXPECT_TRUE(root.isRoot());
}

TEST(zFSobjectWildCard, MatchesNamesByTheLibraryRule) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // "?" takes the b of abc but not the dot in a.c, while "*" runs across dots, as in abc.txt
    // against "ab*". Case is ignored, "*.*" also takes a name without a dot, and an empty pattern
    // takes everything.
    const Case cases[] = {
        {"readme.txt", "*.txt", true}, {"README.TXT", "readme.*", true},
        {"abc", "a?c", true},          {"a.c", "a?c", false},
        {"abc.txt", "ab*", true},      {"ab", "abcd", false},
        {"a.b.txt", "*.txt", true},    {"anything", "", true},
        {"noext", "*.*", true},        {"x", "*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zFSobject::wildCardMatch(zString(c.name), zString(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
    }
    // The member form tests the object's last name, here Lever.OBL, not its whole path.
    zFile f{zString("C:\\data\\Lever.OBL")};
    EXPECT_TRUE(f.wildCardMatch(zString("*.obl")));
    EXPECT_FALSE(f.wildCardMatch(zString("*.bmp")));
}

TEST(zFSobjectExists, DirectoriesAndFilesAreTellApart) {
    TempDir t;
    t.write("sub/f.txt", "x");
    EXPECT_TRUE(zFSdir(libPath(t, "sub")).exists());
    // The path is there, but the kind must fit too: a file object does not exist where a directory
    // stands.
    EXPECT_FALSE(zFile(libPath(t, "sub")).exists());
    // Lookup ignores case, even on a file system that tells sub from SUB.
    EXPECT_TRUE(zFile(libPath(t, "SUB/F.TXT")).exists());
    EXPECT_FALSE(zFSdir(libPath(t, "sub/f.txt")).exists());
    EXPECT_FALSE(zFile(libPath(t, "sub/none")).exists());
    // A volume root has no name.
    EXPECT_FALSE(zFSdir(zString("C:\\")).exists());
}

TEST(zFSobjectRelative, ResolvesAgainstTheApplicationsDirectory) {
    TempDir t;
    AppWithSearchPath app{libPath(t, "first"), libPath(t, "second")};
    zFile f{zString("x.txt")};
    // Neither directory was created and x.txt is in neither, so the first entry of the search path
    // is used.
    EXPECT_EQ(str(f.getFullPath()), str(libPath(t, "first/x.txt")));
}

TEST(zFSobjectRelative, WithoutSearchPathResolvesAgainstTheWorkingDirectory) {
    TempDir t;
    // The working directory belongs to the whole process. It is saved here and put back before the
    // results are checked, so later tests do not run inside a removed folder.
    std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(t.path().c_str()), 0);
    zString noApp, noDirs;
    {
        noApp = zFile(zString("a.txt")).getFullPath();
        // This application has a main state but an empty search path, the second way to end up at
        // the working directory.
        AppWithSearchPath app;
        noDirs = zFile(zString("b.txt")).getFullPath();
    }
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(str(noApp), str(libPath(t, "a.txt")));
    EXPECT_EQ(str(noDirs), str(libPath(t, "b.txt")));
}

TEST(zFSdisk, OnlyDriveCIsMounted) {
    std::vector<zFSdisk>* disks = zFSdisk::getMountedDisks();
    ASSERT_EQ(disks->size(), 1u);
    // A reference into the vector, valid only until destroyDiskVector below.
    zFSdisk& c = (*disks)[0];
    EXPECT_EQ(str(c.getVolumeName()), "C");
    EXPECT_FALSE(c.isUNC());
    EXPECT_FALSE(c.isCDrom());
    EXPECT_EQ(str(c.getRoot()->getFullPath()), "C:\\");
    EXPECT_EQ(c.getRoot(), c.getRoot());
    zFSdisk copy(c);
    // A disk builds its root once, but a copied disk makes its own instead of sharing the pointer.
    EXPECT_NE(copy.getRoot(), c.getRoot());
    zFSdisk::destroyDiskVector(disks);
}

TEST(zFSdisk, OfAnObject) {
    zFile f{zString("C:\\a\\b\\f.txt")};
    EXPECT_EQ(str(f.getRootDir()->getFullPath()), "C:\\");
    EXPECT_EQ(f.getDisk(), f.getDisk());
    zFile u{zString("\\\\srv\\share\\d\\f")};
    EXPECT_TRUE(u.getDisk()->isUNC());
    EXPECT_EQ(str(u.getRootDir()->getFullPath()), "\\\\srv\\share\\");
    // A directory made from a disk is that disk's root; one made from a file is the directory
    // holding the file.
    zFSdir fromDisk(u.getDisk());
    EXPECT_EQ(str(fromDisk.getFullPath()), "\\\\srv\\share\\");
    zFSdir holder(&f);
    EXPECT_EQ(str(holder.getFullPath()), "C:\\a\\b");
}
