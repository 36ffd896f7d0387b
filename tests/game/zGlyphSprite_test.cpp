// Glyph text sprites: the character map, alignment and spacing, clipping of texts wider or
// taller than the rectangle, and blank images for texts without glyphs. The images are
// compared with references in tests/golden at both depths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameScene.h"
#include "GlyphFont.h"
#include "GoldenImage.h"
#include "zGlyphSprite.h"
#include "zSpriteContext.h"

namespace {

// The grey put in place of transparent pixels. No opaque 15-bit pixel can come out as this colour:
// a channel of 16 widens to 132 and one of 15 to 123, so 128 is not reachable. At that depth a
// grey pixel therefore means nothing was drawn there.
constexpr std::uint32_t kShownTransparent = 0x808080;

// The sprite's image as the screen would see it: transparent pixels grey. An 8-bit image
// is read by index (its transparent index is black's, 0).
std::unique_ptr<plat::Pixmap> imageOf(zGlyphSprite& s) {
    const zBitMap* image = s.getImage();
    const zSize size = image->getSize();
    auto out = std::make_unique<plat::Pixmap>(size.width, size.height, 32);
    // The two depths mark transparency differently: by the index of black at 8 bits, by the top
    // bit of the pixel at 15. Both branches give a 32-bit picture, so the checks need not know the
    // depth.
    if (s.getDepth() == 8) {
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int i = index8(image, x, y);
                out->setPixel(x, y, out->encode(i == Black ? kShownTransparent : inkTable()[i]));
            }
        return out;
    }
    // One 16-bit word per pixel, row by row without padding, which is why the index below is y *
    // width + x. Bit 15 set means transparent, otherwise red, green and blue take five bits each
    // from the top down.
    unsigned short* v = image->getStdImage(zRect(0, 0, size.width, size.height), false);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const unsigned short p = v[y * size.width + x];
            std::uint32_t rgb = kShownTransparent;
            if (!(p & 0x8000)) {
                // Repeats the top bits in the low ones so that the full range is reached: 31 gives
                // 248 + 7 = 255, where a plain shift would stop at 248.
                auto wide = [](unsigned c) { return (c << 3) | (c >> 2); };
                rgb = (wide((p >> 10) & 31) << 16) | (wide((p >> 5) & 31) << 8) | wide(p & 31);
            }
            out->setPixel(x, y, out->encode(rgb));
        }
    // The array was handed over to this function. It is released with zApp::free after the last
    // read, when out holds its own copy of the pixels.
    zApp::free(v);
    return out;
}

bool allTransparent(zGlyphSprite& s) {
    auto img = imageOf(s);
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x)
            if (img->rgbAt(x, y) != kShownTransparent)
                return false;
    return true;
}

class GlyphTest : public GameTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        context = std::make_unique<zSpriteContext>(canvas.get());
    }
    void TearDown() override {
        // The context goes while the canvas it was built on, a member of the fixture, still
        // exists. Sprites made in a test body are locals and are gone before this runs.
        context.reset();
        GameTest::TearDown();
    }
    // A sprite over the game's digit set, mapped as the cabinet maps it.
    std::unique_ptr<zGlyphSprite> sprite(const zRect& r, int alignment, int spacing) {
        auto s = std::make_unique<zGlyphSprite>(glyphs.data(), glyphs.count(), 100, 1, r,
                                                context.get(), palette.get(), GetParam());
        // Glyphs 0 to 9 become the digits and the next four the signs, so 13 is the highest index
        // in use. Characters without an entry here have no glyph.
        s->mapDigits(0);
        s->setGlyph('$', 10);
        s->setGlyph('-', 11);
        s->setGlyph(',', 12);
        s->setGlyph('.', 13);
        // Set before a test gives the sprite its first text, so that the text is laid out with
        // them.
        s->alignment = alignment;
        s->spacing = spacing;
        return s;
    }
    // The depth is part of the name, for example glyph_left_8.png and glyph_left_15.png, so each
    // depth has its own reference.
    std::string name(const std::string& what) const {
        return "glyph_" + what + "_" + std::to_string(GetParam()) + ".png";
    }

    std::unique_ptr<zPalette> palette = inkPalette();
    GlyphSet glyphs;
    Held canvas{solid(200, 60, Black)};
    std::unique_ptr<zSpriteContext> context;
};

} // namespace

TEST_P(GlyphTest, ThreeAlignmentsWithSpacing) {
    const struct {
        int alignment;
        const char* what;
    } cases[] = {{0, "left"}, {1, "centre"}, {2, "right"}};
    for (const auto& c : cases) {
        auto s = sprite(zRect(10, 10, 58, 24), c.alignment, 1);
        s->setText(zString("1-0.5"), false);
        expectGoldenImage(*imageOf(*s), name(c.what));
    }
}

TEST_P(GlyphTest, AMoneyAmountInTheBankrollRectangle) {
    auto s = sprite(zRect(400, 431, 524, 451), 0, 1);
    s->setText(zString("$1,234,567.89"), true);
    expectGoldenImage(*imageOf(*s), name("money"));
    // The number replaces the money text in the same sprite, so leftovers of the longer text would
    // show up in the second picture.
    s->setNumber(-205, false);
    EXPECT_STREQ(s->getText().c_str(), "-205");
    expectGoldenImage(*imageOf(*s), name("number"));
}

TEST_P(GlyphTest, WideTextsAreCutToTheRectangle) {
    // 12 glyphs of 4 and 5 pixels in 20: both ends run outside when centred, the left end
    // when right-aligned (left of 0).
    const struct {
        int alignment;
        const char* what;
    } cases[] = {{1, "wide_centre"}, {2, "wide_right"}, {0, "wide_left"}};
    for (const auto& c : cases) {
        auto s = sprite(zRect(0, 0, 20, 5), c.alignment, 1);
        s->setText(zString("$9876543210-"), false);
        expectGoldenImage(*imageOf(*s), name(c.what));
    }
}

TEST_P(GlyphTest, TextsWithoutGlyphsLeaveTheImageBlank) {
    auto s = sprite(zRect(0, 0, 30, 8), 0, 1);
    s->setText(zString("88"), false);
    ASSERT_FALSE(allTransparent(*s));
    // One unmapped character blanks the whole text, digits included: 'a' in "12a4", the blank in
    // "7 7", and \x80, which lies beyond the 128 characters of the map. Drawing "88" first proves
    // that the new text clears the old image. The text itself is still kept.
    for (const char* text : {"", "12a4", "1\x80", "7 7"}) {
        s->setText(zString("88"), false);
        s->setText(zString(text), false);
        EXPECT_TRUE(allTransparent(*s)) << text;
        EXPECT_STREQ(s->getText().c_str(), text);
    }
}

TEST_P(GlyphTest, MapIndicesAreChecked) {
    auto s = sprite(zRect(0, 0, 30, 8), 0, 0);
    // Index 13 is the last of the 14 glyphs and 127 the last character. A value one past either
    // end, or below 0, must be refused with false.
    struct Case {
        int character, index;
        bool taken;
    } cases[] = {
        {'a', 13, true}, {'b', 14, false}, {'c', -1, false}, {128, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->setGlyph(c.character, c.index), c.taken) << c.character << " " << c.index;
    EXPECT_FALSE(s->mapDigits(5));    // '9' would be glyph 14
    s->setText(zString("0b"), false); // 'b' was refused: no glyph, nothing drawn
    EXPECT_TRUE(allTransparent(*s));
    // 'a' shares glyph 13 with the point, which is allowed. '0' also still has a glyph after the
    // refused mapDigits call.
    s->setText(zString("0a"), false);
    EXPECT_FALSE(allTransparent(*s));
}

TEST_P(GlyphTest, MovingKeepsTheSize) {
    // The rectangle is 573 - 526 = 47 wide and 451 - 437 = 14 high. A move must shift right and
    // bottom along with left and top.
    auto s = sprite(zRect(526, 437, 573, 451), 2, 1);
    s->setPosition(zPoint(10, 20));
    EXPECT_EQ(s->getRect().left, 10);
    EXPECT_EQ(s->getRect().top, 20);
    EXPECT_EQ(s->getRect().width(), 47);
    EXPECT_EQ(s->getRect().height(), 14);
    EXPECT_EQ(s->getPosition().x, 10);
    EXPECT_EQ(s->getPosition().y, 20);
}

// Runs each GlyphTest case twice, with GetParam() giving the image depth: 8 for palette indices,
// 15 for direct colour.
INSTANTIATE_TEST_SUITE_P(Depths, GlyphTest, testing::Values(8, 15));
