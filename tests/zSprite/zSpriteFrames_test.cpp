// An animated scene on a window, composed on the desktop and written out frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plat/desktop.h"
#include "SpriteFixture.h"
#include "z8BitMemImage.h"
#include "zPalette.h"
#include "zRotateSprite.h"
#include "zSequence.h"
#include "zStepAnimate.h"
#include "zStepHRTimeout.h"
#include "zStepLabel.h"
#include "zStepLoop.h"

namespace {

using FramesTest = SceneTest;

// A disc of the ink on the key colour, which a draw leaves out.
zBitMap* disc(int d, std::uint8_t ink) {
    // Each pixel is judged by its centre, hence the half added to x and y: for d = 30 the offsets
    // run evenly from -14.5 to 14.5. Distances up to r - 3 = 12 take the ink, those up to 15 make
    // a white rim, and the corners keep Key.
    std::vector<std::vector<std::uint8_t>> rows(
        static_cast<std::size_t>(d), std::vector<std::uint8_t>(static_cast<std::size_t>(d), Key));
    double r = d / 2.0;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                    dx * dx + dy * dy <= (r - 3) * (r - 3) ? ink : White;
        }
    zBitMap* b = picture(rows);
    // Until this is set, Key is an ordinary palette index and the corners around the disc would be
    // drawn.
    static_cast<z8Bit*>(b)->setTransparent(static_cast<int>(Key));
    return b;
}

// A card: a coloured face with a white frame and a black stripe (so a turn shows).
zBitMap* card(int w, int h, std::uint8_t ink) {
    std::vector<std::vector<std::uint8_t>> rows(
        static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w), ink));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            // For h = 54 the stripe covers rows 24 to 29, well below the spot near the top left
            // corner that the scene test samples.
            bool stripe = y >= h / 2 - 3 && y < h / 2 + 3;
            if (edge)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = White;
            else if (stripe)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = Black;
        }
    rows[static_cast<std::size_t>(h - 1)][0] = Key; // keyed out by a turned draw
    return picture(rows);
}

zBitMap* backdrop(int w, int h) {
    std::vector<std::vector<std::uint8_t>> rows(
        static_cast<std::size_t>(h), std::vector<std::uint8_t>(static_cast<std::size_t>(w), Blue));
    // Integer division gives squares of 20 pixels. The square at the top left has the sum 0, which
    // is even, and is black; its neighbours stay blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 20 + y / 20) % 2 == 0)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = Black;
    return picture(rows);
}

TEST_F(FramesTest, AnAnimatedSceneIsDrawnFrameByFrame) {
    std::vector<zColor> colors;
    // The table packs a colour as 0xRRGGBB. Its order must be kept, because the bytes in the
    // pictures are indices into this palette.
    for (std::uint32_t c : inkTable())
        colors.emplace_back(static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                            static_cast<int>(c & 0xFF));
    zPalette pal(colors.data(), static_cast<int>(colors.size()));
    auto* image = new z8BitMemImage(nullptr, zSize(240, 160), &pal);
    zSpriteContext c(image, frame);
    // The context goes on drawing into the image, so it holds a use of its own and the test gives
    // up the one from new.
    image->free();
    // Scene coordinates are shifted by this much in the window, so the pixel check below adds the
    // same 20 and 10.
    c.setOrigin(zPoint(20, 10));
    // The frame outlives this function but the context does not, so the pointer is cleared again
    // at the end.
    frame->shows = &c;
    frame->setVisible(true);

    Held back(backdrop(240, 160)), coin(disc(30, Yellow)), redCard(card(40, 54, Red)),
        greenCard(card(40, 54, Green));
    // Higher priorities lie on top: the backdrop is lowest, then the spinner at 5, the slider at
    // 10 and the dropper at 20.
    new zSprite(back.get(), -32766, 1, zPoint(0, 0), &c);
    auto* slider = new zSprite(redCard.get(), 10, 2, zPoint(10, 20), &c);
    auto* dropper = new zSprite(coin.get(), 20, 3, zPoint(180, 0), &c);
    auto* spinner = new zSprite(greenCard.get(), 5, 4, zPoint(100, 80), &c);

    zSequence s(&c, 1, frame, 20);
    // A last argument other than 0 is an id and makes the step run in the background, so both
    // glides start together while the sequence goes on to the turns.
    s.append(new zStepAnimate(slider, 160, 0, 1000, 1)); // in the background
    s.append(new zStepAnimate(dropper, -120, 120, 1000, 2));
    s.append(new zStepLabel(zString("turn")));
    s.append(new zRotateSprite(spinner, 30));
    s.append(new zStepHRTimeout(125));
    // The count is the total number of rounds: 8 turns of 30 degrees with 8 waits of 125 ms, about
    // as long as the glides.
    s.append(new zStepLoop(8, zString("turn")));
    s.start(zString());

    const std::string dir = PELLAN_FRAME_DIR;
    std::filesystem::create_directories(dir);
    // The composed picture covers the whole desktop, so the window's client corner is needed to
    // find the scene in it.
    plat::Point at =
        plat::clientToScreen(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Point{0, 0});
    std::vector<int> sliderX;
    // Frames are taken at 0, 250, 500, 750 and 1000 ms. The slider covers 160 pixels in 1000 ms,
    // so it gains 40 between two frames.
    for (int i = 0; i <= 4; ++i) {
        if (i > 0)
            for (int k = 0; k < 25; ++k)
                after(10);
        sliderX.push_back(slider->getPosition().x);
        const plat::Framebuffer& fb = plat::composeDesktop();
        // The slider's face, just inside its frame, is on the screen where the scene has it.
        zPoint p = slider->getPosition();
        // Five pixels in is past the 3 pixel white frame and above the stripe. The mask drops the
        // top byte, leaving the colour alone.
        EXPECT_EQ(fb.at(at.x + 20 + p.x + 5, at.y + 10 + p.y + 5) & 0xFFFFFF, 0xE02020u) << i;
        std::string path = dir + "/scene-" + std::to_string(i) + ".png";
        // The size is the 240 by 160 scene with a margin of 20 and 10 on either side. Rows are a
        // whole desktop apart, hence fb.width as the stride.
        ASSERT_TRUE(plat::writePng(path,
                                   &fb.pixels[static_cast<std::size_t>(at.y) * fb.width + at.x],
                                   280, 180, fb.width));
    }
    EXPECT_EQ(sliderX, (std::vector<int>{10, 50, 90, 130, 170}));
    EXPECT_EQ(dropper->getPosition(), zPoint(60, 120));
    // The turns are timed on idle passes 10 ms apart, so each waits up to 10 ms longer.
    for (int k = 0; k < 10; ++k)
        after(10);
    // Eight waits of at most 135 ms end by 1080 ms, within the 1100 ms that have passed, and 8 *
    // 30 = 240.
    EXPECT_FLOAT_EQ(spinner->getTransform().getRotation(), 240.0f);
    EXPECT_FALSE(s.isRunning());
    frame->shows = nullptr;
}

} // namespace
