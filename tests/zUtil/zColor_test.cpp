/*
 * Checks how a colour's channels and its transparent flag pass between separate values, the packed
 * 24-bit form, the 15-bit form and the native one. expectRGB reads a colour back channel by
 * channel, so a swapped or badly cut channel shows up by itself. The flag is checked apart from
 * the channels, because setRGB15 clears it while the other colour setters used here keep it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "zColor.h"

namespace {
void expectRGB(const zColor& c, int r, int g, int b) {
    EXPECT_EQ(c.getRed(), r);
    EXPECT_EQ(c.getGreen(), g);
    EXPECT_EQ(c.getBlue(), b);
}
} // namespace

TEST(zColor, Constructors) {
    expectRGB(zColor(), 0, 0, 0);
    EXPECT_FALSE(zColor().isTransparent());

    const zColor packed(0x123456);
    expectRGB(packed, 0x12, 0x34, 0x56);
    EXPECT_EQ(packed.getRGB(), 0x123456UL);
    EXPECT_FALSE(packed.isTransparent());

    // Channels keep their low eight bits and are not clamped: 0x1FF gives 0xFF, 263 gives 7 and -1
    // gives 0xFF.
    expectRGB(zColor(0x1FF, 256 + 7, -1), 0xFF, 7, 0xFF);

    EXPECT_TRUE(zColor(true).isTransparent());
    expectRGB(zColor(true), 0, 0, 0);
    EXPECT_FALSE(zColor(false).isTransparent());
}

TEST(zColor, SettersKeepTheTransparentFlag) {
    zColor c(true);
    c.setColor(1, 2, 3);
    expectRGB(c, 1, 2, 3);
    c.setColor(zColor(9, 8, 7));
    expectRGB(c, 9, 8, 7);
    c.setRGB(0xABCDEF).setRed(0x11);
    expectRGB(c, 0x11, 0xCD, 0xEF);
    EXPECT_TRUE(c.isTransparent());
    c.setGreen(0x22);
    c.setBlue(0x33);
    EXPECT_EQ(c.getRGB(), 0x112233UL);
    c.setTransparent(false);
    EXPECT_FALSE(c.isTransparent());
}

TEST(zColor, FifteenBitForms) {
    struct Case {
        unsigned short rgb15;
        int r, g, b;
    };
    const Case widened[] = {
        {0x7FFF, 255, 255, 255}, {0x0421, 8, 8, 8},   {0x0000, 0, 0, 0}, {0x7C00, 255, 0, 0},
        {0x03E0, 0, 255, 0},     {0x001F, 0, 0, 255}, {0x8000, 0, 0, 0}, // bit 15 is not a channel
    };
    for (const Case& c : widened) {
        zColor col(true);
        col.setRGB15(c.rgb15);
        expectRGB(col, c.r, c.g, c.b);
        EXPECT_FALSE(col.isTransparent());
    }

    // Narrowing drops the low three bits of a channel: 255 gives 31, 128 gives 16 and 7 gives 0,
    // so the result is 31 << 10 | 16 << 5 = 0x7E00.
    EXPECT_EQ(zColor(255, 128, 7).getRGB15(), 0x7E00);
    EXPECT_EQ(zColor(255, 255, 255).getRGB15(), 0x7FFF);
    // Widening and then narrowing must give back the same 15 bits; 0x111, for one, is red 0, green
    // 8, blue 17.
    for (unsigned v = 0; v < 0x8000; v += 0x111) {
        zColor col;
        col.setRGB15(static_cast<unsigned short>(v));
        EXPECT_EQ(col.getRGB15(), v);
    }
}

TEST(zColor, PeerValueHasRedInTheLowByte) {
    std::uint32_t native = 0;
    zColor(0x12, 0x34, 0x56).getPeerColor(&native);
    EXPECT_EQ(native, 0x563412u);

    zColor c(true);
    const std::uint32_t in = 0x00ABCDEF;
    c.setPeerColor(&in);
    expectRGB(c, 0xEF, 0xCD, 0xAB);
    EXPECT_TRUE(c.isTransparent());
}
