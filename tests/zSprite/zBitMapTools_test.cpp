// Against a standard tool: BMP files written by ImageMagick's convert (8-bit, 4-bit, RLE8 and
// RGB555) load with the pixels convert reports, and files written from our images read back
// in convert with our pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "BmpFixture.h"
#include "TempDir.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "z8BitRLE.h"

namespace {

bool haveConvert() {
    return std::system("convert -version > /dev/null 2>&1") == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r, g, b;
};

// Every pixel of an image file as convert enumerates it, rows top first.
std::vector<Rgb> pixelsByConvert(const std::string& file, int& w, int& h) {
    std::vector<Rgb> out;
    w = h = 0;
    FILE* p = popen(("convert '" + file + "' -depth 8 txt:- 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char line[512];
    if (fgets(line, sizeof line, p))
        std::sscanf(line, "# ImageMagick pixel enumeration: %d,%d", &w, &h);
    out.resize(static_cast<std::size_t>(w * h));
    while (fgets(line, sizeof line, p)) {
        int x, y, r, g, b;
        if (std::sscanf(line, "%d,%d: (%d,%d,%d", &x, &y, &r, &g, &b) == 5 && x < w && y < h)
            out[static_cast<std::size_t>(y * w + x)] = Rgb{r, g, b};
    }
    pclose(p);
    return out;
}

// The colour our image shows at (x, y): through its colour table, or its RGB555 value.
Rgb ours(const zBitMap* b, int x, int y) {
    if (b->getBitmapType() == zBitMap::BT_15BIT) {
        const int v = value15(b, x, y);
        return Rgb{(v >> 10 & 31) << 3, (v >> 5 & 31) << 3, (v & 31) << 3};
    }
    const zColor c = b->getColor(index8(b, x, y));
    return Rgb{c.getRed(), c.getGreen(), c.getBlue()};
}

// A BMP file of our image's header, table and stored rows (or code stream).
std::string bmpOf(const zBitMap* b, int bits, std::uint32_t compression) {
    const zBHeader* h = b->getHeader();
    std::string table;
    for (int i = 0; i < h->colorCount; ++i) {
        const zColor c = b->getColor(i);
        table += std::string{static_cast<char>(c.getBlue()), static_cast<char>(c.getGreen()),
                             static_cast<char>(c.getRed()), 0};
    }
    const std::string pixels(reinterpret_cast<const char*>(b->getData()),
                             static_cast<std::size_t>(h->imageSize));
    return dib(DibInfo{h->width, h->height, 1, static_cast<std::uint16_t>(bits), compression,
                       h->colorCount},
               table, pixels, true);
}

class WithConvert : public testing::Test {
protected:
    void SetUp() override {
        if (!haveConvert())
            GTEST_SKIP() << "ImageMagick's convert is not installed (scripts/deps.sh)";
        ASSERT_EQ(
            std::system(
                ("convert -seed 7 -size 23x7 plasma:fractal '" + dir / "src.png" + "'").c_str()),
            0);
    }
    std::string make(const std::string& name, const std::string& options) {
        const std::string path = dir / name;
        EXPECT_EQ(
            std::system(
                ("convert '" + dir / "src.png" + "' " + options + " 'BMP3:" + path + "'").c_str()),
            0);
        return path;
    }
    TempDir dir;
};

void expectSamePixels(const zBitMap* b, const std::vector<Rgb>& ref, int w, int h, int shift,
                      const char* what) {
    ASSERT_EQ(b->getSize(), zSize(w, h)) << what;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb a = ours(b, x, y), e = ref[static_cast<std::size_t>(y * w + x)];
            ASSERT_TRUE(a.r >> shift == e.r >> shift && a.g >> shift == e.g >> shift &&
                        a.b >> shift == e.b >> shift)
                << what << " at " << x << "," << y << ": ours " << a.r << "," << a.g << "," << a.b
                << " convert " << e.r << "," << e.g << "," << e.b;
        }
}

} // namespace

TEST_F(WithConvert, ItsPalettizedAndRLEFilesLoadWithItsPixels) {
    struct Case {
        const char* name;
        const char* options;
        int bits;
        int type;
    };
    const Case cases[] = {
        {"a8.bmp", "-colors 200 -type Palette -compress none", 8, zBitMap::BT_8BIT},
        {"a4.bmp", "-colors 12 -type Palette -compress none", 4, zBitMap::BT_8BIT},
        {"arle.bmp", "-colors 200 -type Palette -compress RLE", 8, zBitMap::BT_8BITRLE},
    };
    for (const Case& k : cases) {
        const std::string path = make(k.name, k.options);
        const std::string bytes = readFile(path);
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], k.bits) << k.name;
        int w = 0, h = 0;
        const std::vector<Rgb> ref = pixelsByConvert(path, w, h);
        zBitMap* loaded = nullptr;
        EXPECT_EQ(errorOf([&] { loaded = fromBytes(bytes, true); }), "") << k.name;
        ASSERT_NE(loaded, nullptr);
        Held image(loaded);
        ASSERT_EQ(image->getBitmapType(), k.type) << k.name;
        if (k.type == zBitMap::BT_8BITRLE) {
            // Drawn into a plain image; convert's RLE has no skips, so every pixel is coded.
            Held plain(new z8Bit(*image.get(), nullptr));
            expectSamePixels(plain.get(), ref, w, h, 0, k.name);
            image->flip();
            Held flipped(new z8Bit(*image.get(), nullptr));
            std::vector<Rgb> mirrored(ref.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    mirrored[static_cast<std::size_t>(y * w + x)] =
                        ref[static_cast<std::size_t>(y * w + w - 1 - x)];
            expectSamePixels(flipped.get(), mirrored, w, h, 0, "flipped RLE");
        } else {
            expectSamePixels(image.get(), ref, w, h, 0, k.name);
        }
    }
}

TEST_F(WithConvert, ItsRGB555FileLoadsWithItsPixels) {
    const std::string path = make("a16.bmp", "-type TrueColor -define bmp:subtype=RGB555");
    std::string bytes = readFile(path);
    ASSERT_GT(bytes.size(), 54u);
    ASSERT_EQ(bytes[28], 16);
    // convert labels its 5-5-5 pixels as bit fields without writing the masks; 16-bit BI_RGB
    // is that same layout, so the label is all that changes here.
    ASSERT_EQ(bytes[30], 3);
    bytes[30] = 0;
    // convert also reads its own file as black for want of the masks: the pixels to compare
    // with are its reading of the relabelled file.
    int w = 0, h = 0;
    const std::vector<Rgb> ref = pixelsByConvert(dir.write("a16rgb.bmp", bytes), w, h);
    Held image(fromBytes(bytes, true));
    ASSERT_EQ(image->getBitmapType(), zBitMap::BT_15BIT);
    expectSamePixels(image.get(), ref, w, h, 3, "RGB555");
}

TEST_F(WithConvert, ReadsBackWhatOurImagesHold) {
    const std::string bytes = readFile(make("a8.bmp", "-colors 200 -type Palette -compress none"));
    Held eight(fromBytes(bytes, true));
    // Our images, changed so that they are not convert's own bytes: mirrored, and converted
    // to RGB555 and RLE by our code.
    eight->flip();
    Held direct(new z15Bit(*eight.get(), nullptr));
    Held rle(new z8BitRLE(*eight.get()));
    struct Case {
        const char* name;
        const zBitMap* image;
        int bits;
        std::uint32_t compression;
        int shift;
    };
    const Case cases[] = {
        {"ours8.bmp", eight.get(), 8, 0, 0},
        {"ours16.bmp", direct.get(), 16, 0, 3},
        {"oursrle.bmp", rle.get(), 8, 1, 0},
    };
    for (const Case& k : cases) {
        const std::string path = dir.write(k.name, bmpOf(k.image, k.bits, k.compression));
        int w = 0, h = 0;
        const std::vector<Rgb> ref = pixelsByConvert(path, w, h);
        ASSERT_EQ(w, 23) << k.name;
        if (k.compression == 0) {
            expectSamePixels(k.image, ref, w, h, k.shift, k.name);
            continue;
        }
        // Our RLE skips the bottom-left pixel's index; compare the coded pixels.
        const int key = index8(eight.get(), 0, 6);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (index8(eight.get(), x, y) == key)
                    continue;
                const Rgb a = ours(eight.get(), x, y), e = ref[static_cast<std::size_t>(y * w + x)];
                ASSERT_TRUE(a.r == e.r && a.g == e.g && a.b == e.b) << "RLE at " << x << "," << y;
            }
    }
}
