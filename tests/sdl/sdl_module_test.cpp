// Finding and loading the windowed backend's module.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdlModule.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(SdlModule, SitsInTheLibrarysFolder) {
    fs::path path = plat::sdl::modulePath();
    ASSERT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(fs::exists(path.parent_path() / "libPellan12.so")) << path;
#ifdef PELLAN_HAVE_SDL
    // The build puts it there, so that the programs and tests in this tree find it.
    EXPECT_TRUE(fs::exists(path)) << path;
#endif
}

TEST(SdlModule, AModuleThatCannotServeSaysWhy) {
    TempDir dir;
    const std::string library =
        (fs::path(plat::sdl::modulePath()).parent_path() / "libPellan12.so").string();
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir / "absent.so", "is missing"},
        {dir.write("text.so", "not a shared object\n"), "cannot be loaded"},
        // A loadable library without the entry.
        {library, "is not the windowed backend's module"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(plat::sdl::openBackendFrom(c.path, plat::SdlOptions{}, error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

} // namespace
