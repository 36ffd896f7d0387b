// A sampler of everything the drawing context draws, in a window on a 16-bit desktop,
// written out as a PNG to look at (PELLAN_SAMPLER_PNG names the file; sampler.png in the
// working folder otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "DrawingFixture.h"
#include "plat/desktop.h"
#include "plat/window.h"
#include "zApp.h"
#include "zBrush.h"
#include "zFont.h"
#include "zPen.h"

namespace {

// A memory graphics holding a bottom-up DIB section, as memory images make them.
struct DibImage {
    zGraphics graphics;
    void* bits = nullptr;
    DibImage(int w, int h, int bpp) {
        const int colours = bpp == 8 ? 256 : 0;
        // With 8 bits the colour table follows the header in the same block: 40 + 256 * 4 = 1064
        // bytes. With 16 bits there is no table, only the header.
        const int size =
            static_cast<int>(sizeof(plat::BitmapInfoHeader) +
                             static_cast<std::size_t>(colours) * sizeof(plat::RgbQuad));
        auto* header = static_cast<plat::BitmapInfoHeader*>(zApp::malloc(size));
        std::memset(static_cast<void*>(header), 0, static_cast<std::size_t>(size));
        header->size = 40;
        header->width = w;
        header->height = h;
        // A positive height makes the section bottom-up: row 0 in memory is the lowest row of the
        // picture.
        header->planes = 1;
        header->bitCount = static_cast<std::uint16_t>(bpp);
        header->xPelsPerMeter = header->yPelsPerMeter = 1000;
        header->clrUsed = static_cast<std::uint32_t>(colours);
        header->clrImportant = bpp == 8 ? 256 : 0;
        auto* table = reinterpret_cast<plat::RgbQuad*>(header + 1);
        for (int i = 0; i < colours; ++i) // a ramp from blue to yellow
            table[i] = plat::RgbQuad{static_cast<std::uint8_t>(255 - i),
                                     static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0};
        // The information context serves only to create the memory context and the section, so it
        // can go before the section is selected.
        plat::Dc ic = plat::createInfoDc();
        plat::Dc dc = plat::createCompatibleDc(ic);
        plat::Gdi dib = plat::createDibSection(ic, header, &bits);
        plat::deleteDc(ic);
        plat::selectObject(dc, dib);
        // This struct has no destructor of its own and keeps only the bits pointer; context,
        // section and header are handed to graphics here.
        graphics.attachImage(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc),
                             reinterpret_cast<SYSTEM_INFO_STRUCT*>(dib), header, bits);
    }
};

} // namespace

TEST(Sampler, DrawsEveryKindOfShapePenBrushTextAndBlitIntoAWindow) {
    // At 16 bits the desktop cannot hold every 24-bit colour, which is why the checks at the end
    // compare against rounded values.
    HeadlessScreen screen(16);
    plat::WindowClass cls;
    cls.name = "Sampler";
    cls.proc = plat::defWindowProc;
    plat::registerClass(cls);
    plat::CreateParams params;
    params.className = "Sampler";
    params.style = plat::Style::Popup | plat::Style::Visible;
    params.x = params.y = 10;
    params.width = 180;
    params.height = 130;
    plat::Window window = plat::createWindow(params);
    // The popup has no border or caption style, so drawing coordinate (0, 0) lands on desktop
    // pixel (10, 10). The pixel checks add this offset.
    const plat::Point origin{10, 10};
    plat::Dc dc = plat::getDc(window);
    ASSERT_NE(dc, nullptr);
    auto* g = new zGraphics(reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc), nullptr, true);
    g->fillRect(zRect(0, 0, 180, 130), zColor::SC_BTNFACE);

    // Pens: styles and widths, and a transparent one that draws nothing.
    struct PenCase {
        zColor color;
        int width;
        bool dashed, dotted;
    };
    const PenCase pens[] = {
        {zColor(0, 0, 0), 1, false, false},     {zColor(160, 0, 0), 1, true, false},
        {zColor(0, 120, 0), 1, false, true},    {zColor(0, 0, 160), 1, true, true},
        {zColor(128, 0, 128), 2, false, false}, {zColor(0, 128, 128), 3, false, false},
        {zColor(true), 3, false, false},
    };
    int y = 4;
    for (const PenCase& p : pens) {
        zPen pen(p.color, p.width, p.dashed, p.dotted);
        g->setPen(&pen);
        g->moveTo(zPoint(4, y));
        g->lineTo(zPoint(60, y));
        y += 5;
    }

    // Shapes with solid, system-colour and transparent brushes.
    zPen outline(zColor(0, 0, 0), 1);
    zBrush red(zColor(220, 40, 40));
    zBrush clear(zColor(true));
    zBrush window_(zColor::SC_WINDOW);
    g->setPen(&outline);
    g->setBrush(&red);
    g->rectangle(zRect(66, 4, 90, 20));
    g->setBrush(&window_);
    g->ellipse(zRect(94, 4, 122, 20));
    g->setBrush(&clear);
    g->roundRectangle(zRect(126, 4, 154, 20), zSize(8, 8));
    g->setBrush(&red);
    // The points visit every second tip of the star, so the edges cross and the fill must cope
    // with a self-intersecting outline.
    const zPoint star[5] = {zPoint(166, 2), zPoint(172, 20), zPoint(157, 9), zPoint(175, 9),
                            zPoint(160, 20)};
    g->polygon(star, 5);
    const zPoint zig[4] = {zPoint(66, 24), zPoint(76, 36), zPoint(86, 24), zPoint(96, 36)};
    g->polyLine(zig, 4);
    g->fillRect(zRect(100, 24, 116, 36));
    // Overlaps the rectangle just filled between x 108 and 116, y 28 and 36, so the inversion
    // shows both on the fill and on the button face.
    g->invertRect(zRect(108, 28, 124, 40));
    g->focusRect(zRect(128, 24, 152, 38));
    const zInset raised = g->controlRect3D(zRect(156, 24, 176, 40), true, false);
    const zInset thin = g->controlRect3D(zRect(156, 42, 176, 56), false, true);
    // The insets tell the caller how much each edge took: 2 pixels a side for the raised form, 1
    // for the thin one.
    EXPECT_EQ(raised, zInset(2, 2, 2, 2));
    EXPECT_EQ(thin, zInset(1, 1, 1, 1));

    // Text: opaque and transparent, the three justifications, an ellipsis and tabs.
    zFont sans(zFont::SWISS, 11, false, false);
    zFont bold(zFont::SWISS, 11, true, false);
    zFont serif(zFont::ROMAN, 13, false, true);
    g->setFont(&sans);
    g->setTextColor(zColor(0, 0, 0));
    g->setBackgroundColor(zColor(255, 255, 160));
    g->writeText("Opaque", zPoint(4, 44));
    g->setBackgroundColor(zColor(true));
    g->writeText("Clear", zPoint(50, 44));
    g->setFont(&bold);
    // The three rectangles share the same left and right edges, 4 and 84, so only the
    // justification moves the text.
    g->writeText("Left", zRect(4, 60, 84, 74), zGraphics::TJ_LEFT, false, false);
    g->writeText("Centre", zRect(4, 74, 84, 88), zGraphics::TJ_CENTER, false, false);
    g->writeText("Right", zRect(4, 88, 84, 102), zGraphics::TJ_RIGHT, false, false);
    g->setFont(&serif);
    g->setTextColor(zColor(0, 0, 160));
    // The rectangle is 80 pixels wide, too narrow for this text; the last flag is set only in this
    // call, to ask for the ellipsis.
    g->writeText("A long line that does not fit", zRect(4, 104, 84, 120), zGraphics::TJ_LEFT, false,
                 true);
    g->setFont(&sans);
    g->writeText("Tab\tstops", zRect(90, 60, 176, 74), zGraphics::TJ_LEFT, true, false);

    // Blits: an 8-bit section through its colour table and a 16-bit RGB555 one.
    DibImage eight(32, 24, 8);
    // A row is 32 bytes, already a multiple of four, so no padding is needed in the index. Column
    // x holds table entry 8x, from 0 to 248, the same in each row.
    for (int row = 0; row < 24; ++row)
        for (int x = 0; x < 32; ++x)
            static_cast<std::uint8_t*>(eight.bits)[row * 32 + x] = static_cast<std::uint8_t>(x * 8);
    DibImage sixteen(32, 24, 16);
    auto* p16 = static_cast<std::uint16_t*>(sixteen.bits);
    // Red runs from 7 in memory row 0 to 30 in row 23 and blue equals x, at most 31, so each fits
    // its five bits. Green stays 0.
    for (int row = 0; row < 24; ++row) // bottom row first: red grows upwards
        for (int x = 0; x < 32; ++x)
            p16[row * 32 + x] = static_cast<std::uint16_t>((row + 7) << 10 | x);
    g->copyImage(&eight.graphics, zRect(0, 0, 32, 24), zPoint(90, 80));
    g->copyImage(&sixteen.graphics, zRect(0, 0, 32, 24), zPoint(130, 80));

    // The graphics draws through dc, so it is deleted while the context is still held; only then
    // is the context given back.
    delete g;
    EXPECT_TRUE(plat::releaseDc(window, dc));

    plat::Framebuffer screenPixels = plat::composeDesktop();
    // The pixmap is built over the framebuffer's pixels at four bytes each, so screenPixels has to
    // stay in scope as long as desktop is used.
    plat::Pixmap desktop(screenPixels.pixels.data(), screenPixels.width, screenPixels.height,
                         screenPixels.width * 4);
    const char* env = std::getenv("PELLAN_SAMPLER_PNG");
    // A variable that is set but empty counts as not set and gives the default name.
    const std::string path = env && *env ? env : "sampler.png";
    ASSERT_TRUE(plat::writePng(desktop, path));
    auto back = plat::readPng(path);
    ASSERT_NE(back, nullptr);
    // Reading the file back and comparing each pixel proves that the PNG lost nothing; the null
    // check above must come first because back is dereferenced here.
    for (int yy = 0; yy < desktop.height(); ++yy)
        for (int x = 0; x < desktop.width(); ++x)
            ASSERT_EQ(back->rgbAt(x, yy), desktop.rgbAt(x, yy));

    // The 8-bit blit: column x shows table entry 8x, shown in RGB555.
    auto shown = [](std::uint32_t rgb) {
        // Keeps the top five bits of a channel and refills the low three from its top three bits.
        // For example 0xDF becomes 27 << 3 | 6 = 0xDE, and 0x20 becomes 0x21.
        auto q = [](std::uint32_t c) { return (c >> 3) << 3 | c >> 5; };
        return q(rgb >> 16 & 0xFF) << 16 | q(rgb >> 8 & 0xFF) << 8 | q(rgb & 0xFF);
    };
    // Column 4 holds entry 32, whose red and green are 32 and whose blue is 255 - 32 = 223, hence
    // 0x2020DF, shown as 0x2121DE.
    EXPECT_EQ(desktop.rgbAt(origin.x + 90 + 4, origin.y + 80), shown(0x2020DF));
    // The 16-bit blit: the top row is the last in memory.
    EXPECT_EQ(desktop.rgbAt(origin.x + 130, origin.y + 80), shown(30u << 3 << 16));
    // Row 103 is 23 below the top of the blit, so it is memory row 0. Red is 7 there, so the mask
    // leaves only the blue of column 1.
    EXPECT_EQ(desktop.rgbAt(origin.x + 131, origin.y + 103) & 0xFF, shown(1u << 3) & 0xFF);
    // Nothing outside the window.
    const std::uint32_t background = desktop.rgbAt(0, 0);
    // The background must differ from the button face, or the two comparisons below could not tell
    // window from desktop.
    EXPECT_NE(background, 0xC0C0C0u);
    // (9, 9) is the last pixel before the window's top left corner; (190, 140) is the first one
    // past its bottom right, 10 + 180 and 10 + 130.
    EXPECT_EQ(desktop.rgbAt(9, 9), background);
    EXPECT_EQ(desktop.rgbAt(190, 140), background);
}
