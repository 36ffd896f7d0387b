/*
 * Reaches a module's file name, version strings, resources and entry points through its platform
 * handle. Directory and name queries go through moduleFileName, which raises an error on failure,
 * while getModuleVersion asks the platform itself so that it can answer false instead. The
 * resource loaders meet in loadResource and return bytes the module owns. decodeCompressed uses no
 * module: it takes a block already in memory and gives the caller a new one.
 */
#include "zModule.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "plat/error.h"
#include "plat/fs.h"
#include "plat/module.h"
#include "zApp.h"
#include "zCodec.h"
#include "zError.h"

// Set by zLibraryEntry::attach and reset by detach, so getPellan answers null outside that span.
zModule* zModule::s_pellan = nullptr;

namespace {

plat::Module native(SYSTEM_INFO_STRUCT* instance) {
    return reinterpret_cast<plat::Module>(instance);
}

// A string read comes into a buffer of this size, terminator included.
constexpr std::size_t kStringBuffer = 249;

// Tried in this order by versionValue; the first block that has the name wins.
const char* const kLanguages[] = {"040904E4", "040904B0"};

zString versionValue(plat::Module module, const char* name) {
    for (const char* language : kLanguages) {
        std::string value;
        std::string path = std::string("\\StringFileInfo\\") + language + "\\" + name;
        if (plat::versionString(module, path, value))
            return zString(value.c_str());
    }
    return zString();
}

// Each byte is widened to unsigned 32 bits before its shift; as a plain int, a high byte of 0x80
// or more shifted by 24 would not fit.
std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

zModule::zModule(SYSTEM_INFO_STRUCT* instance) : m_owns(false), m_instance(instance) {}

zModule::zModule(const zString& fileName, bool own) : m_owns(own) {
    std::string host;
    // The library names files in its own form; a name without folders is left to the
    // loader's search.
    std::string name = fileName.c_str();
    // A path that hostPath cannot convert goes to the loader unchanged.
    if (name.find_first_of("\\/") != std::string::npos && plat::hostPath(name, host))
        name = host;
    plat::Module module = plat::loadModule(name);
    // Throwing here leaves nothing to unload: the destructor does not run for an object whose
    // constructor failed.
    if (!module)
        throw zError(zString("Module Not Found"), static_cast<long>(plat::lastError()), __FILE__,
                     __LINE__);
    m_instance = reinterpret_cast<SYSTEM_INFO_STRUCT*>(module);
}

zModule::~zModule() {
    if (m_owns && m_instance)
        plat::freeModule(native(m_instance));
}

zModule& zModule::operator=(const zModule& other) {
    m_owns = other.m_owns;
    m_instance = other.m_instance;
    return *this;
}

zModule::EntryPoint zModule::getEntryPoint(const zString& name) const {
    return reinterpret_cast<EntryPoint>(plat::moduleSymbol(native(m_instance), name.c_str()));
}

zString zModule::moduleFileName() const {
    std::string host;
    if (!plat::moduleFileName(native(m_instance), host))
        throw zError(zString("GetModuleFileName failure!"), static_cast<long>(plat::lastError()),
                     __FILE__, __LINE__);
    return zString(plat::libraryPath(host).c_str());
}

zFSdir zModule::getModuleDirectory() const {
    zString path = moduleFileName();
    // Only '\' is looked for, so this relies on moduleFileName answering in the library's own path
    // form, not the host's.
    int slash = path.rfind('\\', -1);
    return zFSdir(slash < 0 ? path : path.substr(0, slash));
}

zString zModule::getModuleName(bool stripExtension) const {
    zString path = moduleFileName();
    int slash = path.rfind('\\', -1);
    zString name = slash < 0 ? path : path.substr(slash + 1, -1);
    if (stripExtension) {
        // Only the last dot counts: "a.b.so" becomes "a.b". The search runs on the name alone, so
        // a dot in a folder name cannot cut it.
        int dot = name.rfind('.', -1);
        if (dot >= 0)
            return name.substr(0, dot);
    }
    return name;
}

bool zModule::getModuleVersion(zString& product, zString& version) const {
    std::string host;
    // Asked directly rather than through moduleFileName, which would raise an error where this
    // method answers false.
    if (!plat::moduleFileName(native(m_instance), host)) {
        product = "";
        version = "";
        return false;
    }
    if (plat::versionInfoSize(native(m_instance)) == 0) {
        product = "Unknown library";
        version = "Unknown";
        return false;
    }
    product = versionValue(native(m_instance), "ProductName");
    version = versionValue(native(m_instance), "ProductVersion");
    if (version.empty())
        version = versionValue(native(m_instance), "FileVersion");
    return true;
}

void zModule::getCodeVersion(int numbers[3]) {
    numbers[0] = numbers[1] = numbers[2] = 0;
    zString product;
    zString version;
    // The answer can be ignored: a module without version strings gives "Unknown", which has no
    // digits, so the numbers stay 0.
    getModuleVersion(product, version);
    // Unsigned arithmetic: an absurdly long run of digits wraps instead of overflowing.
    unsigned current[3] = {0, 0, 0};
    int index = 0;
    // Digits build up the current number, a dot moves to the next, and other characters are
    // skipped without ending a number: "1.2b3" gives 1, 23, 0. The third dot stops the loop before
    // index could run past the array.
    for (const char* p = version.c_str(); *p; ++p) {
        if (*p == '.') {
            if (++index == 3)
                break;
        } else if (*p >= '0' && *p <= '9') {
            current[index] = current[index] * 10u + static_cast<unsigned>(*p - '0');
        }
    }
    for (int i = 0; i < 3; ++i)
        numbers[i] = static_cast<int>(current[i]);
}

const zModule* zModule::getPellan() {
    return s_pellan;
}

const void* zModule::loadResource(unsigned typeNumber, const char* typeName, long& size,
                                  unsigned short id) {
    // typeName is read only when typeNumber is 0, which is why loadBitMapResource may pass null
    // for it. size is set only when the resource is found.
    plat::ResourceBytes bytes;
    bool found = typeNumber
                     ? plat::findResource(native(m_instance),
                                          static_cast<plat::ResType>(typeNumber), id, bytes)
                     : plat::findResource(native(m_instance), std::string(typeName), id, bytes);
    if (!found)
        throw zError(zString("Resource not found"), id, __FILE__, __LINE__);
    size = static_cast<long>(bytes.size);
    return bytes.data;
}

const void* zModule::loadAnyResource(const zString& type, long& size, unsigned short id) {
    return loadResource(0, type.c_str(), size, id);
}

const void* zModule::loadBitMapResource(long& size, unsigned short id) {
    return loadResource(static_cast<unsigned>(plat::ResType::Bitmap), nullptr, size, id);
}

zString zModule::loadString(unsigned short id) {
    std::string text;
    if (!plat::loadString(native(m_instance), id, text))
        return zString();
    if (text.size() > kStringBuffer - 1)
        text.resize(kStringBuffer - 1);
    return zString(text.c_str(), static_cast<unsigned long>(text.size()));
}

// The caller owns the returned block, which comes from zApp::malloc. size changes only on success.
// With size 100 and a header saying 300 unpacked and 90 stored, the decoder gets the 82 bytes
// after the header, the last 10 bytes are ignored, and size becomes 300.
void* zModule::decodeCompressed(const void* data, long& size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Must precede the header reads, which take 8 bytes unconditionally. It also stops negative
    // sizes, which the unsigned comparison below would take for huge ones.
    if (size < 8)
        throw zError(zString("Short compression file"), 0, __FILE__, __LINE__);
    const std::uint32_t unpacked = readU32(bytes);
    const std::uint32_t stored = readU32(bytes + 4);
    // A stored size below the header's own 8 bytes cannot describe any data either.
    if (static_cast<unsigned long>(size) < stored || stored < 8 || unpacked == 0)
        throw zError(zString("Short compression file"), 0, __FILE__, __LINE__);
    // Above this limit the casts to int, and to long where that has 32 bits, would not keep the
    // value.
    if (unpacked > 0x7FFFFFFFu)
        throw zError(zString("Cannot allocate memory for decompression"),
                     static_cast<long>(unpacked), __FILE__, __LINE__);
    auto* out = static_cast<unsigned char*>(zApp::malloc(static_cast<int>(unpacked)));
    if (!out)
        throw zError(zString("Cannot allocate memory for decompression"),
                     static_cast<long>(unpacked), __FILE__, __LINE__);
    long produced = 0;
    // The decoder raises zError when an announced item is cut off. Nobody else holds the new block
    // at that point, so it is freed here before the error travels on.
    try {
        produced = zCodec::unCompress(bytes + 8, out, static_cast<long>(stored) - 8,
                                      static_cast<long>(unpacked));
    } catch (...) {
        zApp::free(out);
        throw;
    }
    // A stream that ends early leaves the rest of the block defined rather than stale heap.
    if (produced < static_cast<long>(unpacked))
        std::memset(out + produced, 0, static_cast<std::size_t>(unpacked - produced));
    size = static_cast<long>(unpacked);
    return out;
}

unsigned short zModule::leReadWord(const unsigned char* p) {
    return static_cast<unsigned short>(p[0] | p[1] << 8);
}

// Going through a 32-bit signed type makes the top bit the sign even where long has 64 bits: four
// 0xFF bytes give -1.
long zModule::leReadLong(const unsigned char* p) {
    return static_cast<std::int32_t>(readU32(p));
}
