/*
 * Turns the pixels of a shot back into characters by comparing them with glyph pictures loaded
 * once by the constructor. number() and cents() take their text from read(), which steps through a
 * field one glyph at a time; best() picks the glyph at each step by its match() score. The reading
 * methods leave the glyph list unchanged. With no glyphs loaded, read() gives empty text and the
 * other two give nothing.
 */
#include "CabinetReadouts.h"

#include <memory>

#include "plat/pixmap.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zError.h"
#include "zObjFile.h"

namespace {

constexpr int kFirstGlyphRecord = 48;
// The read-outs draw their characters one pixel apart.
constexpr int kSpacing = 1;
// A glyph reads as itself when nearly all its pixels look as it draws them.
constexpr double kEnough = 0.95;

// Each 5-bit channel is widened by repeating its top bits in the low ones, so 31 becomes 255
// rather than 248, and 16 becomes 132.
std::uint32_t rgbOf555(unsigned short v) {
    auto wide = [](unsigned c) { return (c << 3) | (c >> 2); };
    return wide((v >> 10) & 0x1F) << 16 | wide((v >> 5) & 0x1F) << 8 | wide(v & 0x1F);
}

// Glyph ink is bright red; the meters' backgrounds are near black.
bool looksInked(std::uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
    return r > 96 && r > 2 * g;
}

} // namespace

CabinetReadouts::CabinetReadouts(const std::string& commonLibrary) {
    try {
        zObjFile library{zString(commonLibrary.c_str())};
        for (std::size_t i = 0; i < kCharacters.size(); ++i) {
            // Records follow the order of kCharacters: "0" is record 48, "$" is 58 and "." is 61.
            std::unique_ptr<zBitMap> picture(
                zBitMap::create(&library, kFirstGlyphRecord + static_cast<int>(i)));
            // Stopping here leaves a short list, which ready() reports as false.
            if (!picture)
                return;
            const zSize size = picture->getSize();
            Glyph glyph{kCharacters[i], size.width, size.height, {}};
            unsigned short* values =
                picture->getStdImage(zRect(0, 0, size.width, size.height), true);
            for (int k = 0; k < size.width * size.height; ++k)
                glyph.rgb.push_back(values[k] ? rgbOf555(values[k]) : 0);
            // The pixels are already copied into the glyph, so the buffer can go.
            zApp::free(values);
            glyphs_.push_back(std::move(glyph));
        }
    } catch (const zError&) {
        glyphs_.clear();
    }
}

double CabinetReadouts::match(const plat::Pixmap& shot, const Glyph& glyph, int x, int y) const {
    // A glyph reaching past the shot scores zero, so no pixel outside it is read.
    if (x < 0 || y < 0 || x + glyph.width > shot.width() || y + glyph.height > shot.height())
        return 0.0;
    int good = 0;
    for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx) {
            const std::uint32_t want = glyph.rgb[static_cast<std::size_t>(gy * glyph.width + gx)];
            const std::uint32_t seen = shot.rgbAt(x + gx, y + gy);
            // Inked pixels must come close to the glyph's colour; the others need only not look
            // like ink, so the background may vary.
            good += want ? near(seen, want, 16) : !looksInked(seen);
        }
    return static_cast<double>(good) / (glyph.width * glyph.height);
}

const CabinetReadouts::Glyph* CabinetReadouts::best(const plat::Pixmap& shot, int x, int y,
                                                    bool endsAtX) const {
    const Glyph* found = nullptr;
    // The score must exceed this start value: of 100 pixels, 95 are too few and 96 enough. On a
    // tie the earlier glyph stays.
    double score = kEnough;
    for (const Glyph& g : glyphs_) {
        const double s = match(shot, g, endsAtX ? x - g.width : x, y);
        if (s > score) {
            score = s;
            found = &g;
        }
    }
    return found;
}

std::string CabinetReadouts::read(const plat::Pixmap& shot, int x, int y,
                                  const Field& field) const {
    std::string text;
    const int top = y + field.top;
    if (field.rightAligned) {
        // Reads from the last character backwards; x is the edge just past a glyph. An 8-pixel
        // glyph ending at 573 puts the next edge at 564.
        for (int at = x + field.right; at > x + field.left;) {
            const Glyph* g = best(shot, at, top, true);
            if (!g)
                break;
            text.insert(text.begin(), g->character);
            at -= g->width + kSpacing;
        }
    } else {
        // The first glyph must start exactly at the field's left edge, as no other offset is
        // tried.
        for (int at = x + field.left; at < x + field.right;) {
            const Glyph* g = best(shot, at, top, false);
            if (!g)
                break;
            text.push_back(g->character);
            at += g->width + kSpacing;
        }
    }
    return text;
}

std::optional<long> CabinetReadouts::number(const plat::Pixmap& shot, int x, int y,
                                            const Field& field) const {
    const std::string text = read(shot, x, y, field);
    // A sign, comma or "$" also gives nothing, so stol sees digits alone.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(text);
}

std::optional<long> CabinetReadouts::cents(const plat::Pixmap& shot, int x, int y) const {
    const std::string text = read(shot, x, y, kBankroll);
    // "$", then digits in groups of three, a point and two digits; a leading "-" may follow "$".
    std::string digits;
    bool negative = false;
    std::size_t point = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 ? c != '$' : false)
            return std::nullopt;
        if (i == 0)
            continue;
        if (c == '-' && i == 1)
            negative = true;
        else if (c == '.')
            point = digits.size();
        else if (c >= '0' && c <= '9')
            digits.push_back(c);
        else if (c != ',')
            return std::nullopt;
    }
    // "$4,998.50" leaves digits "499850" with point 4; 6 - 4 is 2, so the value is 499850 cents.
    if (digits.empty() || point == std::string::npos || digits.size() - point != 2)
        return std::nullopt;
    const long value = std::stol(digits);
    return negative ? -value : value;
}
