/*
 * Checks directory objects against real temporary folders: listing by pattern, creating with
 * parents, removing, and finding relative names along the application's search path. Most tests
 * build a tree through TempDir, turn its paths into library form with libPath, and then check the
 * result on disk or as path text. Lookup depends on the current application, so those tests set
 * one up before they construct a directory with a relative name. The last group follows how a new
 * main state gets its first search directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "plat/fs.h"
#include "zFile.h"
#include "zModule.h"

namespace fs = std::filesystem;

namespace {

// "name" for files, "name/" for directories, in listing order.
std::vector<std::string> listing(zFSdir& dir, const zString* pattern) {
    // The caller owns the vector and its objects. Names are copied into strings before
    // destroyContentsVector releases them.
    std::vector<zFSobject*>* contents = dir.getContents(pattern);
    std::vector<std::string> out;
    for (zFSobject* o : *contents)
        out.push_back(str(o->getName()) + (o->isDir() ? "/" : ""));
    zFSdir::destroyContentsVector(contents);
    return out;
}

} // namespace

TEST(zFSdirContents, ListsEntriesMatchingThePattern) {
    TempDir t;
    t.write("b.obl", "");
    t.write("A.OBL", "");
    t.write("c.txt", "");
    // The nested file must not turn up in any listing, since only direct entries are read.
    t.write("sub/inner.obl", "");
    zFSdir dir(libPath(t));
    // Order matters, as whole vectors are compared. A null and an empty pattern both list
    // everything, "./" and "../" included.
    const std::vector<std::string> all{"./", "../", "A.OBL", "b.obl", "c.txt", "sub/"};
    EXPECT_EQ(listing(dir, nullptr), all);
    zString empty;
    EXPECT_EQ(listing(dir, &empty), all);
    zString obl("*.obl");
    // Matching ignores case, so "*.obl" finds A.OBL too.
    EXPECT_EQ(listing(dir, &obl), (std::vector<std::string>{"A.OBL", "b.obl"}));
    zString none("*.wav");
    EXPECT_TRUE(listing(dir, &none).empty());

    // Entries are objects below the listed directory.
    std::vector<zFSobject*>* contents = dir.getContents(&obl);
    ASSERT_EQ(contents->size(), 2u);
    EXPECT_EQ(str((*contents)[0]->getFullPath()), str(libPath(t, "A.OBL")));
    EXPECT_TRUE((*contents)[0]->exists());
    zFSdir::destroyContentsVector(contents);
}

TEST(zFSdirContents, MissingDirectoryListsNothing) {
    TempDir t;
    zFSdir dir(libPath(t, "nowhere"));
    // The result is an empty vector, not null: the helper dereferences it unchecked.
    EXPECT_TRUE(listing(dir, nullptr).empty());
}

TEST(zFSdirCreate, MakesMissingParents) {
    TempDir t;
    zFSdir deep(libPath(t, "a/b/c"));
    EXPECT_TRUE(deep.createIfNeeded());
    EXPECT_TRUE(fs::is_directory(t / "a/b/c"));
    EXPECT_TRUE(deep.createIfNeeded()) << "already there";

    // A plain file blocks creation both ways: no directory can be made below it, and none can take
    // its name.
    t.write("file", "x");
    zFSdir blocked(libPath(t, "file/sub"));
    EXPECT_FALSE(blocked.createIfNeeded());
    zFSdir clash(libPath(t, "file"));
    EXPECT_FALSE(clash.createIfNeeded());
}

TEST(zFSdirRemove, EmptyFullAndRecursive) {
    TempDir t;
    fs::create_directories(t / "empty");
    t.write("full/f.txt", "x");
    t.write("tree/a/b/f1", "1");
    t.write("tree/a/f2", "2");
    t.write("tree/f3", "3");

    EXPECT_TRUE(zFSdir(libPath(t, "empty")).removeDir(false));
    EXPECT_FALSE(fs::exists(t / "empty"));

    // Without the recursive flag a directory with contents is refused and left untouched.
    EXPECT_FALSE(zFSdir(libPath(t, "full")).removeDir(false));
    EXPECT_EQ(t.read("full/f.txt"), "x");

    EXPECT_TRUE(zFSdir(libPath(t, "tree")).removeDir(true));
    EXPECT_FALSE(fs::exists(t / "tree"));

    // Removing a directory that was never there counts as success.
    EXPECT_TRUE(zFSdir(libPath(t, "never-made")).removeDir(false));
}

TEST(zFSdirRemove, RecursiveRemovalTakesLinksNotWhatTheyLeadTo) {
    TempDir t;
    t.write("outside/keep.txt", "precious");
    t.write("tree/f", "1");
    // The link sits inside the tree but leads out of it. Removal that followed it would delete
    // keep.txt.
    fs::create_directory_symlink(t / "outside", t / "tree/link");

    EXPECT_TRUE(zFSdir(libPath(t, "tree")).removeDir(true));
    EXPECT_FALSE(fs::exists(t / "tree"));
    EXPECT_EQ(t.read("outside/keep.txt"), "precious");
}

TEST(zFSdirLookup, RelativeNamesAlongTheSearchPath) {
    TempDir t;
    fs::create_directories(t / "two/data");
    AppWithSearchPath app{libPath(t, "one"), libPath(t, "two")};
    // "data" exists only below the second directory, so the search passes over the first.
    // "missing" is in neither and falls back to the first.
    EXPECT_EQ(str(zFSdir(zString("data")).getFullPath()), str(libPath(t, "two/data")));
    EXPECT_EQ(str(zFSdir(zString("missing")).getFullPath()), str(libPath(t, "one/missing")));
    // An absolute path is never looked up.
    EXPECT_EQ(str(zFSdir(zString("C:\\x")).getFullPath()), "C:\\x");
}

TEST(zAppSearchPath, NewMainStateOfTheSameModuleInheritsTheFirstDirectory) {
    TempDir t;
    AppWithSearchPath a{libPath(t, "one"), libPath(t, "two")};
    // The module is null as before and only the last argument differs. The new state starts with
    // "one" alone; "two" is not carried over.
    a.app().setMainWindow(nullptr, nullptr, 7);
    ASSERT_EQ(a.app().getFileSearchPath().size(), 1u);
    EXPECT_EQ(str(a.app().getAppDirectory().getFullPath()), str(libPath(t, "one")));
}

TEST(zAppSearchPath, AnotherModuleStartsFromItsOwnDirectory) {
    TempDir t;
    AppWithSearchPath a{libPath(t, "one")};
    zModule program(nullptr); // the test program itself
    a.app().setMainWindow(nullptr, &program, 0);
    ASSERT_EQ(a.app().getFileSearchPath().size(), 1u);
    // /proc/self/exe is Linux's link to the running program; canonical resolves it, and the parent
    // is the expected directory.
    EXPECT_EQ(str(a.app().getAppDirectory().getFullPath()),
              plat::libraryPath(fs::canonical("/proc/self/exe").parent_path().string()));
}

TEST(zAppSearchPath, EmptyWithoutState) {
    zApp app(zString("bare"));
    app.setCurrentApp();
    // Without a main state there is nowhere to keep the directory, so this call has no effect, and
    // the path is still empty once a state exists.
    app.appendFileSearchPath(zFSdir(zString("C:\\x")));
    EXPECT_TRUE(app.getFileSearchPath().empty());
    EXPECT_TRUE(app.getAppDirectory().getName().empty());
    app.setMainWindow(nullptr, nullptr, 0);
    EXPECT_TRUE(app.getFileSearchPath().empty()) << "nothing to inherit";
    app.appendFileSearchPath(zFSdir(zString("C:\\x")));
    EXPECT_EQ(str(app.getAppDirectory().getFullPath()), "C:\\x");
}
