// .asa files from outside: any file either loads or is refused with a zError, and what was
// read is consistent: links lead to frames or nowhere, slots and items answer in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "TempFileInput.h"
#include "zAsaFile.h"
#include "zBitMap.h"
#include "zError.h"
#include "zPalette.h"

namespace {

void walk(const zAsaFile& a) {
    for (int i = 0; i < a.getFrames(); ++i) {
        const zAsaFrame* f = a.getFrame(i);
        if (!f)
            std::abort();
        a.getNextFrame(f);
        a.getPrevFrame(f);
        a.getNextSplit(f);
        a.getPrevSplit(f);
        if (f->getItemSlots() > a.getSpriteSlots())
            std::abort();
        for (int s = 0; s < f->getItemSlots(); ++s)
            if (!f->getSlot(s))
                std::abort();
        if (f->getSlot(f->getItemSlots()))
            std::abort();
        a.getImagePtr(f->getBackground());
    }
    for (int i = -1; i <= a.getItems(); ++i) {
        const bool inRange = i >= 0 && i < a.getItems();
        if (!inRange && (a.getType(i) != zObjFile::OBJ_NONE || a.getImagePtr(i)))
            std::abort();
        a.getItemName(i);
        a.isBackground(i);
        if (zBitMap* image = a.getImage(i)) {
            image->getSize();
            image->free();
        }
    }
    if (zPalette* p = a.getPalette())
        if (p->getColorCount() != 256)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempFileInput file(".asa");
    file.write(data, size);
    zAsaFile a;
    try {
        a.load(zString(file.libraryPath().c_str()));
    } catch (const zError&) {
    }
    // What was read before a failure stays usable.
    walk(a);
    return 0;
}
