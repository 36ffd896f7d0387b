// PNG files of surfaces, for the headless backend's dumps and the golden-image tests.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "plat/pixmap.h"

namespace plat {

// Writes the surface as 8-bit RGB without alpha, converting one row at a time.
bool writePng(const Pixmap& s, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // The buffer is made before setjmp so that a jump back skips neither its construction nor its
    // destruction.
    std::vector<png_byte> row(static_cast<std::size_t>(s.width()) * 3);
    // libpng reports an error in the calls below by jumping back here. png, info and f are not
    // changed after this point, so their values are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width()),
                 static_cast<png_uint_32>(s.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            std::uint32_t c = s.rgbAt(x, y);
            row[3 * x] = static_cast<png_byte>(c >> 16);
            row[3 * x + 1] = static_cast<png_byte>(c >> 8);
            row[3 * x + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

// The last loop clears alpha by copying each pixel onto itself: pixel() masks the top byte and
// setPixel() writes all four.
std::unique_ptr<Pixmap> readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return nullptr;
    // On a little-endian machine, bytes in the order blue, green, red, alpha read as 0xAARRGGBB,
    // which matches the 32-bit surface.
    image.format = PNG_FORMAT_BGRA;
    auto s =
        std::make_unique<Pixmap>(static_cast<int>(image.width), static_cast<int>(image.height), 32);
    if (!png_image_finish_read(&image, nullptr, s->bits(), s->stride(), nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    // Drop alpha: the surface is XRGB.
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x)
            s->setPixel(x, y, s->pixel(x, y));
    return s;
}

} // namespace plat
