// Bitmap data from outside (files, resources, object libraries): any bytes either give an
// image whose pixels every operation can reach safely, or a zError.
//
// Input: one byte of flags (bit 0: the data has a file header), then the data, copied into
// a block of its exact size so that the sanitizer sees any read past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"
#include "zApp.h"
#include "zError.h"
#include "zPalette.h"
#include "zTransform.h"

namespace {

void exercise(zBitMap* image) {
    const zSize size = image->getSize();
    if (size.width <= 0 || size.height <= 0 || size.width >= 32768 || size.height >= 32768)
        std::abort();
    // Drawing allocates the whole picture; the walks below are what is being fuzzed.
    if (static_cast<long>(size.width) * size.height > (1L << 20))
        return;
    int count = 0;
    zApp::free(image->getUsedColors(count, 1));
    const int unused = image->getUnusedIndex();
    if (unused < -1 || unused > 255)
        std::abort();
    for (const zPoint& p : {zPoint(0, 0), zPoint(size.width - 1, size.height - 1),
                            zPoint(size.width / 2, size.height / 2), zPoint(-1, 3)})
        image->isSolid(p);

    zColor colours[4] = {zColor(0, 0, 0), zColor(255, 0, 0), zColor(0, 255, 0), zColor(0, 0, 255)};
    zPalette pal(colours, 4);
    const zRect all(0, 0, size.width, size.height);
    try {
        z8Bit eight(size, &pal);
        eight.setMapping(&pal, zColor(true));
        eight.copy(image, all, zPoint(0, 0));
        eight.copy(image, zRect(-3, 1, size.width + 5, size.height), zPoint(2, -1));
        z15Bit direct(*image, &pal);
        if (image->getBitmapType() != zBitMap::BT_8BITRLE) {
            zTransform t(33, 10, 1.5f, 0.75f);
            eight.copy(image, all, all, zPoint(1, 1), zFPoint(0.5f, 0.5f), t);
            direct.copy(image, all, all, zPoint(1, 1), zFPoint(0.5f, 0.5f), t);
            image->isSolid(zPoint(1, 1), all, zFPoint(0, 0), t);
            zApp::free(image->getStdImage(all, false));
        }
    } catch (const zError&) {
    }
    // Mirroring twice gives the image back.
    const zBHeader* h = image->getHeader();
    if (image->getBitmapType() == zBitMap::BT_15BIT) {
        std::vector<unsigned char> before(image->getData(), image->getData() + h->imageSize);
        image->flip();
        image->flip();
        for (int y = 0; y < size.height; ++y)
            if (std::memcmp(before.data() + y * h->rowBytes, image->getData() + y * h->rowBytes,
                            static_cast<std::size_t>(size.width) * 2) != 0)
                std::abort();
        return;
    }
    z8Bit before(*image, nullptr);
    image->flip();
    image->flip();
    z8Bit after(*image, nullptr);
    const int stride = before.getHeader()->rowBytes;
    for (int y = 0; y < size.height; ++y)
        if (std::memcmp(before.getData() + y * stride, after.getData() + y * stride,
                        static_cast<std::size_t>(size.width)) != 0)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const bool fileHeader = data[0] & 1;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    void* exact = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!exact)
        return 0;
    if (!bytes.empty())
        std::memcpy(exact, bytes.data(), bytes.size());
    zBitMap* image = nullptr;
    try {
        image = zBitMap::create(exact, static_cast<long>(bytes.size()), fileHeader);
    } catch (const zError&) {
    }
    std::free(exact);
    if (image) {
        try {
            exercise(image);
        } catch (const zError&) {
        }
        image->free();
    }
    return 0;
}
