// The sprite control: placing the display, the palette and depth checks, the tile behind
// the scene and in the margins.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameScene.h"
#include "zError.h"
#include "zSpriteContext.h"

namespace {

// Runs fn and turns its outcome into text, so a case table can hold an expected error and an
// expected success in the same column. Only zError is caught; another exception type passes
// through and fails the test.
template <typename Fn>
std::string failure(Fn fn) {
    try {
        fn();
    } catch (const zError& e) {
        return e.getMessage().c_str();
    }
    return "<nothing thrown>";
}

} // namespace

TEST_F(SceneGameTest, TheDisplayIsCentredWithTheOddPixelRightAndBelow) {
    auto pal = inkPalette();
    auto* c = new zSpriteControl(frame, 1, zRect(0, 0, 40, 30), zSize(40, 30), pal.get(), 8);
    struct Case {
        int w, h, x, y;
    } cases[] = {
        {40, 30, 0, 0}, {41, 31, 0, 0}, {43, 33, 1, 1}, {100, 80, 30, 25}, {20, 10, 0, 0},
    };
    for (const Case& k : cases) {
        // The origin is half the spare space, rounded down: 43 - 40 leaves 3, so 1 pixel goes left
        // and 2 right. A window smaller than the display, as 20 x 10, gives 0 and not a negative
        // origin.
        c->centre(zSize(k.w, k.h));
        EXPECT_EQ(c->getContext()->getOrigin().x, k.x) << k.w;
        EXPECT_EQ(c->getContext()->getOrigin().y, k.y) << k.h;
    }
    delete c;
}

TEST_F(SceneGameTest, PalettesAndDepthsAreChecked) {
    struct Case {
        int colours, depth;
        const char* error;
    } cases[] = {
        {0, 8, "Illegal color set for sprite context"},
        {257, 15, "Illegal color set for sprite context"},
        {8, 12, "Unsupported bit depth for sprite control"},
        {256, 15, "<nothing thrown>"},
        {1, 8, "<nothing thrown>"},
    };
    for (const Case& k : cases) {
        auto pal = inkPalette(k.colours);
        // Stays null when the constructor throws, which makes the delete below harmless for the
        // refused cases.
        zSpriteControl* made = nullptr;
        EXPECT_EQ(failure([&] {
                      made = new zSpriteControl(frame, 2, zRect(0, 0, 50, 50), zSize(20, 20),
                                                pal.get(), k.depth);
                  }),
                  k.error)
            << k.colours << " " << k.depth;
        delete made;
    }
}

TEST_F(SceneGameTest, BadTilesAreRefusedBeforeAnythingChanges) {
    auto pal = inkPalette();
    auto* c = new zSpriteControl(frame, 1, zRect(0, 0, 60, 40), zSize(40, 30), pal.get(), 8);
    EXPECT_EQ(failure([&] { c->setTile(nullptr, true); }), "Null tile not allowed");
    Held flat(new z8Bit(zSize(0, 3), pal.get()));
    EXPECT_EQ(failure([&] { c->setTile(flat.get(), true); }), "Bad tile size");
    // Neither refused call may leave a tile sprite behind.
    EXPECT_EQ(c->getTileSprite(), nullptr);
    // The window still paints with the plain background.
    c->paint(nullptr, nullptr);
    delete c;
}

class TiledControl : public SceneGameTest, public testing::WithParamInterface<int> {};

TEST_P(TiledControl, TheMarginsContinueTheTileBehindTheDisplay) {
    auto pal = inkPalette();
    // 103 x 81 around a 40 x 30 display: origin (31, 25), neither a multiple of the tile.
    auto* c =
        new zSpriteControl(frame, 1, zRect(0, 0, 103, 81), zSize(40, 30), pal.get(), GetParam());
    Held tile(patternTile());
    c->setTile(tile.get(), true);
    ASSERT_NE(c->getTileSprite(), nullptr);
    EXPECT_EQ(c->getTileSprite()->getPriority(), zSpriteControl::kTilePriority);
    c->show(true);
    // The whole display is marked dirty so that update() redraws all of it, not just a part.
    c->getContext()->addDirty(zRect(0, 0, 40, 30));
    c->getContext()->update();
    pump();
    c->paint(nullptr, nullptr);

    Screen screen(c);
    // The reference cell comes from the window's top left corner, which lies in the margin. With
    // 31 % 4 = 3 and 25 % 3 = 1, a display that started the tile afresh at its own origin would
    // not match it.
    std::uint32_t cell[3][4];
    std::set<std::uint32_t> distinct;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            distinct.insert(cell[y][x] = screen.at(x, y));
    // A blank or one-colour screen would repeat perfectly too, so the cell must first prove to
    // hold a real pattern.
    ASSERT_GE(distinct.size(), 5u);
    int wrong = 0;
    for (int y = 0; y < 81; ++y)
        for (int x = 0; x < 103; ++x)
            if (screen.at(x, y) != cell[y % 3][x % 4])
                ++wrong;
    EXPECT_EQ(wrong, 0) << "depth " << GetParam();
    delete c;
}

// The two depths that the constructor accepts in the checks above.
INSTANTIATE_TEST_SUITE_P(Depths, TiledControl, testing::Values(8, 15));

TEST_F(SceneGameTest, ALargerDisplayRectangleGrowsTheBuffer) {
    auto pal = inkPalette();
    auto* c = new zSpriteControl(frame, 1, zRect(0, 0, 100, 80), zSize(40, 30), pal.get(), 15);
    Held tile(patternTile());
    c->setTile(tile.get(), true);
    // Right and bottom are exclusive: 90 - 10 gives a width of 80, 70 - 10 a height of 60.
    c->setDisplayRect(zRect(10, 10, 90, 70));
    EXPECT_EQ(c->getContext()->getDisplaySize().width, 80);
    EXPECT_EQ(c->getContext()->getDisplaySize().height, 60);
    EXPECT_EQ(c->getContext()->getOrigin().x, 10);
    EXPECT_EQ(c->getContext()->getOrigin().y, 10);
    // A sprite at the far corner of the new buffer reaches the screen.
    Held dot(solid(5, 5, Yellow));
    // The 5 x 5 dot covers 74 to 78 across and 54 to 58 down, outside the first 40 x 30 buffer but
    // inside the new 80 x 60 one.
    new zSprite(dot.get(), 5, 7, zPoint(74, 54), c->getContext());
    c->getContext()->update();
    pump();
    c->paint(nullptr, nullptr);
    Screen screen(c);
    // With the origin at (10, 10) the dot starts at (84, 64) on screen, so both pixels lie in it;
    // (91, 71) is past the display's edge at (90, 70).
    EXPECT_EQ(screen.at(86, 66), screen.at(87, 67));
    EXPECT_NE(screen.at(86, 66), screen.at(91, 71)); // the dot against the tiled margin
    delete c;                                        // the sprite goes with the context
}
