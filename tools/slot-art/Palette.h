#pragma once
// The game's one 256-colour palette (slots.pal) and the mapping of true colours onto it.
//
// Layout: 0-215 a 6x6x6 colour cube (0 black, 215 white), 216-239 greys between the cube's,
// 240-253 the warm golds, reds and chrome blues the cabinet art leans on, 254 the marker that
// keys opaque pictures (used by no other pixel) and 255 the sprite key colour (255, 30, 255).
// The marker and the key are never the answer of nearest(), so no drawn pixel turns
// transparent by accident.
#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

class Palette {
public:
    static constexpr int kBlack = 0;
    static constexpr int kWhite = 215;
    static constexpr int kMarker = 254;
    static constexpr int kKey = 255;
    static constexpr Rgb kKeyColour = {255, 30, 255};
    static constexpr Rgb kMarkerColour = {8, 0, 16};

    static const Palette& slots();

    const Rgb& colour(int index) const { return colours_[index]; }
    // Index of the drawable colour nearest to (r, g, b).
    int nearest(int r, int g, int b) const;
    // The slots.pal file: a 16-bit word, then 256 entries of red, green, blue and a spare byte.
    std::vector<std::uint8_t> fileBytes() const;

    static std::uint16_t rgb555(Rgb c) {
        return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    }

private:
    Palette();
    std::array<Rgb, 256> colours_{};
    std::vector<std::uint8_t> cache_; // nearest index by 15-bit colour
};
