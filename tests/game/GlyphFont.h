#pragma once
// Fourteen glyph pictures drawn for the tests, in the order of the game's digit set:
// '0'..'9', '$', '-', ',', '.'. Strokes in one colour per glyph; the background is black,
// which the glyph sprite treats as transparent.
#include <string>
#include <vector>

#include "SpriteFixture.h"

inline const std::vector<std::vector<std::string>>& glyphShapes() {
    static const std::vector<std::vector<std::string>> shapes = {
        {".##.", "#..#", "#.##", "##.#", "#..#", "#..#", ".##."},        // 0
        {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},        // 1
        {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},        // 2
        {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},        // 3
        {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"},        // 4
        {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},        // 5
        {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},        // 6
        {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},        // 7
        {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},        // 8
        {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},        // 9
        {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}, // $
        {"....", "....", "....", "####", "....", "....", "...."},        // -
        {"..", "..", "..", "..", "..", ".#", "#."},                      // ,
        {".", ".", ".", ".", ".", ".", "#"},                             // .
    };
    return shapes;
}

// The glyph of a shape in ink; the caller frees it.
inline zBitMap* glyphPicture(const std::vector<std::string>& shape, std::uint8_t ink) {
    std::vector<std::vector<std::uint8_t>> rows;
    for (const std::string& line : shape) {
        rows.emplace_back();
        for (char c : line)
            rows.back().push_back(c == '#' ? ink : Black);
    }
    return picture(rows);
}

// The fourteen glyphs, coloured in turn red, green, yellow and white.
struct GlyphSet {
    GlyphSet() {
        const std::uint8_t inks[] = {Red, Green, Yellow, White};
        for (std::size_t i = 0; i < glyphShapes().size(); ++i)
            glyphs.push_back(glyphPicture(glyphShapes()[i], inks[i % 4]));
    }
    ~GlyphSet() {
        for (zBitMap* g : glyphs)
            if (g)
                g->free();
    }
    GlyphSet(const GlyphSet&) = delete;
    GlyphSet& operator=(const GlyphSet&) = delete;
    zBitMap** data() { return glyphs.data(); }
    int count() const { return static_cast<int>(glyphs.size()); }
    std::vector<zBitMap*> glyphs;
};
