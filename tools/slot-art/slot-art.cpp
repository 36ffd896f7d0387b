// slot-art: draws the game's pictures and writes one part of its data tree, so the build can
// make the parts side by side and remake only those whose sources changed:
//   common    the palette and common.obl (with the sounds slot-sounds made in <source>)
//   lever     lever.obl
//   leftrite  leftrite.obl
//   machine-N the library of machine N (1..50), under the name the catalogue gives it
//   splash    slots/splash.bmp
//   sheets    contact sheets (PNG) of every picture, into <source>, for looking at
// Libraries are written to both trees, as 8-bit and as 16-bit pictures.
//
//   slot-art <output folder> <part> [<source>]
#include "Art.h"
#include "MachineCatalogue.h"
#include "ObjLibraryWriter.h"
#include "Palette.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both ends are included. The numbers name the .wav files to read and the entries they become.
constexpr int kFirstSound = 102, kLastSound = 114;

// Does not create folders; the target's folder must exist. A failed open leaves the stream in a
// failed state, write then does nothing, and the final test returns false.
bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// False means the file could not be opened. An empty file counts as read and gives no bytes.
bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// One library, written to both trees.
struct Library {
    // The two writers get the same entries in the same order, so both trees hold matching
    // libraries. Anything added to one directly, as the sounds are, must be added to the other
    // too.
    ObjLibraryWriter eight{ObjLibraryWriter::Depth::Eight};
    ObjLibraryWriter sixteen{ObjLibraryWriter::Depth::Sixteen};

    void add(const Picture& p, const std::string& name) {
        eight.addPicture(p, name);
        sixteen.addPicture(p, name);
    }
    bool write(const fs::path& slots, const std::string& file) {
        // The 16-bit file is not attempted once the 8-bit one has failed.
        bool ok = eight.write((slots / "8bit" / file).string()) &&
                  sixteen.write((slots / "16bit" / file).string());
        if (!ok)
            std::fprintf(stderr, "slot-art: cannot write %s\n", file.c_str());
        return ok;
    }
};

// Lays pictures out left to right in rows on one sheet.
class Sheet {
public:
    Sheet(int width, int height) : pic_(width, height, Picture::Key::Opaque) {
        cairo_set_source_rgb(pic_.cr(), 0.35, 0.35, 0.38);
        cairo_paint(pic_.cr());
    }
    // Puts the picture at the cursor, or at the start of a new row if it would cross the right
    // edge. rowH_ remembers the tallest picture of the current row, so the next row starts 4
    // pixels below that one.
    void place(const Picture& p, double scale = 1.0) {
        double w = p.width() * scale, h = p.height() * scale;
        if (x_ + w > pic_.width()) {
            x_ = 4;
            y_ += rowH_ + 4;
            rowH_ = 0;
        }
        placeAt(p, x_, y_, scale);
        x_ += w + 4;
        rowH_ = std::max(rowH_, h);
    }
    // Draws at a fixed position without touching the cursor that place() uses. The source picture
    // is flushed first, and its origin is set after the scaling so that it follows the scaled
    // axes.
    void placeAt(const Picture& p, double x, double y, double scale = 1.0) {
        cairo_surface_flush(p.surface());
        cairo_t* cr = pic_.cr();
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Pushes the cursor to the right edge, so the next place() wraps by its ordinary test. Calling
    // it twice running still breaks only once.
    void newRow() { x_ = pic_.width(); }
    void write(const fs::path& path) const { pic_.writePng(path.string()); }

private:
    Picture pic_;
    double x_ = 4, y_ = 4, rowH_ = 0;
};

// The cabinet as the game assembles it for one machine, for looking at.
void cabinetView(const MachineRow& row, const std::vector<Picture>& common,
                 const std::vector<Picture>& lever, const fs::path& path) {
    // Pieces are pasted in order, later ones over earlier ones, so the backdrop has to come first.
    // The fixed indices below need common to hold at least 69 pictures, and lever at least one.
    Sheet s(1024, 690);
    s.placeAt(common[0], 0, 0);
    // The left side takes one of pictures 0 to 49 and the right one of 50 to 99: machine 47 gets
    // 47 and 50 + 54 % 50 = 54.
    s.placeAt(art::sideArt(row.id % 50), 0, 75);
    s.placeAt(art::sideArt(50 + (row.id + 7) % 50), 806, 75);
    // Starts left of the sheet, so Cairo clips away the first 121 pixels.
    s.placeAt(common[static_cast<std::size_t>(row.logo)], -121, 497);
    s.placeAt(common[static_cast<std::size_t>(row.logo)], 815, 497);
    s.placeAt(art::face(row), 354, 75);
    s.placeAt(common[static_cast<std::size_t>(row.logo)], 347, 497);
    s.placeAt(common[46], 426, 624);
    s.placeAt(common[47], 339, 661);
    const int windows[3] = {407, 483, 559};
    for (int r = 0; r < 3; ++r)
        for (int k = -1; k <= 1; k += 2) {
            // Over the three reels the sum before the remainder runs 3, 5, 6, 8, 9, 11. With 10
            // images that shows symbols 4, 6, 7, 9, 10 and 2; fewer images wrap sooner, and there
            // must be at least one.
            int image = 1 + (r * 3 + k + 4) % art::lastImage(row);
            Picture sym = art::symbol(row, image);
            // Centres the symbol 21 pixels above or below the line at y 384.
            s.placeAt(sym, windows[r] + 1, 384 + k * 21 - sym.height() / 2);
        }
    // Lines of 1, 3, 5 and 9 choose pictures 1, 2, 3 and 4.
    s.placeAt(common[1 + (row.lines >= 9 ? 3 : row.lines / 2)], 356, 330);
    s.placeAt(common[5], 356, 375);
    const int buttonX[] = {357, 400, 443, 495, 605};
    // One to four coins give 23 to 26, five to eight stay at 26, and nine or more give 27.
    const int maxIndex = row.coins >= 9 ? 27 : row.coins >= 5 ? 26 : 22 + row.coins;
    for (int b = 0; b < 4; ++b)
        s.placeAt(common[static_cast<std::size_t>(19 + b)], buttonX[b], 451);
    s.placeAt(common[static_cast<std::size_t>(maxIndex)], 605, 451);
    const std::string credit = "$1,234,567.89";
    double x = 400;
    for (char c : credit) {
        std::string glyphs = "0123456789$-,.";
        // The glyph pictures follow the order of this string from 48 on, so '$' is 58 and ',' is
        // 60. A character absent from it would give an index far outside the list.
        const Picture& g = common[48 + glyphs.find(c)];
        s.placeAt(g, x, 437);
        x += g.width() + 1;
    }
    s.placeAt(common[66], 621, 369);
    s.placeAt(common[68], 495, 35);
    s.placeAt(lever[0], 673, 329);
    s.write(path);
}

// Makes the folder if needed and writes all contact sheets there. The common list must hold at
// least 70 pictures, because the first loop counts to a fixed end.
void sheets(const fs::path& dir, const std::vector<Picture>& common,
            const std::vector<Picture>& lever) {
    fs::create_directories(dir);
    Sheet c(1400, 1400);
    // Picture 0 is left out here and appears as the backdrop of the cabinet views instead.
    for (std::size_t i = 1; i < 70; ++i)
        c.place(common[i]);
    c.newRow();
    for (std::size_t i = 70; i < common.size(); ++i)
        c.place(common[i], 0.5);
    c.newRow();
    for (const Picture& p : lever)
        c.place(p);
    c.write(dir / "common.png");
    for (int first = 1; first <= kMachineCount; first += 10) {
        Sheet m(1690, 1150);
        for (int id = first; id < first + 10; ++id) {
            // The row is used without a test, so the catalogue has to fill every group of ten.
            const MachineRow& row = *machineRow(id);
            // Five machines across and two down: on the sheet starting at 11, machine 17 is sixth
            // after the first and lands at x 340, y 576.
            double x = 4 + ((id - first) % 5) * 336, y = 4 + ((id - first) / 5) * 572;
            m.placeAt(art::face(row), x, y);
            // Symbols go under the face, five to a row: number 7 sits 64 right and 474 down from
            // the machine's corner.
            for (int i = 1; i <= art::lastImage(row); ++i)
                m.placeAt(art::symbol(row, i), x + ((i - 1) % 5) * 64,
                          y + 428 + ((i - 1) / 5) * 46);
        }
        m.write(dir / ("machines-" + std::to_string(first) + ".png"));
    }
    Sheet side(2300, 1000);
    for (int k = 0; k < 100; ++k)
        side.place(art::sideArt(k), 0.5);
    side.write(dir / "leftrite.png");
    cabinetView(*machineRow(1), common, lever, dir / "cabinet-1.png");
    cabinetView(*machineRow(19), common, lever, dir / "cabinet-19.png");
    cabinetView(*machineRow(47), common, lever, dir / "cabinet-47.png");
}

} // namespace

// Builds the one part asked for and returns the exit code: 0 when done, 1 when a file could not be
// written or a sound is missing, 2 for wrong arguments, an unknown part or an unknown machine.
int run(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: slot-art <output folder> <part> [<source>]\n");
        return 2;
    }
    const fs::path slots = fs::path(argv[1]) / "slots";
    const std::string part = argv[2];
    const fs::path source = argc == 4 ? argv[3] : "";
    // Both trees are made before the part is looked at, because the writers below expect the
    // folders to exist.
    fs::create_directories(slots / "8bit");
    fs::create_directories(slots / "16bit");

    if (part == "common") {
        const std::vector<std::uint8_t> pal = Palette::slots().fileBytes();
        if (!writeFile(slots / "8bit" / "slots.pal", pal) ||
            !writeFile(slots / "16bit" / "slots.pal", pal)) {
            std::fprintf(stderr, "slot-art: cannot write the palette\n");
            return 1;
        }
        std::vector<Picture> common = art::commonPictures();
        Library lib;
        for (std::size_t i = 0; i < common.size(); ++i)
            lib.add(common[i], "common" + std::to_string(i));
        // Sounds follow the pictures in each library. A missing one ends the run before common.obl
        // is written, though the palettes are already in place by then. Without a source argument
        // the files are looked for in the current folder.
        for (int n = kFirstSound; n <= kLastSound; ++n) {
            std::vector<std::uint8_t> wave;
            if (!readFile(source / (std::to_string(n) + ".wav"), wave)) {
                std::fprintf(stderr, "slot-art: sound %d is missing from %s\n", n,
                             source.string().c_str());
                return 1;
            }
            lib.eight.addSound(wave, "sound" + std::to_string(n));
            lib.sixteen.addSound(wave, "sound" + std::to_string(n));
        }
        return lib.write(slots, "common.obl") ? 0 : 1;
    }
    if (part == "lever") {
        Library lib;
        std::vector<Picture> lever = art::leverFrames();
        for (std::size_t i = 0; i < lever.size(); ++i)
            lib.add(lever[i], "lever" + std::to_string(i));
        return lib.write(slots, "lever.obl") ? 0 : 1;
    }
    if (part == "leftrite") {
        Library lib;
        for (int k = 0; k < 100; ++k)
            lib.add(art::sideArt(k), "side" + std::to_string(k));
        return lib.write(slots, "leftrite.obl") ? 0 : 1;
    }
    if (part.rfind("machine-", 0) == 0) {
        // Skips the 8 characters of "machine-". Text that is not a number becomes 0 and is left to
        // the catalogue lookup.
        const MachineRow* row = machineRow(std::atoi(part.c_str() + 8));
        if (!row) {
            std::fprintf(stderr, "slot-art: no machine %s\n", part.c_str() + 8);
            return 2;
        }
        Library lib;
        lib.add(art::face(*row), "face");
        for (int i = 1; i <= art::lastImage(*row); ++i)
            lib.add(art::symbol(*row, i), "symbol" + std::to_string(i));
        return lib.write(slots, row->library) ? 0 : 1;
    }
    if (part == "splash")
        return writeFile(slots / "splash.bmp", art::splash().bitmapFile8()) ? 0 : 1;
    // Without the source folder this test fails, and "sheets" ends up reported as an unknown part.
    if (part == "sheets" && argc == 4) {
        sheets(source, art::commonPictures(), art::leverFrames());
        return 0;
    }
    std::fprintf(stderr, "slot-art: unknown part %s\n", part.c_str());
    return 2;
}

int main(int argc, char** argv) {
    // The work sits in its own function so that its pictures are destroyed by the time it returns.
    // Cairo's reset below requires that no Cairo objects are still in use.
    int result = run(argc, argv);
    // Cairo and fontconfig keep their font caches until told: let them go, so a leak check
    // sees only what this program itself forgot.
    cairo_debug_reset_static_data();
    // Comes after Cairo's reset, since Cairo's font caches can still hold fontconfig data.
    FcFini();
    return result;
}
