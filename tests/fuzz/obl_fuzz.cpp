// Object libraries from outside: any file either is refused with a zError or gives records
// whose blocks hold the size they report, and bitmaps made from them that can be drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "TempFileInput.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zError.h"
#include "zObjFile.h"

namespace {

void visit(zObjFile& lib, int i) {
    try {
        zObjFile::zObjType type;
        int size = -1;
        auto* block = static_cast<unsigned char*>(lib.getObject(i, type, size));
        if (!block) {
            if (type != zObjFile::OBJ_NONE || size != 0)
                std::abort();
            return;
        }
        if (size < 0 || type == zObjFile::OBJ_NONE)
            std::abort();
        // Every byte of the block is there and defined.
        unsigned sum = 0;
        for (int k = 0; k < size; ++k)
            sum += block[k];
        if (sum == 0xFFFFFFFFu)
            std::abort();
        zApp::free(block);
        if (type == zObjFile::OBJ_BITMAP) {
            zBitMap* image = zBitMap::create(&lib, i);
            const zSize s = image->getSize();
            if (s.width <= 0 || s.height <= 0)
                std::abort();
            image->isSolid(zPoint(s.width / 2, s.height / 2));
            image->free();
        }
    } catch (const zError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempFileInput file(".obl");
    file.write(data, size);
    try {
        zObjFile lib(zString(file.libraryPath().c_str()));
        const int n = lib.getNumObjects();
        if (n < 1 || n > 1024)
            std::abort();
        // Out of order first, so that the walk starts from a later known offset too.
        visit(lib, n - 1);
        for (int i = 0; i < n && i < 24; ++i)
            visit(lib, i);
        visit(lib, -1);
        visit(lib, n);
    } catch (const zError&) {
    }
    return 0;
}
