// The generated data tree: each library the game opens, read with zObjFile, zBitMap and
// zDigSound as the game reads them, against the sizes, keys and counts the cabinet needs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MachineCatalogue.h"
#include "plat/help.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zDigSound.h"
#include "zObjFile.h"
#include "zSymbolEntry.h"

namespace {

const std::string kSlots = std::string(DATA_TREE_DIR) + "/slots/";
const char* const kTrees[] = {"8bit/", "16bit/"};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Loaded {
    std::unique_ptr<zBitMap> bitmap;
    int width() const { return bitmap->getSize().width; }
    int height() const { return bitmap->getSize().height; }
};

// The stored value of pixel (x, y), y counted from the top, as an index or an RGB555 word.
unsigned pixel(const zBitMap& b, int x, int y) {
    const zBHeader* h = b.getHeader();
    const unsigned char* row =
        b.getData() + static_cast<std::size_t>(h->height - 1 - y) * h->rowBytes;
    if (h->bitDepth == 8)
        return row[x];
    return static_cast<unsigned>(row[2 * x] | (row[2 * x + 1] << 8));
}

// Reads every record of a library; bitmaps of the tree's kind, with the 8-bit tree's
// transparent index at the bottom-left pixel.
std::vector<Loaded> pictures(const std::string& tree, const std::string& file, int count) {
    std::vector<Loaded> out;
    zObjFile lib{zString((kSlots + tree + file).c_str())};
    EXPECT_GE(lib.getNumObjects(), count) << tree << file;
    for (int i = 0; i < count && i < lib.getNumObjects(); ++i) {
        EXPECT_EQ(lib.getType(i), zObjFile::OBJ_BITMAP) << tree << file << " record " << i;
        Loaded l{std::unique_ptr<zBitMap>(zBitMap::create(&lib, i))};
        if (tree == "8bit/") {
            EXPECT_EQ(l.bitmap->getBitmapType(), zBitMap::BT_8BIT) << file << " " << i;
            auto* b8 = static_cast<z8Bit*>(l.bitmap.get());
            EXPECT_EQ(b8->getTransparent(), pixel(*b8, 0, b8->getSize().height - 1))
                << file << " record " << i << ": the bottom-left index keys the picture";
        } else {
            EXPECT_EQ(l.bitmap->getBitmapType(), zBitMap::BT_15BIT) << file << " " << i;
        }
        out.push_back(std::move(l));
    }
    return out;
}

// How many pixels of the picture carry its key value (the bottom-left pixel's).
int keyedPixels(const zBitMap& b) {
    unsigned key = pixel(b, 0, b.getSize().height - 1);
    int n = 0;
    for (int y = 0; y < b.getSize().height; ++y)
        for (int x = 0; x < b.getSize().width; ++x)
            n += pixel(b, x, y) == key;
    return n;
}

struct Size {
    int index, width, height;
};

} // namespace

TEST(DataTree, PaletteHoldsWhiteBlackAndTheSpriteKey) {
    for (const char* tree : kTrees) {
        std::vector<std::uint8_t> pal = fileBytes(kSlots + tree + "slots.pal");
        ASSERT_EQ(pal.size(), 1026u) << tree;
        auto has = [&pal](int r, int g, int b) {
            for (int k = 0; k < 256; ++k)
                if (pal[2 + 4 * k] == r && pal[3 + 4 * k] == g && pal[4 + 4 * k] == b)
                    return true;
            return false;
        };
        EXPECT_TRUE(has(255, 255, 255));
        EXPECT_TRUE(has(0, 0, 0));
        EXPECT_TRUE(has(255, 30, 255));
    }
}

TEST(DataTree, CommonPicturesFitTheCabinet) {
    // Sizes the layout fixes: the background is the display, the buttons fill their gaps in
    // the row, the logos fit between the face and the chute.
    const Size sizes[] = {{0, 1024, 690}, {19, 42, 36}, {20, 43, 36},  {21, 52, 36}, {22, 110, 36},
                          {23, 65, 36},   {27, 65, 36}, {46, 172, 16}, {47, 346, 14}};
    for (const char* tree : kTrees) {
        SCOPED_TRACE(tree);
        std::vector<Loaded> p = pictures(tree, "common.obl", 102);
        ASSERT_EQ(p.size(), 102u);
        for (const Size& s : sizes) {
            EXPECT_EQ(p[s.index].width(), s.width) << "record " << s.index;
            EXPECT_EQ(p[s.index].height(), s.height) << "record " << s.index;
        }
        // The opaque background is keyed by its bottom-left pixel alone.
        EXPECT_EQ(keyedPixels(*p[0].bitmap), 1);
        // Pressed and disabled buttons keep the size of the lit one: the hit area is the picture.
        for (int b = 19; b <= 27; ++b)
            for (int state : {9, 18}) {
                EXPECT_EQ(p[b + state].width(), p[b].width()) << b;
                EXPECT_EQ(p[b + state].height(), p[b].height()) << b;
            }
        // Glyphs: at most 14 high, digits at most 7 wide, the longest bankroll in 124 px.
        int money = 0;
        for (char c : std::string("$1,234,567.89")) {
            std::string glyphs = "0123456789$-,.";
            money += p[48 + glyphs.find(c)].width() + 1;
        }
        EXPECT_LE(money - 1, 124);
        for (int g = 48; g <= 61; ++g) {
            const zBitMap& b = *p[g].bitmap;
            EXPECT_LE(b.getSize().height, 14) << g;
            if (g <= 57)
                EXPECT_LE(b.getSize().width, 7) << g;
            // Black is the glyph sprite's see-through colour: the key, and nothing drawn.
            EXPECT_EQ(pixel(b, 0, b.getSize().height - 1), 0u) << g;
            EXPECT_LT(keyedPixels(b), b.getSize().width * b.getSize().height) << g;
        }
        for (int v = 65; v <= 67; ++v)
            EXPECT_GE(p[v].height(), 6) << "the coin value sets the fall step";
        EXPECT_LE(35 + p[68].height(), 75) << "the big-win sign sits above the face";
        for (int l = 70; l <= 101; ++l) {
            EXPECT_LE(p[l].height(), 127) << l;
            EXPECT_EQ(keyedPixels(*p[l].bitmap), 1) << l;
        }
    }
}

TEST(DataTree, SoundsAreMonoPcmAtTheMixersRate) {
    // Lengths in ms: the click and the coin are short (the coin paces the count-up), the spin
    // loops last a second or two, the lever matches its 400 ms of pictures.
    struct Range {
        int first, last;
        unsigned long minMs, maxMs;
    };
    const Range ranges[] = {{102, 102, 5, 60},     {103, 103, 60, 120},  {105, 107, 1000, 2000},
                            {108, 108, 50, 300},   {109, 110, 300, 500}, {111, 111, 30, 200},
                            {112, 114, 2000, 6000}};
    for (const char* tree : kTrees) {
        zObjFile lib{zString((kSlots + tree + "common.obl").c_str())};
        ASSERT_EQ(lib.getNumObjects(), 115) << tree;
        for (int i = 102; i <= 114; ++i) {
            ASSERT_EQ(lib.getType(i), zObjFile::OBJ_SOUND) << i;
            zDigSound s(lib, i);
            EXPECT_EQ(s.getFreq(), 22050) << i;
            EXPECT_EQ(s.getSampSize(), zSoundDefs::SAMPLE_16) << i;
            EXPECT_FALSE(s.isStereo()) << i;
            for (const Range& r : ranges)
                if (i >= r.first && i <= r.last) {
                    EXPECT_GE(s.getLength(), r.minMs) << i;
                    EXPECT_LE(s.getLength(), r.maxMs) << i;
                }
        }
    }
}

TEST(DataTree, SpinLoopsJoinWithoutAClick) {
    // The step from a loop's last sample to its first is no bigger than the steps inside it.
    zObjFile lib{zString((kSlots + "16bit/common.obl").c_str())};
    for (int i = 105; i <= 107; ++i) {
        zObjFile::zObjType type;
        int size = 0;
        auto* block = static_cast<unsigned char*>(lib.getObject(i, type, size));
        ASSERT_NE(block, nullptr);
        std::vector<unsigned char> bytes(block, block + size);
        zApp::free(block);
        std::size_t at = 4 + 12;
        while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], "data", 4) != 0)
            at += 8 +
                  (bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | bytes[at + 7] << 24);
        ASSERT_LT(at + 8, bytes.size());
        std::vector<int> samples;
        for (std::size_t k = at + 8; k + 1 < bytes.size(); k += 2)
            samples.push_back(static_cast<std::int16_t>(bytes[k] | bytes[k + 1] << 8));
        ASSERT_GT(samples.size(), 1000u);
        int largest = 0;
        for (std::size_t k = 1; k < samples.size(); ++k)
            largest = std::max(largest, std::abs(samples[k] - samples[k - 1]));
        EXPECT_LE(std::abs(samples.front() - samples.back()), largest) << i;
    }
}

TEST(DataTree, LeverAndNeighbouringCabinets) {
    for (const char* tree : kTrees) {
        SCOPED_TRACE(tree);
        std::vector<Loaded> lever = pictures(tree, "lever.obl", 6);
        EXPECT_EQ(lever.size(), 6u);
        std::vector<Loaded> side = pictures(tree, "leftrite.obl", 100);
        zObjFile lib{zString((kSlots + tree + "leftrite.obl").c_str())};
        EXPECT_EQ(lib.getNumObjects(), 100) << "left and right halves pair by index mod 50";
        for (int k = 0; k < static_cast<int>(side.size()); ++k) {
            // Left pictures at x 0 end where our cabinet starts; right ones run from 806 to the
            // edge.
            EXPECT_EQ(side[k].width(), k < 50 ? 210 : 218) << k;
            EXPECT_EQ(side[k].height(), 422) << k;
        }
    }
}

TEST(DataTree, EveryMachineLibraryHoldsItsFaceAndSymbols) {
    for (int id = 1; id <= kMachineCount; ++id) {
        const MachineRow& row = *machineRow(id);
        int last = 0;
        for (const zSymbolEntry* e = row.symbols; e->token; ++e)
            last = std::max<int>(last, e->image);
        for (const char* tree : kTrees) {
            SCOPED_TRACE(std::string(tree) + row.library);
            std::vector<Loaded> p = pictures(tree, row.library, last + 1);
            ASSERT_EQ(static_cast<int>(p.size()), last + 1);
            // The face spans from the reels' left frame to the lever, and from the top of
            // the cabinet to the belly glass.
            EXPECT_EQ(p[0].width(), 318);
            EXPECT_EQ(p[0].height(), 422);
            EXPECT_EQ(keyedPixels(*p[0].bitmap), 1);
            for (int i = 1; i <= last; ++i) {
                const zBitMap& b = *p[i].bitmap;
                EXPECT_LE(b.getSize().width, 58) << i;
                EXPECT_EQ(b.getSize().height, p[1].height()) << i << ": the pitch is half of it";
                // The key is white, the reel's own fill; something must be drawn.
                EXPECT_LT(keyedPixels(b), b.getSize().width * b.getSize().height) << i;
            }
        }
    }
}

TEST(DataTree, DenseMachineSymbolsKeepToHalfTheirHeight) {
    // Machine 19's stops sit at half the usual pitch, so anything drawn outside the middle half
    // of a picture would overlap its neighbours.
    for (const char* tree : kTrees) {
        std::vector<Loaded> p = pictures(tree, machineRow(19)->library, 8);
        for (std::size_t i = 1; i < p.size(); ++i) {
            const zBitMap& b = *p[i].bitmap;
            unsigned key = pixel(b, 0, b.getSize().height - 1);
            int h = b.getSize().height;
            for (int y = 0; y < h; ++y) {
                if (y >= h / 4 && y < h - h / 4)
                    continue;
                for (int x = 0; x < b.getSize().width; ++x)
                    ASSERT_EQ(pixel(b, x, y), key)
                        << tree << " symbol " << i << " (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(DataTree, SplashAndOpening) {
    std::vector<std::uint8_t> bmp = fileBytes(kSlots + "splash.bmp");
    ASSERT_GT(bmp.size(), 1078u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[28], 8) << "8 bits per pixel";
    std::vector<std::uint8_t> pal = fileBytes(kSlots + "8bit/slots.pal");
    ASSERT_EQ(pal.size(), 1026u);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(bmp[56 + 4 * k], pal[2 + 4 * k]) << "red of " << k;
        EXPECT_EQ(bmp[55 + 4 * k], pal[3 + 4 * k]) << "green of " << k;
        EXPECT_EQ(bmp[54 + 4 * k], pal[4 + 4 * k]) << "blue of " << k;
    }
    zDigSound opening(zString((kSlots + "opening.wav").c_str()), false);
    EXPECT_EQ(opening.getFreq(), 22050);
    EXPECT_GT(opening.getLength(), 1000u);
    EXPECT_LT(opening.getLength(), 7500u) << "the splash closes at 7.5 s";
}

TEST(DataTree, HelpHasContentsAndAPageForEveryMachine) {
    std::vector<std::uint8_t> bytes = fileBytes(std::string(DATA_TREE_DIR) + "/help/slots.hlp");
    plat::HelpFile help;
    std::string error;
    ASSERT_TRUE(plat::parseHelp(std::string(bytes.begin(), bytes.end()), help, error)) << error;
    EXPECT_FALSE(help.contents.empty());
    for (int id = 1; id <= kMachineCount; ++id) {
        const plat::HelpTopic* t = help.topic(static_cast<std::uint32_t>(id));
        ASSERT_NE(t, nullptr) << id;
        std::string title = machineRow(id)->title;
        title.erase(title.find_last_not_of(' ') + 1);
        EXPECT_EQ(t->title, title);
        // Every machine's page writes out at least one pay.
        bool pays = false;
        for (const plat::HelpParagraph& p : t->paragraphs)
            pays = pays || p.text.find(": pays ") != std::string::npos;
        EXPECT_TRUE(pays) << id;
    }
    // The two nudging machines say so on their pages.
    for (int id : {5, 6}) {
        bool nudge = false;
        for (const plat::HelpParagraph& p : help.topic(static_cast<std::uint32_t>(id))->paragraphs)
            nudge = nudge || p.text.find("nudges") != std::string::npos;
        EXPECT_TRUE(nudge) << id;
    }
}

namespace {

// The cabinet's table of the logo shown under each neighbouring cabinet: side-art index
// (mod 50) to the common.obl logo record. Each row is the first index of a run and its logo.
constexpr std::pair<int, int> kLogoRuns[] = {
    {0, 70},  {2, 71},  {3, 72},  {4, 73},  {6, 74},  {9, 75},  {10, 76},  {12, 77},
    {14, 78}, {15, 79}, {17, 80}, {18, 81}, {19, 82}, {21, 83}, {22, 84},  {23, 85},
    {25, 86}, {26, 87}, {27, 88}, {29, 89}, {31, 90}, {33, 91}, {34, 92},  {35, 93},
    {36, 94}, {37, 95}, {38, 96}, {39, 97}, {41, 98}, {43, 99}, {46, 100}, {48, 101}};

int logoFrame(int index) {
    if (index < 0 || index > 99)
        return -1;
    int logo = -1;
    for (auto [first, record] : kLogoRuns)
        if (index % 50 >= first)
            logo = record;
    return logo;
}

// The rows of a face's title (the same rows in the side pictures), as RGB of the 16-bit tree,
// column by column; every other row is enough to tell the titles apart.
constexpr int kBandTop = 30, kBandRows = 35;
struct Band {
    int width;
    std::vector<double> rgb; // [x][row][channel]
    const double* column(int x) const { return &rgb[static_cast<std::size_t>(x) * kBandRows * 3]; }
};

Band band(const zBitMap& b) {
    Band out{b.getSize().width, {}};
    out.rgb.reserve(static_cast<std::size_t>(out.width) * kBandRows * 3);
    for (int x = 0; x < out.width; ++x)
        for (int y = kBandTop; y < kBandTop + 2 * kBandRows; y += 2) {
            const unsigned v = pixel(b, x, y);
            out.rgb.insert(out.rgb.end(),
                           {double((v >> 10) & 31), double((v >> 5) & 31), double(v & 31)});
        }
    return out;
}

// How badly a side picture's columns match a face's columns (side x = face x + offset; every
// fourth column), each column allowed its own brightness: the side art is the face in dimmer
// light. 0 is a perfect match.
double mismatch(const Band& side, const Band& face, int offset) {
    double total = 0;
    int columns = 0;
    for (int x = 0; x < side.width; x += 4) {
        const int fx = x - offset;
        if (fx < 0 || fx >= face.width)
            continue;
        const double* s = side.column(x);
        const double* f = face.column(fx);
        double sf = 0, ff = 0, ss = 0;
        for (int i = 0; i < kBandRows * 3; ++i) {
            sf += s[i] * f[i];
            ff += f[i] * f[i];
            ss += s[i] * s[i];
        }
        if (ss == 0)
            continue;
        const double gain = ff > 0 ? sf / ff : 0;
        // Least-squares residual of side ~ gain * face, relative to the side column.
        total += (ss - 2 * gain * sf + gain * gain * ff) / ss;
        ++columns;
    }
    return columns ? total / columns : 1e9;
}

} // namespace

TEST(DataTree, SideArtShowsTheMachineWhoseLogoTheCabinetPutsUnderIt) {
    // Each side picture holds part of a neighbouring machine's face: a right-hand part (0-49)
    // shows the face's right side from x -179, a left-hand part (50-99) its left side from
    // x 71. Whichever machine's face matches best must carry the logo the cabinet shows.
    std::vector<Band> side, faces;
    for (const Loaded& p : pictures("16bit/", "leftrite.obl", 100))
        side.push_back(band(*p.bitmap));
    ASSERT_EQ(side.size(), 100u);
    for (int id = 1; id <= kMachineCount; ++id) {
        std::vector<Loaded> p = pictures("16bit/", machineRow(id)->library, 1);
        ASSERT_EQ(p.size(), 1u);
        faces.push_back(band(*p[0].bitmap));
    }
    for (int k = 0; k < 100; ++k) {
        const int offset = k < 50 ? -179 : 71;
        int best = 0;
        double bestMismatch = 1e9;
        for (int m = 0; m < kMachineCount; ++m) {
            const double d = mismatch(side[k], faces[m], offset);
            if (d < bestMismatch) {
                bestMismatch = d;
                best = m + 1;
            }
        }
        EXPECT_LT(bestMismatch, 0.01) << "side picture " << k << " shows a machine's face";
        EXPECT_EQ(machineRow(best)->logo, logoFrame(k))
            << "side picture " << k << " shows machine " << best;
    }
}
