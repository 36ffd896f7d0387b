// Device-independent bitmaps: sections drawn on in their own format, and the stored
// bitmap format decoded (bitmap and icon resources).
#include <cstring>

#include "gdi/color.h"
#include "gdi/objects.h"
#include "plat/error.h"
#include "plat/module.h"

namespace plat {

namespace {

// Puts the value together byte by byte, so the data needs no alignment and the host's byte order
// does not matter.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// The context is ignored. A positive height means the rows are stored bottom-up, a negative one
// top-down. The pointer given through bits leads into the bitmap's own pixels and lasts only as
// long as the bitmap.
Gdi createDibSection(Dc, const BitmapInfoHeader* info, void** bits) {
    // Cleared before the checks, so a failed call leaves the caller with null.
    if (bits)
        *bits = nullptr;
    if (!info || info->size < sizeof(BitmapInfoHeader) || info->width <= 0 || info->height == 0 ||
        info->width > 32767 || info->height > 32767 || info->height < -32767 || info->planes != 1 ||
        info->compression != BitmapRgb ||
        (info->bitCount != 8 && info->bitCount != 16 && info->bitCount != 32)) {
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    auto o = std::make_unique<detail::BitmapObject>();
    o->dib = true;
    const bool bottomUp = info->height > 0;
    o->surface = std::make_unique<Pixmap>(info->width, bottomUp ? info->height : -info->height,
                                          info->bitCount, bottomUp);
    if (info->bitCount == 8) {
        const std::uint32_t used =
            info->clrUsed == 0 ? 256 : std::min<std::uint32_t>(info->clrUsed, 256);
        // The colour table follows the header, whose length is its own size field. The caller's
        // block must hold the number of entries clrUsed gives, or 256 when it is 0.
        const auto* table = reinterpret_cast<const RgbQuad*>(
            reinterpret_cast<const std::uint8_t*>(info) + info->size);
        std::memcpy(o->surface->colorTable().data(), table, used * sizeof(RgbQuad));
    }
    if (bits)
        *bits = o->surface->bits();
    return detail::addObject(std::move(o));
}

// Decodes into a new top-down 32-bit surface, or gives null for anything malformed or unsupported.
// With alpha set, the top byte carries opacity.
std::unique_ptr<Pixmap> decodeDib(const std::uint8_t* data, std::size_t size, bool alpha) {
    if (!data || size < 40)
        return nullptr;
    const std::uint32_t headerSize = le32(data);
    const auto width = static_cast<std::int32_t>(le32(data + 4));
    const auto height = static_cast<std::int32_t>(le32(data + 8));
    const std::uint16_t bits = le16(data + 14);
    const std::uint32_t compression = le32(data + 16);
    std::uint32_t used = le32(data + 32);
    // These limits also keep the later sums small: rows can be negated without overflow, and width
    // times bits stays within range.
    if (headerSize < 40 || headerSize > size || width <= 0 || width > 32767 || height == 0 ||
        height > 32767 || height < -32767 || compression != BitmapRgb ||
        (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return nullptr;
    const bool bottomUp = height > 0;
    const int rows = bottomUp ? height : -height;
    std::size_t colours = 0;
    // A count of 0, or one larger than the depth allows, means a full table: 16 entries at 4 bits,
    // 256 at 8.
    if (bits <= 8)
        colours = used == 0 || used > (1u << bits) ? (1u << bits) : used;
    const std::size_t tableEnd = headerSize + colours * 4;
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 16
    // bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The first test keeps the subtraction from wrapping, and dividing by the stride avoids a
    // product that could overflow.
    if (tableEnd > size || (size - tableEnd) / stride < static_cast<std::size_t>(rows))
        return nullptr;
    const std::uint8_t* table = data + headerSize;
    const std::uint8_t* pixels = data + tableEnd;
    auto out = std::make_unique<Pixmap>(width, rows, 32);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* in =
            pixels + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        auto* o = reinterpret_cast<std::uint32_t*>(out->row(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            switch (bits) {
            case 4:
            case 8: {
                // At 4 bits the high half of a byte is the left pixel: 0xA3 gives index 10, then
                // 3.
                const unsigned i = bits == 8 ? in[x] : (x % 2 ? in[x / 2] & 0xF : in[x / 2] >> 4);
                // An index beyond the table leaves the pixel black instead of reading past the
                // entries.
                if (i < colours)
                    v = static_cast<std::uint32_t>(table[4 * i + 2]) << 16 |
                        static_cast<std::uint32_t>(table[4 * i + 1]) << 8 | table[4 * i];
                break;
            }
            case 16:
                v = detail::rgbOf555(le16(in + 2 * x));
                break;
            case 24:
                v = static_cast<std::uint32_t>(in[3 * x + 2]) << 16 |
                    static_cast<std::uint32_t>(in[3 * x + 1]) << 8 | in[3 * x];
                break;
            default:
                v = le32(in + 4 * x);
                if (!alpha)
                    v &= 0xFFFFFF;
                break;
            }
            // Formats without stored opacity are made fully opaque; a 32-bit image keeps its own
            // top byte.
            if (alpha && bits != 32)
                v |= 0xFF000000u;
            o[x] = v;
        }
    }
    return out;
}

// Resource bytes that cannot be decoded are reported as an invalid parameter.
Gdi loadBitmap(Module module, std::uint16_t id) {
    ResourceBytes bytes;
    if (!findResource(module, ResType::Bitmap, id, bytes))
        return nullptr;
    std::unique_ptr<Pixmap> pixels = decodeDib(bytes.data, bytes.size);
    if (!pixels) {
        setLastError(Error::InvalidParameter);
        return nullptr;
    }
    return createBitmap(std::move(pixels));
}

} // namespace plat
