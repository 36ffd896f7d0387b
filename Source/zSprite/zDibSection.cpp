/*
 * Makes a DIB section and a memory device context to draw on it, hands both to graphics and
 * answers the address of the pixels.
 */
#include "zDibSection.h"

#include "plat/error.h"
#include "plat/gdi.h"
#include "zApp.h"
#include "zError.h"
#include "zGraphics.h"

void* zDibSection::attach(zGraphics* compatible, void* info, zGraphics& graphics) {
    plat::Dc reference = compatible ? reinterpret_cast<plat::Dc>(compatible->getPeer()) : nullptr;
    const bool ownReference = !reference;
    if (ownReference)
        reference = plat::createInfoDc();
    plat::Dc memory = plat::createCompatibleDc(reference);
    void* bits = nullptr;
    plat::Gdi section =
        plat::createDibSection(reference, static_cast<const plat::BitmapInfoHeader*>(info), &bits);
    // Read at once, since releasing the reference context could replace the last error.
    const plat::Error error = plat::lastError();
    if (ownReference)
        plat::deleteDc(reference);
    if (!section || !bits) {
        if (section)
            plat::deleteObject(section);
        plat::deleteDc(memory);
        // info belongs to this call: it is released here on failure and handed to graphics on
        // success.
        zApp::free(info);
        throw zError("Failed to create DI Bitmap", static_cast<long>(error), __FILE__, __LINE__);
    }
    plat::selectObject(memory, section);
    graphics.attachImage(reinterpret_cast<SYSTEM_INFO_STRUCT*>(memory),
                         reinterpret_cast<SYSTEM_INFO_STRUCT*>(section), info, bits);
    return bits;
}
