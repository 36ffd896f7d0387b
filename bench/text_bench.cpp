// Our text drawing against Cairo's show_text: the same 24 lines of 81 characters in DejaVu
// Sans at 16 pixels, black on white, into a 32-bit surface of the same size, in one run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/pixmap.h"

namespace {

constexpr int kLines = 24;
constexpr int kWidth = 900;
constexpr int kLineHeight = 20;
// 24 lines of 20 pixels make 480, so the last line, starting at 460, still fits on the surface.
constexpr int kHeight = kLines * kLineHeight;

// Builds the text from a fixed list with no randomness, so both benchmarks draw identical
// characters.
std::vector<std::string> textLines() {
    const std::string words[] = {"Spin",   "the",     "reels",  "and",  "collect", "your",
                                 "coins:", "three",   "sevens", "pay",  "500",     "credits,",
                                 "a",      "cherry",  "pays",   "2.",   "Bet",     "Max",
                                 "Cash",   "Jackpot", "WILD",   "(x2)", "lines",   "9"};
    std::vector<std::string> lines;
    // Runs on across lines instead of restarting, so lines begin at different words; the modulo
    // wraps it to the first word when the list ends.
    unsigned k = 0;
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        while (line.size() < 81) {
            line += words[k++ % std::size(words)];
            line += ' ';
        }
        // The loop stops only after a whole word and its space, so a line can overshoot; cutting
        // it to exactly 81 keeps the item counts below true.
        line.resize(81);
        lines.push_back(line);
    }
    return lines;
}

void BM_OurTextOut(benchmark::State& state) {
    plat::HeadlessBackend backend;
    backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 32});
    plat::installBackend(&backend);
    {
        plat::Dc dc = plat::createCompatibleDc(nullptr);
        plat::Gdi bitmap = plat::createCompatibleBitmap(dc, kWidth, kHeight);
        plat::Gdi oldBitmap = plat::selectObject(dc, bitmap);
        plat::fillRect(dc, plat::Rect{0, 0, kWidth, kHeight},
                       plat::stockObject(plat::Stock::WhiteBrush));
        plat::LogFont lf;
        // Negative as in GDI, where it asks for the character height without internal leading, to
        // match Cairo's size of 16.
        lf.height = -16;
        lf.faceName = "DejaVu Sans";
        plat::Gdi font = plat::createFont(lf);
        plat::Gdi oldFont = plat::selectObject(dc, font);
        plat::setBkMode(dc, plat::BkMode::Transparent);
        const std::vector<std::string> lines = textLines();
        for (auto _ : state) {
            for (int i = 0; i < kLines; ++i)
                plat::textOut(dc, 0, i * kLineHeight, lines[static_cast<std::size_t>(i)].data(),
                              static_cast<int>(lines[static_cast<std::size_t>(i)].size()));
            benchmark::ClobberMemory();
        }
        // Items are characters: 24 * 81 = 1944 for each pass.
        state.SetItemsProcessed(state.iterations() * kLines * 81);
        // The old font and bitmap go back into the context first, so that neither object is still
        // selected when it is deleted.
        plat::selectObject(dc, oldFont);
        plat::selectObject(dc, oldBitmap);
        plat::deleteObject(font);
        plat::deleteObject(bitmap);
        plat::deleteDc(dc);
    }
    // The backend lives on this function's stack, so it is uninstalled before it goes out of
    // scope, and after the drawing objects are gone.
    plat::installBackend(nullptr);
}

void BM_CairoShowText(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    const std::vector<std::string> lines = textLines();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            // Cairo places text by its baseline, not its top, hence the 15: the first baseline is
            // at 15 and the last at 23 * 20 + 15 = 475.
            cairo_move_to(cr, 0, i * kLineHeight + 15);
            cairo_show_text(cr, lines[static_cast<std::size_t>(i)].c_str());
        }
        // Completes any pending drawing inside the timed loop, so its cost is counted.
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines * 81);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Cairo's font caches hold fontconfig data, which is released when the process ends.
    cairo_debug_reset_static_data();
}

} // namespace

BENCHMARK(BM_OurTextOut);
BENCHMARK(BM_CairoShowText);
