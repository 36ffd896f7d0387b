// Our blit of 16-bit RGB555 bits to the desktop and our rectangle fill, against pixman doing
// the same work on the same sizes in the same run.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "plat/gdi.h"
#include "plat/surface.h"

namespace {

std::vector<std::uint16_t> rgb555Image(int w, int h) {
    std::vector<std::uint16_t> v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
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
    plat::Surface& desktop = plat::desktopSurface();
    plat::Dc dc = plat::createDesktopDc(nullptr, plat::Point{0, 0}, {desktop.bounds()});
    for (auto _ : state) {
        plat::setDibitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info, plat::DibRgbColors);
        benchmark::DoNotOptimize(desktop.bits());
    }
    plat::deleteDc(dc);
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_PixmanBlit555To8888(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<std::uint16_t> bits = rgb555Image(w, h);
    plat::Surface& desktop = plat::desktopSurface();
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x1r5g5b5, w, h,
                                                   reinterpret_cast<std::uint32_t*>(bits.data()), w * 2);
    pixman_image_t* dst = pixman_image_create_bits(
        PIXMAN_x8r8g8b8, desktop.width(), desktop.height(),
        reinterpret_cast<std::uint32_t*>(desktop.bits()), desktop.stride());
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::DoNotOptimize(desktop.bits());
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_OurFillRect(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    plat::Surface& desktop = plat::desktopSurface();
    plat::Dc dc = plat::createDesktopDc(nullptr, plat::Point{0, 0}, {desktop.bounds()});
    plat::Gdi brush = plat::createSolidBrush(plat::rgb(0x40, 0x80, 0xC0));
    for (auto _ : state) {
        plat::fillRect(dc, plat::Rect{0, 0, w, h}, brush);
        benchmark::DoNotOptimize(desktop.bits());
    }
    plat::deleteDc(dc);
    plat::deleteObject(brush);
    state.SetItemsProcessed(state.iterations() * w * h);
}

void BM_PixmanFill(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    plat::Surface& desktop = plat::desktopSurface();
    for (auto _ : state) {
        pixman_fill(reinterpret_cast<std::uint32_t*>(desktop.bits()), desktop.stride() / 4, 32, 0, 0,
                    w, h, 0x4080C0);
        benchmark::DoNotOptimize(desktop.bits());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({64, 64})->Args({640, 480})->Args({1024, 768});
}

} // namespace

BENCHMARK(BM_OurBlit555ToDesktop)->Apply(sizes);
BENCHMARK(BM_PixmanBlit555To8888)->Apply(sizes);
BENCHMARK(BM_OurFillRect)->Apply(sizes);
BENCHMARK(BM_PixmanFill)->Apply(sizes);
