/*
 * Loads a small test module and checks what can be read from it: its path, the module behind an
 * address, its menus, dialogs, accelerators and cursors, and its version strings. The LoadedModule
 * fixture holds one load for the length of a test and gives it back in TearDown, so a test that
 * loads again must free that second load itself. The plain TEST cases manage their own handles,
 * because they check what holds with no load or after the last free.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/module.h"

namespace {

class LoadedModule : public testing::Test {
protected:
    void SetUp() override {
        module = plat::loadModule(PELLAN_TEST_MODULE);
        ASSERT_NE(module, nullptr);
    }
    // Expecting true also checks that the test left the fixture's own load in place.
    void TearDown() override { EXPECT_TRUE(plat::freeModule(module)); }
    plat::Module module = nullptr;
};

} // namespace

TEST_F(LoadedModule, LoadingAgainGivesTheSameHandleAndCountsLoads) {
    plat::Module again = plat::loadModule(PELLAN_TEST_MODULE);
    EXPECT_EQ(again, module);
    EXPECT_TRUE(plat::freeModule(again));
    // Still loaded: the first load has not been dropped.
    std::string name;
    EXPECT_TRUE(plat::moduleFileName(module, name));
    EXPECT_TRUE(name.ends_with("/TestModule.so"));
}

TEST_F(LoadedModule, AnAddressInsideFindsItsModule) {
    void* entry = plat::moduleSymbol(module, "test_module_answer");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(plat::moduleOf(entry), module);
    // A function outside the test module must not be attributed to it.
    EXPECT_NE(plat::moduleOf(reinterpret_cast<void*>(&plat::loadModule)), module);
    EXPECT_EQ(plat::moduleOf(nullptr), nullptr);
}

TEST(Module, FreeingWhatWasNotLoadedIsRefused) {
    int local = 0;
    // The address of a stack variable lies in no loaded image, so the handle moduleOf gives for it
    // must be one that freeModule refuses.
    EXPECT_FALSE(plat::freeModule(plat::moduleOf(&local)));
    EXPECT_EQ(plat::loadModule("/no/such/file.so"), nullptr);
}

TEST_F(LoadedModule, MenusDialogsAndAcceleratorsAreTheModulesData) {
    const plat::MenuResource* menu = plat::findMenu(module, 2003);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    ASSERT_EQ(menu->items[0].popup.size(), 3u);
    EXPECT_EQ(menu->items[0].popup[0].id, 4003);
    EXPECT_TRUE(menu->items[0].popup[1].flags & plat::MenuFlag::Separator);
    // The neighbour of an existing id, 2003, must not match: lookup is exact.
    EXPECT_EQ(plat::findMenu(module, 2004), nullptr);

    const plat::DialogResource* dialog = plat::findDialog(module, 8018);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->title, "About");
    ASSERT_EQ(dialog->items.size(), 1u);
    EXPECT_EQ(dialog->items[0].id, 8051);

    const plat::AccelTableResource* keys = plat::findAccelerators(module, 2001);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->entries.size(), 4u);
    EXPECT_EQ(plat::findAccelerators(module, 2002), nullptr);

    plat::ResourceBytes cursor;
    ASSERT_TRUE(plat::findResource(module, plat::ResType::Cursor, 7, cursor));
    EXPECT_EQ(cursor.size, 8u);
    // Number 7 exists as a cursor but not as an icon, so the type is part of the key.
    EXPECT_FALSE(plat::findResource(module, plat::ResType::Icon, 7, cursor));
}

TEST_F(LoadedModule, VersionStringsByPath) {
    std::string value;
    EXPECT_TRUE(plat::versionString(module, "\\StringFileInfo\\040904B0\\ProductName", value));
    EXPECT_EQ(value, "Test Module");
    // Every part of the path is matched without regard to case.
    EXPECT_TRUE(plat::versionString(module, "\\stringfileinfo\\040904b0\\productname", value));
    EXPECT_FALSE(plat::versionString(module, "\\StringFileInfo\\040904E4\\ProductName", value));
    // A path that stops at the block names no string, so it fails.
    EXPECT_FALSE(plat::versionString(module, "\\StringFileInfo\\040904B0", value));
    EXPECT_FALSE(plat::versionString(module, "\\Other\\040904B0\\ProductName", value));
    EXPECT_GT(plat::versionInfoSize(module), 0u);
    EXPECT_EQ(plat::versionInfoSize(nullptr), 0u) << "the test program has no resources";
}

TEST(Module, AnUnloadedModulesTableIsGone) {
    plat::Module m = plat::loadModule(PELLAN_TEST_MODULE);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(plat::findMenu(m, 2003), nullptr);
    ASSERT_TRUE(plat::freeModule(m));
    // The handle is stale by now; lookups must fail instead of answering from the tables found
    // before the free.
    EXPECT_EQ(plat::findMenu(m, 2003), nullptr);
    std::string s;
    EXPECT_FALSE(plat::loadString(m, 1, s));
    EXPECT_FALSE(plat::moduleFileName(m, s));
}
