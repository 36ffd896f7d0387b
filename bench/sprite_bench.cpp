// One update of a cabinet-sized sprite scene (1024 x 690, 8-bit, shown in a window) with
// three 58 x 80 sprites moving, against a plain memcpy of the whole image in the same run:
// the dirty rectangle should keep a frame far cheaper than copying the screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "z8Bit.h"
#include "z8BitMemImage.h"
#include "zApp.h"
#include "zMainFrame.h"
#include "zPalette.h"
#include "zSprite.h"
#include "zSpriteContext.h"
#include "zString.h"

namespace {

constexpr int kW = 1024, kH = 690, kSpriteW = 58, kSpriteH = 80;

zPalette rampPalette() {
    std::vector<zColor> colours;
    for (int i = 0; i < 256; ++i)
        colours.emplace_back(i, (i * 3) & 255, 255 - i);
    return zPalette(colours.data(), 256);
}

// A picture of the size filled with a pattern, so no copy can skip runs of one value.
z8Bit* patterned(const zPalette& pal, int w, int h, int seed) {
    auto* img = new z8Bit(zSize(w, h), &pal);
    auto* d = const_cast<unsigned char*>(img->getData());
    const int stride = img->getHeader()->rowBytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[y * stride + x] = static_cast<unsigned char>(1 + (x * 7 + y * 13 + seed) % 250);
    return img;
}

void BM_SpriteContextUpdate(benchmark::State& state) {
    plat::HeadlessBackend backend;
    backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 32});
    plat::installBackend(&backend);
    plat::resetQueue();
    {
        zApp app{zString("Bench")};
        auto* frame = new zMainFrame(&app, nullptr, zRect(0, 0, 1100, 760), 0, zString("Bench"), 0);
        frame->setVisible(true);
        zPalette pal = rampPalette();
        auto* image = new z8BitMemImage(nullptr, zSize(kW, kH), &pal);
        {
            zSpriteContext context(image, frame);
            image->free();
            z8Bit* back = patterned(pal, kW, kH, 0);
            new zSprite(back, -32766, 1, zPoint(0, 0), &context);
            back->free();
            std::vector<zSprite*> movers;
            for (int i = 0; i < 3; ++i) {
                z8Bit* pic = patterned(pal, kSpriteW, kSpriteH, 40 * (i + 1));
                movers.push_back(
                    new zSprite(pic, 10 + i, 2 + i, zPoint(100 + 300 * i, 200), &context));
                pic->free();
            }
            context.update();
            int step = 0;
            for (auto _ : state) {
                // Each reel-like sprite moves a few pixels, as a spinning animation does.
                for (int i = 0; i < 3; ++i) {
                    zSprite* s = movers[static_cast<std::size_t>(i)];
                    int y = 150 + (step * (3 + i)) % 300;
                    s->setPosition(zPoint(s->getPosition().x, y));
                }
                ++step;
                context.update();
                benchmark::ClobberMemory();
            }
        }
        delete frame;
    }
    plat::resetQueue();
    plat::resetWindows();
    plat::installBackend(nullptr);
}
BENCHMARK(BM_SpriteContextUpdate);

void BM_FullFrameMemcpy(benchmark::State& state) {
    // The same image size, 4-byte padded rows as the scene's surface has.
    std::vector<unsigned char> from(static_cast<std::size_t>(kW) * kH, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameMemcpy);

} // namespace
