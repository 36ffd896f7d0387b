/*
 * Checks zModule against a real shared library built for the tests, against the library under test
 * and against the running program. The tests cover loading and unloading, entry points, version
 * data, strings, resources, icons and the unpacking of compressed blocks. Unpacked data is
 * compared with testPattern(), which also gives the expected bytes of the plain bitmap. Failures
 * are caught through raised(), which turns a thrown zError into a value whose message and number
 * can be compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "plat/fs.h"
#include "plat/module.h"
#include "TestPattern.h"
#include "zApp.h"
#include "zError.h"
#include "zIcon.h"
#include "zModule.h"
#include "zString.h"

namespace fs = std::filesystem;

namespace {

std::string str(const zString& s) {
    return s.c_str();
}

// Runs fn and returns a copy of the zError it throws. If nothing is thrown, the marker text comes
// back instead and fails the caller's message check. Exceptions of other types pass through.
template <typename Fn>
zError raised(Fn fn) {
    try {
        fn();
    } catch (const zError& e) {
        return e;
    }
    return zError(zString("<nothing raised>"));
}

// Each test loads the module anew and owns it, so it is unloaded again when the fixture is
// destroyed.
class zModuleOfTestModule : public testing::Test {
protected:
    zModule module{zString(PELLAN_TEST_MODULE), true};
};

// Builds a compressed block: the unpacked size, then the stored size, both 32-bit little-endian,
// then the data. The stored size counts the 8 header bytes, so nine data bytes need 17.
std::vector<unsigned char> block(std::uint32_t unpacked, std::uint32_t stored,
                                 const std::vector<unsigned char>& data) {
    std::vector<unsigned char> b;
    for (std::uint32_t v : {unpacked, stored})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The test module's compressed resource, copied.
std::vector<unsigned char> compressedPattern(zModule& m) {
    // loadAnyResource reports the length through size. The copy lets tests damage the header
    // without touching the loaded module.
    long size = 0;
    const auto* p =
        static_cast<const unsigned char*>(m.loadAnyResource(zString("IMPAKBMP"), size, 5));
    return std::vector<unsigned char>(p, p + size);
}

} // namespace

TEST_F(zModuleOfTestModule, NamesItsFileAndFolder) {
    EXPECT_EQ(str(module.getModuleName(false)), "TestModule.so");
    EXPECT_EQ(str(module.getModuleName(true)), "TestModule");
    fs::path file = fs::canonical(PELLAN_TEST_MODULE);
    EXPECT_EQ(str(module.getModuleDirectory().getFullPath()),
              plat::libraryPath(file.parent_path().string()));

    // The program's own file has no extension: the name comes whole either way.
    zModule program(nullptr);
    std::string exe = fs::canonical("/proc/self/exe").filename().string();
    // The check needs an executable name without a dot; with one, the two forms could differ and
    // the comparison would mean nothing.
    ASSERT_EQ(exe.find('.'), std::string::npos);
    EXPECT_EQ(str(program.getModuleName(true)), exe);
    EXPECT_EQ(str(program.getModuleName(false)), exe);
}

TEST_F(zModuleOfTestModule, FindsOnlyItsOwnEntryPoints) {
    auto answer = reinterpret_cast<int (*)()>(module.getEntryPoint(zString("test_module_answer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module.getEntryPoint(zString("no_such_entry")), nullptr);
    // The module uses the C library, but malloc is not one of its own entries.
    EXPECT_EQ(module.getEntryPoint(zString("malloc")), nullptr);
}

TEST_F(zModuleOfTestModule, TheLoadEntrySeesTheModulesHandle) {
    // The module recorded this handle when it was loaded, and it must be the one the wrapper
    // holds.
    auto self = reinterpret_cast<void* (*)()>(module.getEntryPoint(zString("test_module_self")));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self(), static_cast<void*>(module.getInstance()));
}

namespace {
// Set by noteDetach when the module is unloaded. It is global because the callback is a plain
// function pointer and cannot carry test state.
void* g_detached = nullptr;
void noteDetach(void* self) {
    g_detached = self;
}
} // namespace

TEST(zModule, AnOwnedModuleIsUnloadedWithItsObject) {
    g_detached = nullptr;
    auto* m = new zModule(zString(PELLAN_TEST_MODULE), true);
    SYSTEM_INFO_STRUCT* instance = m->getInstance();
    auto onDetach = reinterpret_cast<void (*)(void (*)(void*))>(
        m->getEntryPoint(zString("test_module_on_detach")));
    ASSERT_NE(onDetach, nullptr);
    // From here on, g_detached stays null for as long as the module is loaded.
    onDetach(&noteDetach);
    // A second wrapper that does not own it keeps nothing loaded.
    { zModule view(instance); }
    EXPECT_EQ(g_detached, nullptr);
    delete m;
    EXPECT_EQ(g_detached, static_cast<void*>(instance));

    // The handle now names nothing: its queries answer "not found".
    zModule stale(instance);
    // Both strings start non-empty, so finding them empty shows that the failed query cleared
    // them.
    zString product("x");
    zString version("y");
    EXPECT_FALSE(stale.getModuleVersion(product, version));
    EXPECT_EQ(str(product), "");
    EXPECT_EQ(str(version), "");
    EXPECT_EQ(str(stale.loadString(1)), "");
    // The file name is the exception among these queries: it raises an error where the others
    // return false or an empty string.
    EXPECT_EQ(str(raised([&] { stale.getModuleName(true); }).getMessage()),
              "GetModuleFileName failure!");
}

TEST(zModule, AMissingModuleIsNotFound) {
    zError e = raised([] { zModule m(zString("/no/such/module.so"), true); });
    EXPECT_EQ(str(e.getMessage()), "Module Not Found");
    EXPECT_NE(e.getValue(), 0);
}

TEST_F(zModuleOfTestModule, VersionStringsFallBackToTheSecondLanguageAndFileVersion) {
    zString product;
    zString version;
    ASSERT_TRUE(module.getModuleVersion(product, version));
    EXPECT_EQ(str(product), "Test Module");
    // An empty ProductVersion counts as missing, so the text comes from the file version instead.
    EXPECT_EQ(str(version), "2.10") << "ProductVersion is empty";
    // The array starts with sevens so that an element left unwritten would show. "2.10" gives 2
    // and 10, and the absent third part becomes 0.
    int numbers[3] = {7, 7, 7};
    module.getCodeVersion(numbers);
    EXPECT_EQ(std::vector<int>(numbers, numbers + 3), (std::vector<int>{2, 10, 0}));
}

TEST(zModule, TheLibraryKnowsItselfAndAModuleWithoutVersionSaysSo) {
    const zModule* pellan = zModule::getPellan();
    ASSERT_NE(pellan, nullptr);
    EXPECT_EQ(str(pellan->getModuleName(false)), "libPellan12.so");
    zString product;
    zString version;
    ASSERT_TRUE(pellan->getModuleVersion(product, version));
    EXPECT_EQ(str(product), "Pellan12");

    // A live module without version data also returns false, but fills in placeholder names,
    // unlike the stale handle above, which leaves empty strings.
    zModule program(nullptr);
    EXPECT_FALSE(program.getModuleVersion(product, version));
    EXPECT_EQ(str(product), "Unknown library");
    EXPECT_EQ(str(version), "Unknown");
    int numbers[3] = {7, 7, 7};
    program.getCodeVersion(numbers);
    EXPECT_EQ(std::vector<int>(numbers, numbers + 3), (std::vector<int>{0, 0, 0}));
}

TEST_F(zModuleOfTestModule, StringsAreCutToTheReadBuffer) {
    EXPECT_EQ(str(module.loadString(1)), "Hello from the test module");
    zString longOne = module.loadString(2);
    // A longer string is cut to 248 characters without an error, and an id that does not exist
    // reads as an empty string.
    EXPECT_EQ(longOne.length(), 248);
    EXPECT_EQ(std::string(longOne.c_str(), 10), "0123456789");
    EXPECT_EQ(str(module.loadString(99)), "");
}

TEST_F(zModuleOfTestModule, ResourcesByTypeAndId) {
    const std::vector<unsigned char> pattern = testPattern();
    long size = 0;
    const auto* bitmap = static_cast<const unsigned char*>(module.loadBitMapResource(size, 101));
    ASSERT_EQ(size, static_cast<long>(pattern.size()));
    EXPECT_EQ(std::memcmp(bitmap, pattern.data(), pattern.size()), 0);

    long lower = 0;
    // The two pointers are compared, not the bytes: both spellings must find the same resource in
    // place.
    EXPECT_EQ(module.loadAnyResource(zString("impakbmp"), lower, 5),
              module.loadAnyResource(zString("IMPAKBMP"), size, 5))
        << "type names ignore case";
    EXPECT_EQ(lower, size);

    zError e = raised([&] { module.loadAnyResource(zString("IMPAKBMP"), size, 6); });
    EXPECT_EQ(str(e.getMessage()), "Resource not found");
    EXPECT_EQ(e.getValue(), 6);
    // Id 5 does exist under IMPAKBMP, so this shows that type and id are matched together.
    EXPECT_EQ(raised([&] { module.loadBitMapResource(size, 5); }).getValue(), 5)
        << "a bitmap id is not a resource of another type";
}

TEST_F(zModuleOfTestModule, CompressedResourcesUnpack) {
    std::vector<unsigned char> packed = compressedPattern(module);
    long size = static_cast<long>(packed.size());
    // size works both ways: it goes in as the packed length and comes back as the unpacked one.
    // The caller owns the result and releases it with zApp::free.
    void* out = zModule::decodeCompressed(packed.data(), size);
    const std::vector<unsigned char> pattern = testPattern();
    ASSERT_EQ(size, static_cast<long>(pattern.size()));
    EXPECT_EQ(std::memcmp(out, pattern.data(), pattern.size()), 0);
    zApp::free(out);

    // Trailing bytes past the stored size are ignored.
    packed.resize(packed.size() + 5, 0xEE);
    size = static_cast<long>(packed.size());
    out = zModule::decodeCompressed(packed.data(), size);
    EXPECT_EQ(size, static_cast<long>(pattern.size()));
    zApp::free(out);
}

TEST_F(zModuleOfTestModule, UnpackingStaysInsideItsOutput) {
    std::vector<unsigned char> packed = compressedPattern(module);
    const std::vector<unsigned char> pattern = testPattern();
    // The header says 10 bytes: the stream has more, but only 10 are written.
    std::vector<unsigned char> small = packed;
    // The first four header bytes are the unpacked size, low byte first, so this makes it 10.
    small[0] = 10;
    small[1] = small[2] = small[3] = 0;
    long size = static_cast<long>(small.size());
    auto* out = static_cast<unsigned char*>(zModule::decodeCompressed(small.data(), size));
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::memcmp(out, pattern.data(), 10), 0);
    zApp::free(out);

    // A stream that ends early gives zeros after what it held.
    std::vector<unsigned char> big = packed;
    // 0xE8 and 0x03 make 0x03E8, which is 1000. The two high bytes stay as they were, and the size
    // check below confirms that they are zero.
    big[0] = 0xE8; // 1000 bytes
    big[1] = 0x03;
    size = static_cast<long>(big.size());
    out = static_cast<unsigned char*>(zModule::decodeCompressed(big.data(), size));
    ASSERT_EQ(size, 1000);
    EXPECT_EQ(std::memcmp(out, pattern.data(), pattern.size()), 0);
    // Everything past the pattern must be zero, so the caller never sees uninitialised memory.
    EXPECT_EQ(std::vector<unsigned char>(out + pattern.size(), out + 1000),
              std::vector<unsigned char>(1000 - pattern.size(), 0));
    zApp::free(out);
}

TEST(zModule, BadCompressedBlocksAreRefused) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        long size; // -1: the vector's size
        const char* message;
    };
    // Nine bytes plus the header make 17, the stored size the otherwise valid rows use; 18 is one
    // past the block and 4 is less than the header.
    const std::vector<unsigned char> data{0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // The first row passes 7 for an 8-byte block, so the header itself is incomplete. In the last
    // row the stream stops in the middle of an item, which is an error, whereas the stream that
    // ran out in the test above was padded with zeros.
    const Case cases[] = {
        {"shorter than the header", block(4, 8, {}), 7, "Short compression file"},
        {"stored size past the block", block(8, 18, data), -1, "Short compression file"},
        {"nothing to unpack", block(0, 17, data), -1, "Short compression file"},
        {"stored size inside the header", block(8, 4, data), -1, "Short compression file"},
        {"too large to allocate", block(0xFFFFFFF0u, 17, data), -1,
         "Cannot allocate memory for decompression"},
        {"item cut off", block(8, 10, {0x00, 0x12}), -1, "Hit EOF on decompression"},
    };
    for (const Case& c : cases) {
        long size = c.size < 0 ? static_cast<long>(c.bytes.size()) : c.size;
        // The free sits inside the lambda so that a block wrongly accepted is still released.
        zError e = raised([&] { zApp::free(zModule::decodeCompressed(c.bytes.data(), size)); });
        EXPECT_EQ(str(e.getMessage()), c.message) << c.what;
    }
}

TEST(zModule, LittleEndianReadsAtAnyAlignment) {
    const unsigned char bytes[] = {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56};
    EXPECT_EQ(zModule::leReadWord(bytes + 1), 0x1234);
    // The bytes 34 12 FF FF make 0xFFFF1234, which must come out negative even where long has 64
    // bits, hence the cast through a 32-bit type.
    EXPECT_EQ(zModule::leReadLong(bytes + 1),
              static_cast<long>(static_cast<std::int32_t>(0xFFFF1234u)));
    EXPECT_EQ(zModule::leReadLong(bytes + 3), -1) << "a 32-bit value, signed";
    // FF FF 78 56 read low byte first is 0x5678FFFF; the top bit is clear, so it stays positive.
    EXPECT_EQ(zModule::leReadLong(bytes + 5), 0x5678FFFFL);
}

TEST_F(zModuleOfTestModule, IconsAreTheModulesOwnData) {
    zIcon icon(&module, 102);
    ASSERT_NE(icon.getPeer(nullptr), nullptr);
    const plat::ImageResource* image =
        plat::iconImage(reinterpret_cast<plat::Icon>(icon.getPeer(nullptr)));
    EXPECT_EQ(image->id, 102);
    EXPECT_EQ(image->bytes.size, 16u);
    zIcon again(icon);
    EXPECT_EQ(again.getPeer(nullptr), icon.getPeer(nullptr)) << "shared, not copied";
    EXPECT_EQ(again.getModule(), &module);
    // An icon id that is not in the module gives a null peer and raises nothing, unlike a missing
    // bitmap.
    EXPECT_EQ(zIcon(&module, 103).getPeer(nullptr), nullptr);
}
