// Our blits of 16-bit RGB555 and 8-bit palette bits to the desktop and our rectangle fill,
// against pixman doing the same work and memcpy copying as many 32-bit pixels, on the same
// sizes in the same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/pixmap.h"
#include "plat/window.h"

namespace {

// A 16-bit headless screen with one borderless window covering it.
struct Screen {
    // The installed backend is this member's address, so a Screen must stay where it was built.
    plat::HeadlessBackend backend;
    plat::Window window = nullptr;
    Screen() {
        backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 16});
        plat::installBackend(&backend);
        plat::WindowClass cls;
        cls.name = "Bench";
        cls.proc = plat::defWindowProc;
        plat::registerClass(cls);
        plat::CreateParams p;
        p.className = "Bench";
        // Without a border the window's surface and the desktop share the origin 0, 0 and the full
        // 1280 by 960.
        p.style = plat::Style::Popup | plat::Style::Visible;
        p.x = p.y = 0;
        p.width = 1280;
        p.height = 960;
        window = plat::createWindow(p);
    }
    ~Screen() {
        // The windows go while the backend is still installed, and the backend is uninstalled
        // before the member itself is destroyed.
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    // The surface's stride counts 32-bit pixels, not bytes; callers that need bytes multiply by 4.
    plat::Surface pixels() const { return plat::windowSurface(window); }
};

std::vector<std::uint16_t> rgb555Image(int w, int h) {
    std::vector<std::uint16_t> v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // A multiplicative hash spreads the index over 15 bits without a random generator: i = 1 gives
    // 2654435761 >> 17 = 20251. The mask keeps the unused top bit clear.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 17 & 0x7FFF);
    return v;
}

void BM_OurBlit555ToDesktop(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint16_t> bits = rgb555Image(w, h);
    plat::BitmapInfoHeader info;
    info.width = w;
    info.height = h;
    info.bitCount = 16;
    Screen screen;
    // The device context is fetched once, so the loop times the blit alone.
    plat::Dc dc = plat::getDc(screen.window);
    for (auto _ : state) {
        plat::setDibitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info, plat::DibRgbColors);
        benchmark::ClobberMemory();
    }
    plat::releaseDc(screen.window, dc);
    // An item is one pixel, which makes the rates comparable between sizes and with the other
    // benchmarks here.
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_PixmanBlit555To8888(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint16_t> bits = rgb555Image(w, h);
    Screen screen;
    plat::Surface target = screen.pixels();
    // Pixman works on the caller's memory and takes the stride in bytes, w * 2 here, which must be
    // a multiple of 4. The widths in sizes() satisfy that.
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_x1r5g5b5, w, h, reinterpret_cast<std::uint32_t*>(bits.data()), w * 2);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, target.width, target.height,
                                                   target.pixels, target.stride * 4);
    for (auto _ : state) {
        // The SRC operator with no mask overwrites the target, so the work is format conversion
        // and storing, with no blending.
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    // The images only refer to bits and the window's pixels, so they are released before either
    // goes.
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * w * h);
}

// 8-bit bits with their colour table, as the 8-bit images hand them over.
struct Dib8 {
    // The blit is handed only the header's address, so the colour table has to follow it directly;
    // keep the order of these two fields.
    plat::BitmapInfoHeader header;
    plat::RgbQuad colors[256];
};

void BM_OurBlit8ToDesktop(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Bits 13 to 20 of the product become the palette index: i = 1 gives 324027, whose low byte is
    // 187. The rows are packed without padding, which suits the widths in sizes(), all multiples
    // of 4.
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    Dib8 info{};
    info.header.width = w;
    info.header.height = h;
    info.header.bitCount = 8;
    // The casts wrap the third component at 256: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 256; ++i)
        info.colors[i] =
            plat::RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
    Screen screen;
    plat::Dc dc = plat::getDc(screen.window);
    for (auto _ : state) {
        plat::setDibitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info.header,
                                plat::DibRgbColors);
        benchmark::ClobberMemory();
    }
    plat::releaseDc(screen.window, dc);
    state.SetItemsProcessed(state.iterations() * w * h);
}

// The reference for both blits: copying the same number of 32-bit pixels, row by row, into
// the same surface.
void BM_MemcpyRows32(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The mask leaves the top byte zero, so the values are plain 0xRRGGBB pixels.
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    Screen screen;
    plat::Surface target = screen.pixels();
    for (auto _ : state) {
        // The source rows are w pixels apart and the target rows a full stride apart, so the copy
        // cannot be one block.
        for (int y = 0; y < h; ++y)
            std::memcpy(target.pixels + static_cast<std::size_t>(y) * target.stride,
                        bits.data() + static_cast<std::size_t>(y) * w,
                        static_cast<std::size_t>(w) * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_OurFillRect(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Screen screen;
    plat::Dc dc = plat::getDc(screen.window);
    // The same colour as the 0x4080C0 of the pixman fill, created outside the timed loop.
    plat::Gdi brush = plat::createSolidBrush(plat::rgb(0x40, 0x80, 0xC0));
    for (auto _ : state) {
        plat::fillRect(dc, plat::Rect{0, 0, w, h}, brush);
        benchmark::ClobberMemory();
    }
    plat::releaseDc(screen.window, dc);
    plat::deleteObject(brush);
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_PixmanFill(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Screen screen;
    plat::Surface target = screen.pixels();
    for (auto _ : state) {
        // Here pixman takes the stride in 32-bit units, so it is passed as it stands, unlike the
        // byte stride of pixman_image_create_bits.
        pixman_fill(target.pixels, target.stride, 32, 0, 0, w, h, 0x4080C0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

// The pairs arrive as range(0), the width, and range(1), the height. Each must fit in the 1280 by
// 960 screen, since the memcpy loop writes to the surface without clipping.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({64, 64})->Args({640, 480})->Args({1024, 768});
}

} // namespace

BENCHMARK(BM_OurBlit555ToDesktop)->Apply(sizes);
BENCHMARK(BM_PixmanBlit555To8888)->Apply(sizes);
BENCHMARK(BM_OurBlit8ToDesktop)->Apply(sizes);
BENCHMARK(BM_MemcpyRows32)->Apply(sizes);
BENCHMARK(BM_OurFillRect)->Apply(sizes);
BENCHMARK(BM_PixmanFill)->Apply(sizes);
