/*
 * Builds the 256 colours once, works out the nearest drawable index for every 15-bit colour up
 * front, and answers later lookups from that table. The constructor must fill the colours first,
 * since the table is searched out of them. slots() hands the one finished object to callers,
 * nearest() cuts a colour down to 15 bits and reads the table, and fileBytes() writes the entries
 * out in index order.
 */
#include "Palette.h"

#include <climits>

namespace {

constexpr Rgb kExtras[] = {{96, 64, 0},    {128, 90, 10},  {160, 115, 20},  {192, 140, 30},
                           {224, 170, 40}, {255, 200, 60}, {255, 225, 120}, {255, 240, 180},
                           {140, 0, 0},    {200, 20, 20},  {240, 70, 60},   {20, 40, 90},
                           {60, 90, 150},  {150, 180, 220}};

int distance(const Rgb& c, int r, int g, int b) {
    // Weighted as the eye weighs: green counts most, blue least.
    int dr = c.r - r, dg = c.g - g, db = c.b - b;
    return 3 * dr * dr + 6 * dg * dg + 2 * db * db;
}

} // namespace

Palette::Palette() : cache_(32768) {
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours_[i++] = {static_cast<std::uint8_t>(r * 51),
                                 static_cast<std::uint8_t>(g * 51),
                                 static_cast<std::uint8_t>(b * 51)};
    for (int k = 0; k < 24; ++k) {
        auto v = static_cast<std::uint8_t>(8 + k * 10);
        colours_[i++] = {v, v, v};
    }
    // The cube's 216 colours and the 24 greys leave i at 240, so these 14 end at 253. One more
    // would land in the marker's slot and be overwritten just below.
    for (const Rgb& c : kExtras)
        colours_[i++] = c;
    colours_[kMarker] = kMarkerColour;
    colours_[kKey] = kKeyColour;

    for (int c = 0; c < 32768; ++c) {
        // Stretches 0..31 over 0..255 with both ends exact: 31 gives 255, 16 gives 131.
        int r = ((c >> 10) & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31,
            b = (c & 31) * 255 / 31;
        int best = 0, bestDistance = INT_MAX;
        for (int k = 0; k < kMarker; ++k) {
            int d = distance(colours_[k], r, g, b);
            // The strict test leaves a tie with the lower index.
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        cache_[c] = static_cast<std::uint8_t>(best);
    }
}

const Palette& Palette::slots() {
    static const Palette palette;
    return palette;
}

int Palette::nearest(int r, int g, int b) const {
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
    Rgb c = {static_cast<std::uint8_t>(clamp(r)), static_cast<std::uint8_t>(clamp(g)),
             static_cast<std::uint8_t>(clamp(b))};
    return cache_[rgb555(c)];
}

std::vector<std::uint8_t> Palette::fileBytes() const {
    std::vector<std::uint8_t> out(2 + 256 * 4, 0);
    out[0] = 0x00;
    out[1] = 0x03; // the version word readers skip
    for (int k = 0; k < 256; ++k) {
        out[2 + 4 * k] = colours_[k].r;
        out[3 + 4 * k] = colours_[k].g;
        out[4 + 4 * k] = colours_[k].b;
    }
    return out;
}
