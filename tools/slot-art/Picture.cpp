/*
 * Owns a Cairo surface with its drawing context and turns the finished drawing into stored bytes.
 * indices8 and pixels16 flush the surface, read it through pixel(), map each colour, and then
 * force the bottom-left pixel to the value the key calls for. bitmapFile8 wraps the 8-bit rows in
 * headers and a colour table, and bitmapResource8 is that result with the front cut off.
 * bitmapResource32 reads the surface directly instead, because it keeps partial opacity, which
 * pixel() reduces to shown or not shown.
 */
#include "Picture.h"

#include "Palette.h"

#include <algorithm>
#include <utility>

namespace {

// 4x4 ordered dither: spreads gradients over neighbouring palette entries instead of banding.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
// Width of the dither in colour steps. Matrix values 0..15 become offsets from (0 - 8) * 34 / 16 =
// -17 to (15 - 8) * 34 / 16 = 14.
constexpr int kDitherSpread = 34;

} // namespace

// A new ARGB32 surface starts fully transparent, and a Sprite stays that way so that undrawn
// pixels can be told apart. The other keys get a solid white or black ground. The context is made
// from the surface, so surface_ has to stay declared before cr_ in the class.
Picture::Picture(int width, int height, Key key)
    : width_(width), height_(height), key_(key),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    if (key == Key::OnWhite || key == Key::OnBlack || key == Key::Opaque || key == Key::Plain) {
        double v = key == Key::OnWhite ? 1.0 : 0.0;
        cairo_set_source_rgb(cr_, v, v, v);
        cairo_paint(cr_);
    }
}

Picture::~Picture() {
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

// Leaves null pointers behind, which the destructor tests for, so the surface and context are
// released once. The moved-from picture can no longer be drawn on or read.
Picture::Picture(Picture&& other) noexcept
    : width_(other.width_), height_(other.height_), key_(other.key_),
      surface_(std::exchange(other.surface_, nullptr)), cr_(std::exchange(other.cr_, nullptr)) {}

// Reads one pixel as plain colour, y counted from the top. It does not flush, so callers must do
// that once before their loop or they may read stale memory. Opacity below 128 counts as undrawn,
// which also keeps the division below away from zero.
Picture::Pixel Picture::pixel(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    int a = p >> 24;
    if (a < 128)
        return {0, 0, 0, false};
    // Cairo keeps colours premultiplied by their opacity.
    auto un = [a](int c) { return c * 255 / a; };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), true};
}

std::vector<std::uint8_t> Picture::indices8() const {
    cairo_surface_flush(surface_);
    const Palette& pal = Palette::slots();
    // Rounds up to a multiple of 4: a width of 5 gives rows of 8 bytes, the last 3 left at zero.
    int stride = (width_ + 3) & ~3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        // Cairo's top row goes to the end of the buffer, so out[0] is the bottom-left pixel.
        std::uint8_t* row = &out[static_cast<std::size_t>(height_ - 1 - y) * stride];
        for (int x = 0; x < width_; ++x) {
            Pixel p = pixel(x, y);
            if (!p.shown) {
                row[x] = key_ == Key::OnBlack ? Palette::kBlack : Palette::kKey;
                continue;
            }
            int d = (kBayer[y & 3][x & 3] - 8) * kDitherSpread / 16;
            // With an offset of -17, white would be looked up as 238 and come out as grey 239
            // instead of 215.
            if (key_ == Key::OnWhite && p.r > 235 && p.g > 235 && p.b > 235)
                d = 0; // keeps the paper white clean, so it stays see-through
            int i = pal.nearest(p.r + d, p.g + d, p.b + d);
            // Dark drawn pixels would vanish into the transparent black. Adding 40 is enough even
            // for pure black, which then lands on the grey 38 at index 219.
            if (key_ == Key::OnBlack && i == Palette::kBlack)
                i = pal.nearest(p.r + 40, p.g + 40, p.b + 40);
            row[x] = static_cast<std::uint8_t>(i);
        }
    }
    // Done after the loop, so whatever was drawn in this corner is given up for the key. The
    // picture needs at least one pixel.
    std::uint8_t& bottomLeft = out[0];
    switch (key_) {
    case Key::Sprite:
        bottomLeft = Palette::kKey;
        break;
    case Key::Opaque:
        bottomLeft = Palette::kMarker;
        break;
    case Key::OnWhite:
        bottomLeft = Palette::kWhite;
        break;
    case Key::OnBlack:
        bottomLeft = Palette::kBlack;
        break;
    case Key::Plain:
        break;
    }
    return out;
}

// Same walk as indices8 but without dithering, two bytes per pixel with the low byte first. Here
// the key and marker are ordinary colour values that a drawing can hit, so they have to be dodged
// pixel by pixel.
std::vector<std::uint8_t> Picture::pixels16() const {
    cairo_surface_flush(surface_);
    const std::uint16_t key = Palette::rgb555(Palette::kKeyColour);
    const std::uint16_t marker = Palette::rgb555(Palette::kMarkerColour);
    // A width of 5 takes 10 bytes of pixels and is padded to 12.
    int stride = (width_ * 2 + 3) & ~3;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = &out[static_cast<std::size_t>(height_ - 1 - y) * stride];
        for (int x = 0; x < width_; ++x) {
            Pixel p = pixel(x, y);
            std::uint16_t v;
            if (!p.shown) {
                v = key_ == Key::OnBlack ? 0 : key;
            } else {
                v = Palette::rgb555({static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.g),
                                     static_cast<std::uint8_t>(p.b)});
                // A drawn pixel that happened to hit a key value would vanish: move it one step.
                if (v == key || v == marker || (key_ == Key::OnBlack && v == 0))
                    v ^= 1;
                if (key_ == Key::OnWhite && v != 0x7FFF && p.r > 247 && p.g > 247 && p.b > 247)
                    v = 0x7FFF;
            }
            row[2 * x] = static_cast<std::uint8_t>(v & 255);
            row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
    }
    // Plain leaves before the corner is written, so its bottom-left pixel keeps the drawn colour.
    if (key_ == Key::Plain)
        return out;
    std::uint16_t bl = 0;
    switch (key_) {
    case Key::Sprite:
        bl = key;
        break;
    case Key::Opaque:
        bl = marker;
        break;
    case Key::OnWhite:
        bl = 0x7FFF;
        break;
    case Key::OnBlack:
    case Key::Plain:
        bl = 0;
        break;
    }
    out[0] = static_cast<std::uint8_t>(bl & 255);
    out[1] = static_cast<std::uint8_t>(bl >> 8);
    return out;
}

std::vector<std::uint8_t> Picture::bitmapFile8() const {
    std::vector<std::uint8_t> pixels = indices8();
    // File header, information header and colour table: the pixels start at byte 1078.
    const std::uint32_t offBits = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> file(offBits + pixels.size(), 0);
    // Stores the lowest byte first whatever the host's byte order, as bitmap headers require.
    auto put = [&file](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, offBits, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width_), 4);
    // A positive height tells readers that the rows run bottom-up, matching indices8.
    put(22, static_cast<std::uint32_t>(height_), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(34, static_cast<std::uint32_t>(pixels.size()), 4);
    put(46, 256, 4);
    const Palette& pal = Palette::slots();
    // Bitmap colour tables run blue, green, red; the fourth byte stays zero.
    for (int k = 0; k < 256; ++k) {
        file[54 + 4 * k] = pal.colour(k).b;
        file[55 + 4 * k] = pal.colour(k).g;
        file[56 + 4 * k] = pal.colour(k).r;
    }
    std::copy(pixels.begin(), pixels.end(), file.begin() + offBits);
    return file;
}

std::vector<std::uint8_t> Picture::bitmapResource8() const {
    std::vector<std::uint8_t> file = bitmapFile8();
    file.erase(file.begin(), file.begin() + 14);
    return file;
}

std::vector<std::uint8_t> Picture::bitmapResource32() const {
    cairo_surface_flush(surface_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> out(40 + rowBytes * static_cast<std::size_t>(height_), 0);
    auto put = [&out](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 40, 4);
    put(4, static_cast<std::uint32_t>(width_), 4);
    put(8, static_cast<std::uint32_t>(height_), 4);
    put(12, 1, 2);
    put(14, 32, 2);
    // Counts the pixel bytes alone, without the 40-byte header. Rows of 4-byte pixels need no
    // padding.
    put(20, static_cast<std::uint32_t>(out.size() - 40), 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        std::uint8_t* row = &out[40 + static_cast<std::size_t>(height_ - 1 - y) * rowBytes];
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = in[x];
            const unsigned a = p >> 24;
            // Cairo keeps colours premultiplied by their opacity; the resource does not.
            auto un = [a](unsigned c) { return static_cast<std::uint8_t>(a ? c * 255 / a : 0); };
            row[4 * x] = un(p & 255);
            row[4 * x + 1] = un((p >> 8) & 255);
            row[4 * x + 2] = un((p >> 16) & 255);
            row[4 * x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

void Picture::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_surface_write_to_png(surface_, path.c_str());
}
