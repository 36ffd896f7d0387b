#pragma once
// A picture drawn with Cairo and its two stored forms: 8-bit palette indices and 16-bit RGB555,
// both bottom-up as bitmap files keep them.
//
// The bottom-left pixel of every stored picture is its transparency key. What that key is
// depends on the picture:
//   Sprite  - undrawn pixels become the sprite key colour (255, 30, 255);
//   Opaque  - only the bottom-left pixel is set to the marker colour, used nowhere else;
//   OnWhite - reel symbols: drawn over white, and white shows the reel's own white fill;
//   OnBlack - meter glyphs: drawn over black, the glyph sprite's transparent colour; drawn
//             pixels are never black.
//   Plain   - nothing keyed: a picture repeated edge to edge (the window's background tile),
//             where a marker pixel would show once per copy.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

class Picture {
public:
    enum class Key { Sprite, Opaque, OnWhite, OnBlack, Plain };

    Picture(int width, int height, Key key);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture(Picture&& other) noexcept;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Key key() const { return key_; }

    // Rows bottom-up, each padded to a multiple of 4 bytes.
    std::vector<std::uint8_t> indices8() const;
    std::vector<std::uint8_t> pixels16() const;
    // A complete 8-bit bitmap file whose colour table is the palette.
    std::vector<std::uint8_t> bitmapFile8() const;
    // The same without its 14-byte file header, as a module's bitmap resource holds it.
    std::vector<std::uint8_t> bitmapResource8() const;
    // A 32-bit resource picture (an icon): information header, then rows bottom-up of blue,
    // green, red and the opacity (not premultiplied).
    std::vector<std::uint8_t> bitmapResource32() const;
    void writePng(const std::string& path) const;
    cairo_surface_t* surface() const { return surface_; }

private:
    struct Pixel {
        int r, g, b;
        bool shown;
    };
    Pixel pixel(int x, int y) const;

    int width_, height_;
    Key key_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
