#pragma once
// A loaded module (the library itself, the game plug-in, or a library loaded by name): its
// handle, its file name and directory, its version strings and its resources.
#include "zAlloc.h"
#include "zFSdir.h"
#include "zString.h"

struct SYSTEM_INFO_STRUCT;

class zModule {
public:
    Z_ALLOCATOR

    using EntryPoint = void (*)();

    // Wraps a module that is already loaded; not owned. Null stands for the program itself.
    explicit zModule(SYSTEM_INFO_STRUCT* instance);
    // Loads the module; raises zError "Module Not Found" (value: the platform's error code)
    // when it cannot be loaded. With own set, the destructor unloads it.
    zModule(const zString& fileName, bool own);
    zModule(const zModule&) = default;
    ~zModule();
    // Copies the handle and the owns flag.
    zModule& operator=(const zModule& other);

    SYSTEM_INFO_STRUCT* getInstance() const { return m_instance; }

    // An entry point the module defines; null when absent.
    EntryPoint getEntryPoint(const zString& name) const;

    // The folder that holds the module's file. Raises zError "GetModuleFileName failure!" when
    // the module's file cannot be named.
    zFSdir getModuleDirectory() const;
    // The module's file name ("Slot.so"), with stripExtension without its last extension.
    zString getModuleName(bool stripExtension) const;

    // The module's product name and version ("ProductVersion", or "FileVersion" when that is
    // empty). False when the module has no version strings ("Unknown library", "Unknown") or
    // its file cannot be named (both empty).
    bool getModuleVersion(zString& product, zString& version) const;
    // The version string's first three numbers; 0 for those it lacks.
    void getCodeVersion(int numbers[3]);

    // The library's own module.
    static const zModule* getPellan();

    // The bytes of resource id of the type named by text ("IMPAKBMP"), with their size.
    // Raises zError "Resource not found" (value: the id) when missing. The bytes belong to the
    // module.
    const void* loadAnyResource(const zString& type, long& size, unsigned short id);
    // The same for a bitmap resource.
    const void* loadBitMapResource(long& size, unsigned short id);
    // Resource bytes belong to the module: nothing to release.
    void freeResource(const void*) {}
    // A string of the module's string table, at most 248 characters; empty when missing.
    zString loadString(unsigned short id);

    // Unpacks a compressed block of size bytes (unpacked size, stored size including the
    // 8-byte header, LZSS data) into a new block from zApp::malloc, and sets size to the
    // unpacked size. Raises zError "Short compression file" for a block shorter than its
    // header or its stored size, or an unpacked size of 0; the decoder's failures pass through.
    static void* decodeCompressed(const void* data, long& size);

    // Little-endian 16- and 32-bit values at any alignment; the 32-bit value is signed.
    static unsigned short leReadWord(const unsigned char* p);
    static long leReadLong(const unsigned char* p);

private:
    friend class zLibraryEntry;

    // typeNumber names a predefined type; 0 means the type named by typeName.
    const void* loadResource(unsigned typeNumber, const char* typeName, long& size,
                             unsigned short id);
    zString moduleFileName() const;

    static zModule* s_pellan;

    bool m_owns = false;
    SYSTEM_INFO_STRUCT* m_instance = nullptr;
};
