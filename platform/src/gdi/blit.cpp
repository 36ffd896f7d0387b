// Blits: copying blocks of pixels between contexts, from device-independent rows, and
// drawing icons, through the destination's clip and in its colours.
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "gdi/color.h"
#include "gdi/context.h"
#include "plat/error.h"
#include "plat/module.h"

namespace plat {

namespace {

// What a blit reads: a block of rows in one of the three formats.
struct PixelSource {
    // Borrowed: the owner of the pixels must outlive the blit.
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bpp = 32;
    int stride = 0;
    // Set when the last row is stored first. row() hides this, so y counts from the top: with
    // height 10, row(0) is the tenth stored row.
    bool bottomUp = false;
    const RgbQuad* table = nullptr;
    // Entries present in table; copyPixels shows higher indices as black.
    int tableCount = 0;
    const std::uint8_t* row(int y) const {
        return bits + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * stride;
    }
};

// This is a view and not a copy, so the pixmap must stay alive while it is used.
PixelSource sourceOf(const Pixmap& s) {
    PixelSource p;
    p.bits = s.bits();
    p.width = s.width();
    p.height = s.height();
    p.bpp = s.bpp();
    p.stride = s.stride();
    p.bottomUp = s.bottomUp();
    p.table = s.bpp() == 8 ? s.colorTable().data() : nullptr;
    p.tableCount = s.bpp() == 8 ? 256 : 0;
    return p;
}

// __restrict promises that the rows don't overlap, which lets the loop be vectorised.
void widen555Row(std::uint32_t* __restrict out, const std::uint16_t* __restrict in, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = detail::rgbOf555(in[i]);
}

// Copies the source block at (sx, sy) (top-down coordinates of src) to the surface area
// dest, through the context's clip.
void copyPixels(detail::Context& c, Pixmap& d, const Rect& dest, const PixelSource& src, int sx,
                int sy) {
    // Below 24 bits of display depth, colours bound for a display-format context pass through
    // displayRgb before they are encoded.
    const bool mapDisplay = detail::isDisplayFormat(c) && detail::displayDepth() < 24;
    // Per-index colours of an 8-bit source, already in destination pixel values.
    std::array<std::uint32_t, 256> lut8{};
    if (src.bpp == 8) {
        // Converting once per index leaves a single table read per pixel. All 256 slots are
        // filled, because a pixel byte can hold an index past tableCount.
        for (int i = 0; i < 256; ++i) {
            std::uint32_t v = 0;
            if (i < src.tableCount)
                v = static_cast<std::uint32_t>(src.table[i].red) << 16 |
                    static_cast<std::uint32_t>(src.table[i].green) << 8 | src.table[i].blue;
            if (mapDisplay)
                v = detail::displayRgb(v);
            lut8[static_cast<std::size_t>(i)] = d.encode(v);
        }
    }
    // The block is copied once for its overlap with each clip rectangle. These are the only limit
    // on the destination side, so they must lie inside the surface; the source side must already
    // be cut by the caller.
    for (const Rect& clip : c.clip) {
        Rect r = dest.intersect(clip);
        if (r.empty())
            continue;
        const int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint8_t* in = src.row(sy + (y - dest.top));
            // Where the clip cuts the block, the source moves by the same amount: dest.left 20,
            // r.left 25 and sx 3 read from column 8.
            const int x0 = sx + (r.left - dest.left);
            std::uint8_t* out = d.row(y);
            if (src.bpp == 8) {
                const std::uint8_t* p = in + x0;
                if (d.bpp() == 32) {
                    auto* o = reinterpret_cast<std::uint32_t*>(out) + r.left;
                    for (int i = 0; i < w; ++i)
                        o[i] = lut8[p[i]];
                } else if (d.bpp() == 16) {
                    auto* o = reinterpret_cast<std::uint16_t*>(out) + r.left;
                    for (int i = 0; i < w; ++i)
                        o[i] = static_cast<std::uint16_t>(lut8[p[i]]);
                } else {
                    for (int i = 0; i < w; ++i)
                        out[r.left + i] = static_cast<std::uint8_t>(lut8[p[i]]);
                }
            } else if (src.bpp == 16) {
                const auto* p = reinterpret_cast<const std::uint16_t*>(in) + x0;
                // 16-bit sources hold 555 pixels. Widening is enough at display depths above 8; at
                // lower ones the colours still need displayRgb, pixel by pixel.
                if (d.bpp() == 32 && (!mapDisplay || detail::displayDepth() > 8)) {
                    widen555Row(reinterpret_cast<std::uint32_t*>(out) + r.left, p, w);
                } else if (d.bpp() == 16) {
                    // Both sides are 16-bit, so the pixels are copied as they are, without
                    // displayRgb.
                    std::memcpy(out + 2 * r.left, p, static_cast<std::size_t>(w) * 2);
                } else {
                    for (int i = 0; i < w; ++i) {
                        std::uint32_t v = detail::rgbOf555(p[i]);
                        d.setPixel(r.left + i, y, d.encode(mapDisplay ? detail::displayRgb(v) : v));
                    }
                }
            } else {
                const auto* p = reinterpret_cast<const std::uint32_t*>(in) + x0;
                if (d.bpp() == 32 && !mapDisplay) {
                    std::memcpy(out + 4 * r.left, p, static_cast<std::size_t>(w) * 4);
                } else {
                    for (int i = 0; i < w; ++i) {
                        // The top byte is not part of the colour and is cleared before encoding;
                        // the memcpy above carries it along.
                        std::uint32_t v = p[i] & 0xFFFFFF;
                        d.setPixel(r.left + i, y, d.encode(mapDisplay ? detail::displayRgb(v) : v));
                    }
                }
            }
        }
        // Reported per clip rectangle, so areas the clip left out are not included.
        detail::touched(c, r);
    }
}

} // namespace

bool bitBlt(Dc dst, int x, int y, int width, int height, Dc src, int sx, int sy,
            std::uint32_t rop) {
    detail::Context* d = detail::contextOrFail(dst);
    detail::Context* s = detail::contextOrFail(src);
    if (!d || !s)
        return false;
    if (rop != SrcCopy) {
        setLastError(Error::InvalidParameter);
        return false;
    }
    Pixmap* ds = detail::target(*d);
    Pixmap* ss = detail::target(*s);
    // An empty block succeeds, having nothing to copy; a missing surface fails.
    if (!ds || !ss || width <= 0 || height <= 0)
        return ds && ss;
    // Source area in its surface, cut to the surface; the target moves with the cut.
    int srcX = sx + s->origin.x;
    int srcY = sy + s->origin.y;
    int dstX = x + d->origin.x;
    int dstY = y + d->origin.y;
    // With origins at zero, sx -3, x 20 and width 10, three columns have no source: the target
    // starts at 23 and 7 columns remain.
    if (srcX < 0) {
        dstX -= srcX;
        width += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        dstY -= srcY;
        height += srcY;
        srcY = 0;
    }
    // A start beyond the right or bottom edge makes these zero or negative, which ends as success
    // below.
    width = std::min(width, ss->width() - srcX);
    height = std::min(height, ss->height() - srcY);
    if (width <= 0 || height <= 0)
        return true;
    if (ss == ds) {
        // Overlapping copies within one surface go through a copy of the source block.
        Pixmap tmp(width, height, ss->bpp());
        // 8-bit pixels are indices, so the copy needs the same table to keep their colours.
        if (ss->bpp() == 8)
            tmp.colorTable() = ss->colorTable();
        for (int row = 0; row < height; ++row)
            std::memcpy(tmp.row(row), ss->row(srcY + row) + srcX * ss->bpp() / 8,
                        static_cast<std::size_t>(width) * static_cast<std::size_t>(ss->bpp() / 8));
        copyPixels(*d, *ds, Rect{dstX, dstY, dstX + width, dstY + height}, sourceOf(tmp), 0, 0);
        return true;
    }
    copyPixels(*d, *ds, Rect{dstX, dstY, dstX + width, dstY + height}, sourceOf(*ss), srcX, srcY);
    return true;
}

// bits holds only lines rows of the picture, beginning at its row startScan. The result is the
// number of rows left after cutting to them, or 0 on failure or when none are left; the
// destination's clip does not lower it.
int setDibitsToDevice(Dc dc, int x, int y, int width, int height, int sx, int sy, int startScan,
                      int lines, const void* bits, const BitmapInfoHeader* info, unsigned usage) {
    detail::Context* c = detail::contextOrFail(dc);
    if (!c || !bits || !info || usage != DibRgbColors || info->width <= 0 || info->height == 0 ||
        info->compression != BitmapRgb ||
        (info->bitCount != 8 && info->bitCount != 16 && info->bitCount != 32) || lines <= 0) {
        setLastError(Error::InvalidParameter);
        return 0;
    }
    Pixmap* d = detail::target(*c);
    if (!d)
        return 0;
    // The sign of the height gives the row order: positive means the bottom row is stored first.
    const bool bottomUp = info->height > 0;
    PixelSource src;
    src.bits = static_cast<const std::uint8_t*>(bits);
    src.width = info->width;
    // The rows handed over, not the picture's height, since row() flips within this count.
    src.height = lines;
    src.bpp = info->bitCount;
    // Rows are padded to 4 bytes: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 is 2 words, so 8
    // bytes.
    src.stride = ((info->width * info->bitCount + 31) / 32) * 4;
    src.bottomUp = bottomUp;
    if (info->bitCount == 8) {
        // The colour table follows the header, whose size field tells where it begins.
        src.table = reinterpret_cast<const RgbQuad*>(reinterpret_cast<const std::uint8_t*>(info) +
                                                     info->size);
        // Zero means a full table; larger counts are capped at what a byte can index.
        src.tableCount = info->clrUsed == 0
                             ? 256
                             : static_cast<int>(std::min<std::uint32_t>(info->clrUsed, 256));
    }
    // Top row of the source block within the rows handed over, counted from the top.
    int top = bottomUp ? lines + startScan - sy - height : sy - startScan;
    // In bottom-up rows sy counts from the bottom, hence the flip in top: 10 lines from scan 0
    // with sy 2 and height 5 give top 3, so rows 3 to 7.
    int left = sx;
    int dstX = x + c->origin.x;
    int dstY = y + c->origin.y;
    int w = width;
    int h = height;
    if (left < 0) {
        dstX -= left;
        w += left;
        left = 0;
    }
    // Asking for 12 of 10 bottom-up rows from sy 0 gives top -2: the target moves down by 2 and 10
    // rows remain.
    if (top < 0) {
        dstY -= top;
        h += top;
        top = 0;
    }
    w = std::min(w, src.width - left);
    h = std::min(h, src.height - top);
    if (w <= 0 || h <= 0)
        return 0;
    copyPixels(*c, *d, Rect{dstX, dstY, dstX + w, dstY + h}, src, left, top);
    return h;
}

bool drawIcon(Dc dc, int x, int y, Icon icon) {
    detail::Context* c = detail::contextOrFail(dc);
    const ImageResource* image = icon ? iconImage(icon) : nullptr;
    if (!c || !image)
        return false;
    // Icons are shared and never destroyed, so their decoded pixels are kept for reuse.
    static std::vector<std::pair<Icon, std::unique_ptr<Pixmap>>> decoded;
    // The pixmaps sit behind unique_ptr, so this pointer stays valid when the vector grows.
    Pixmap* pixels = nullptr;
    for (auto& [key, value] : decoded)
        if (key == icon)
            pixels = value.get();
    if (!pixels) {
        // A failed decode is not remembered; the next call tries again.
        auto d = decodeDib(image->bytes.data, image->bytes.size, true);
        if (!d)
            return false;
        pixels = d.get();
        decoded.emplace_back(icon, std::move(d));
    }
    Pixmap* target = detail::target(*c);
    if (!target)
        return true;
    for (int row = 0; row < pixels->height(); ++row) {
        // The pixels are read as 32-bit values, so decodeDib has to deliver that format here.
        const auto* in = reinterpret_cast<const std::uint32_t*>(pixels->row(row));
        for (int col = 0; col < pixels->width(); ++col) {
            const std::uint32_t v = in[col];
            // The low 24 bits are the colour and the top byte is the opacity given to blendPixel,
            // so displayRgb gets the colour alone.
            const std::uint32_t shown =
                detail::isDisplayFormat(*c) ? detail::displayRgb(v & 0xFFFFFF) : v & 0xFFFFFF;
            detail::blendPixel(*c, *target, x + col + c->origin.x, y + row + c->origin.y, shown,
                               v >> 24);
        }
    }
    return true;
}

} // namespace plat
