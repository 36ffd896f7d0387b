#pragma once
// Sprite controls in the game's main frame on the headless backend: the palette of the
// sprite tests, a patterned tile and reading the composed screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "plat/desktop.h"
#include "plat/window.h"
#include "SpriteFixture.h"
#include "zPalette.h"
#include "zSpriteControl.h"

inline std::unique_ptr<zPalette> inkPalette(int count = -1) {
    std::vector<zColor> colours;
    for (std::uint32_t rgb : inkTable())
        colours.emplace_back(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                             static_cast<int>(rgb & 0xFF));
    if (count >= 0)
        colours.resize(static_cast<std::size_t>(count), zColor(10, 20, 30));
    return std::make_unique<zPalette>(colours.data(), static_cast<int>(colours.size()));
}

// A 4 x 3 tile in which no two neighbouring pixels share a colour.
inline zBitMap* patternTile() {
    return picture(
        {{Red, Green, Blue, White}, {Yellow, Black, Red, Green}, {Blue, White, Yellow, Black}});
}

class SceneGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        zSpriteControl::registerClass(nullptr);
        makeFrame();
        frame->setVisible(true);
    }
    // The screen as composed now, read at points of a window's client area.
    struct Screen {
        const plat::Framebuffer& fb = plat::composeDesktop();
        plat::Point origin;
        explicit Screen(zWindow* w) : origin(plat::clientToScreen(nativeOf(w), {0, 0})) {}
        std::uint32_t at(int x, int y) const { return fb.at(origin.x + x, origin.y + y); }
    };
    static plat::Window nativeOf(const zWindow* w) {
        return reinterpret_cast<plat::Window>(w->getPeer());
    }
};
