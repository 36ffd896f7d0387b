// Where the desktop lands in the window, and mouse points mapped back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Viewport.h"

namespace {

using plat::Point;
using plat::Rect;
using namespace plat::sdl;

void expectRect(const Rect& r, int l, int t, int w, int h) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);
}

TEST(Viewport, FitsByWholeMultiplesAndShrinksWhenItMust) {
    struct Case {
        int outW, outH;
        int l, t, w, h;
        bool smooth;
    };
    // A 320 x 240 desktop.
    const Case cases[] = {
        {320, 240, 0, 0, 320, 240, false},      // exact
        {1280, 960, 0, 0, 1280, 960, false},    // four times
        {1300, 1000, 10, 20, 1280, 960, false}, // four times, centred
        {959, 800, 159, 160, 640, 480, false},  // three would not fit across: twice
        {400, 300, 40, 30, 320, 240, false},    // once, with a border
        {160, 200, 0, 40, 160, 120, true},      // narrower: width decides
        {400, 120, 120, 0, 160, 120, true},     // lower: height decides
        {1, 1, 0, 0, 1, 1, true},               // never empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        Viewport v = fitDesktop(c.outW, c.outH, 320, 240);
        expectRect(v.dest, c.l, c.t, c.w, c.h);
        EXPECT_EQ(v.smooth, c.smooth);
    }
    expectRect(fitDesktop(0, 500, 320, 240).dest, 0, 0, 0, 0);
}

TEST(Viewport, PointsMapBackToTheDesktopPixelUnderThem) {
    Viewport v = fitDesktop(1300, 1000, 320, 240); // 4x at (10, 20)
    struct Case {
        Point out;
        Point desk;
    };
    const Case cases[] = {
        {{10, 20}, {0, 0}},        {{13, 23}, {0, 0}},     {{14, 24}, {1, 1}},
        {{1289, 979}, {319, 239}}, {{0, 0}, {0, 0}}, // border: nearest edge
        {{1299, 999}, {319, 239}}, {{-50, 500}, {0, 120}},
    };
    for (const Case& c : cases) {
        Point d = toDesktop(v, 320, 240, c.out);
        EXPECT_EQ(d.x, c.desk.x) << c.out.x << "," << c.out.y;
        EXPECT_EQ(d.y, c.desk.y) << c.out.x << "," << c.out.y;
    }
}

TEST(Viewport, ForwardAndBackAgreeAtAnyScale) {
    for (Point out : {Point{1300, 1000}, Point{200, 250}, Point{333, 177}, Point{320, 240}}) {
        Viewport v = fitDesktop(out.x, out.y, 320, 240);
        for (int x = 0; x < 320; x += 7)
            for (int y = 0; y < 240; y += 11) {
                Point back = toDesktop(v, 320, 240, toOutput(v, 320, 240, Point{x, y}));
                // Shrunk, several desktop pixels share an output pixel; never more than the
                // shrink factor apart.
                int slack = v.smooth ? 2 : 0;
                EXPECT_LE(std::abs(back.x - x), slack) << out.x << " " << x;
                EXPECT_LE(std::abs(back.y - y), slack) << out.y << " " << y;
            }
    }
}

TEST(Viewport, FirstWindowSizeIsTheLargestThatFits) {
    Point p = initialWindowSize(1584, 1152, 320, 240);
    EXPECT_EQ(p.x, 1280);
    EXPECT_EQ(p.y, 960);
    p = initialWindowSize(1350, 900, 1280, 960); // too low for the desktop: shrunk
    EXPECT_EQ(p.x, 1200);
    EXPECT_EQ(p.y, 900);
    p = initialWindowSize(1920, 1080, 1280, 960);
    EXPECT_EQ(p.x, 1280);
    EXPECT_EQ(p.y, 960);
}

// A desktop of w x h with a picture that differs at every pixel.
std::vector<std::uint32_t> desktopPicture(int w, int h, std::uint32_t seed) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint32_t>((i * 2654435761u + seed * 40503u) & 0xFFFFFF);
    return p;
}

// Drawing only the output that a changed desktop rectangle reaches gives the window the
// picture it would have if all of it were drawn again: at whole multiples and shrunk.
TEST(Viewport, RedrawingWhatAChangeReachesEqualsRedrawingAll) {
    constexpr int deskW = 64;
    constexpr int deskH = 48;
    struct Case {
        int outW, outH;
        Rect changed;
    };
    const Case cases[] = {
        {64, 48, {10, 10, 11, 11}},   // once: a single pixel
        {200, 150, {0, 0, 5, 48}},    // three times with a border: the left edge
        {200, 150, {63, 47, 64, 48}}, // the last pixel
        {63, 47, {20, 5, 40, 6}},     // shrunk a little, filtered: one row
        {63, 47, {0, 0, 64, 1}},      // the top row
        {63, 47, {63, 0, 64, 48}},    // the right column
        {17, 40, {30, 30, 33, 31}},   // shrunk a lot
        {1, 1, {0, 0, 1, 1}},         // a single output pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " changed at "
                                        << c.changed.left << "," << c.changed.top);
        Viewport v = fitDesktop(c.outW, c.outH, deskW, deskH);
        std::vector<std::uint32_t> before = desktopPicture(deskW, deskH, 1);
        std::vector<std::uint32_t> after = before;
        std::vector<std::uint32_t> other = desktopPicture(deskW, deskH, 7);
        for (int y = c.changed.top; y < c.changed.bottom; ++y)
            for (int x = c.changed.left; x < c.changed.right; ++x)
                after[static_cast<std::size_t>(y) * deskW + x] =
                    other[static_cast<std::size_t>(y) * deskW + x];
        Rect whole{0, 0, c.outW, c.outH};
        std::vector<std::uint32_t> window(static_cast<std::size_t>(c.outW) * c.outH, 0);
        scaleInto(v, deskW, deskH, before.data(), deskW, window.data(), c.outW, whole);
        Rect part = outputRect(v, deskW, deskH, c.changed);
        EXPECT_FALSE(part.empty());
        EXPECT_TRUE(v.dest.contains(part));
        scaleInto(v, deskW, deskH, after.data(), deskW, window.data(), c.outW, part);
        std::vector<std::uint32_t> all(window.size(), 0);
        scaleInto(v, deskW, deskH, after.data(), deskW, all.data(), c.outW, whole);
        EXPECT_EQ(window, all);
    }
    Viewport v = fitDesktop(200, 150, deskW, deskH);
    EXPECT_TRUE(outputRect(v, deskW, deskH, Rect{}).empty());
    EXPECT_TRUE(outputRect(Viewport{}, deskW, deskH, Rect{0, 0, 4, 4}).empty());
}

TEST(Viewport, WholeMultiplesRepeatPixelsAndShrinkingBlendsThem) {
    const std::uint32_t desk[] = {0x000000, 0xFFFFFF, 0x102030, 0x405060};
    // Twice: each pixel a 2 x 2 block, untouched.
    Viewport twice = fitDesktop(4, 4, 2, 2);
    std::uint32_t out[16] = {};
    scaleInto(twice, 2, 2, desk, 2, out, 4, Rect{0, 0, 4, 4});
    EXPECT_EQ(out[0], 0x000000u);
    EXPECT_EQ(out[1], 0x000000u);
    EXPECT_EQ(out[2], 0xFFFFFFu);
    EXPECT_EQ(out[3], 0xFFFFFFu);
    EXPECT_EQ(out[14], 0x405060u);
    EXPECT_EQ(out[15], 0x405060u);
    // A row of black and white shrunk to one pixel across: grey, between the two.
    const std::uint32_t row[] = {0x000000, 0xFFFFFF};
    Viewport half = fitDesktop(1, 1, 2, 1);
    ASSERT_TRUE(half.smooth);
    std::uint32_t grey = 0;
    scaleInto(half, 2, 1, row, 2, &grey, 1, Rect{0, 0, 1, 1});
    EXPECT_GT(grey & 0xFF, 0x60u);
    EXPECT_LT(grey & 0xFF, 0xA0u);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
}

TEST(Latin1Text, CrossesToUtf8AndBack) {
    const std::string latin1 = "Caf\xE9 \xA3"
                               "5\r\n\x7F\xFF";
    const std::string utf8 = "Caf\xC3\xA9 \xC2\xA3"
                             "5\r\n\x7F\xC3\xBF";
    EXPECT_EQ(latin1ToUtf8(latin1), utf8);
    EXPECT_EQ(utf8ToLatin1(utf8), latin1);
}

TEST(Latin1Text, WhatLatin1CannotHoldBecomesAQuestionMark) {
    struct Case {
        const char* utf8;
        const char* latin1;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC"
         "1",
         "?1"}, // the euro sign
        {"a\xF0\x9F\x8E\xB0"
         "b",
         "a?b"},            // a four-byte character
        {"\xC3", "?"},      // cut short
        {"\xC3(", "?("},    // bad continuation
        {"\xC0\xAF", "??"}, // overlong form
        {"\xFF", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(Latin1Text, FirstCharacterOfTypedText) {
    EXPECT_EQ(firstLatin1("a"), 'a');
    EXPECT_EQ(firstLatin1("\xC3\xA9xyz"), 0xE9u);
    EXPECT_EQ(firstLatin1("\xE2\x82\xAC"), 0u); // not in Latin-1: no character
    EXPECT_EQ(firstLatin1(""), 0u);
    EXPECT_EQ(firstLatin1(nullptr), 0u);
}

} // namespace
