// slot-module-art: draws the plug-in's own pictures and writes them as the resource forms the
// plug-in embeds (it cannot use slot-art, which links the plug-in):
//   icon102.dib  the window icon, 32-bit with its opacity
//   tile101.dib  the background tile, 8-bit with the game palette as colour table
// and, for looking at, icon102.png and tile101.png (the tile laid 3 x 3, so a seam would show).
//
//   slot-module-art <output folder>
#include "ModuleArt.h"
#include "Palette.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The tile as the game shows it (its palette indices, not the drawing), laid 3 x 3.
void writeTiled(const Picture& tile, const fs::path& path) {
    const int w = tile.width(), h = tile.height();
    const std::vector<std::uint8_t> indices = tile.indices8();
    const int stride = (w + 3) & ~3;
    Picture sheet(w * 3, h * 3, Picture::Key::Plain);
    cairo_surface_t* s = sheet.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int rowBytes = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h * 3; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * rowBytes);
        for (int x = 0; x < w * 3; ++x) {
            const Rgb& c = Palette::slots().colour(
                indices[static_cast<std::size_t>(h - 1 - y % h) * stride + x % w]);
            row[x] = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
                     static_cast<std::uint32_t>(c.g) << 8 | c.b;
        }
    }
    cairo_surface_mark_dirty(s);
    sheet.writePng(path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slot-module-art <output folder>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    const Picture icon = art::icon();
    const Picture tile = art::tile();
    if (!writeFile(dir / "icon102.dib", icon.bitmapResource32()) ||
        !writeFile(dir / "tile101.dib", tile.bitmapResource8())) {
        std::fprintf(stderr, "slot-module-art: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    icon.writePng((dir / "icon102.png").string());
    writeTiled(tile, dir / "tile101.png");
    cairo_debug_reset_static_data();
    return 0;
}
