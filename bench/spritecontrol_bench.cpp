// A full paint of the game's sprite control (a 1280 x 960 window, the 1024 x 690 display in
// its middle, the margins tiled with a 64 x 64 tile) against the context's own update of
// the display area alone, in the same run: the margins should cost no more than their share
// of the window's area.
#include <benchmark/benchmark.h>

#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "z8Bit.h"
#include "zApp.h"
#include "zGraphics.h"
#include "zMainFrame.h"
#include "zPalette.h"
#include "zSpriteContext.h"
#include "zSpriteControl.h"
#include "zString.h"

namespace {

constexpr int kWinW = 1280, kWinH = 960, kW = 1024, kH = 690, kTile = 64;

zPalette rampPalette() {
    std::vector<zColor> colours;
    for (int i = 0; i < 256; ++i)
        colours.emplace_back(i, (i * 3) & 255, 255 - i);
    return zPalette(colours.data(), 256);
}

z8Bit* patterned(const zPalette& pal, int w, int h) {
    auto* img = new z8Bit(zSize(w, h), &pal);
    auto* d = const_cast<unsigned char*>(img->getData());
    const int stride = img->getHeader()->rowBytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[y * stride + x] = static_cast<unsigned char>(1 + (x * 7 + y * 13) % 250);
    return img;
}

template <typename Body>
void withControl(benchmark::State& state, Body body) {
    plat::HeadlessBackend backend;
    backend.setScreen(plat::ScreenInfo{1400, 1100, plat::Rect{0, 0, 1400, 1100}, 32});
    plat::installBackend(&backend);
    plat::resetQueue();
    {
        zApp app{zString("Bench")};
        zSpriteControl::registerClass(nullptr);
        auto* frame = new zMainFrame(&app, nullptr, zRect(0, 0, 1340, 1040), 0, zString("B"), 0);
        frame->setVisible(true);
        zPalette pal = rampPalette();
        auto* control =
            new zSpriteControl(frame, 1, zRect(0, 0, kWinW, kWinH), zSize(kW, kH), &pal, 8);
        z8Bit* tile = patterned(pal, kTile, kTile);
        control->setTile(tile, true);
        tile->free();
        control->show(true);
        zGraphics* g = control->getGraphics();
        body(state, *control, g);
        delete g;
        delete control;
        delete frame;
    }
    plat::resetQueue();
    plat::resetWindows();
    plat::installBackend(nullptr);
}

void BM_SpriteControlFullPaint(benchmark::State& state) {
    withControl(state, [](benchmark::State& st, zSpriteControl& c, zGraphics* g) {
        for (auto _ : st) {
            c.paint(g, nullptr);
            benchmark::ClobberMemory();
        }
    });
}
BENCHMARK(BM_SpriteControlFullPaint);

void BM_SpriteContextDisplayUpdate(benchmark::State& state) {
    withControl(state, [](benchmark::State& st, zSpriteControl& c, zGraphics* g) {
        for (auto _ : st) {
            c.getContext()->update(g, zRect(0, 0, kW, kH));
            benchmark::ClobberMemory();
        }
    });
}
BENCHMARK(BM_SpriteContextDisplayUpdate);

} // namespace
