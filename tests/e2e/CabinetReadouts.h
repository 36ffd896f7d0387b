#pragma once
// Reads the cabinet's number read-outs (the bankroll under the reels, the paid, credit and bet
// meters) off a shot of the screen, as a player reads them: each character is matched against
// the game's own glyph pictures from "common.obl" of the data tree. The shot must show the
// cabinet unscaled (one desktop pixel per shot pixel); positions are in shot pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Pixmap;
}

class CabinetReadouts {
public:
    // Where the read-outs sit on the cabinet, in the cabinet's own pixels.
    struct Field {
        int left, top, right;
        bool rightAligned;
    };
    static constexpr Field kBankroll{400, 431, 524, false};
    static constexpr Field kPaid{526, 437, 573, true};
    static constexpr Field kCredit{582, 437, 629, true};
    static constexpr Field kBet{638, 437, 657, true};

    // The glyphs of the library at commonLibrary; ready() tells whether all were read.
    explicit CabinetReadouts(const std::string& commonLibrary);
    bool ready() const { return glyphs_.size() == kCharacters.size(); }

    // The text of field on a cabinet whose top-left corner is at (x, y) of the shot; empty
    // when the field shows nothing that reads as glyphs.
    std::string read(const plat::Pixmap& shot, int x, int y, const Field& field) const;
    // A meter's number, or nothing when it shows none.
    std::optional<long> number(const plat::Pixmap& shot, int x, int y, const Field& field) const;
    // The bankroll read-out ("$4,998.50") in cents, or nothing when it does not read as money.
    std::optional<long> cents(const plat::Pixmap& shot, int x, int y) const;

private:
    struct Glyph {
        char character;
        int width, height;
        std::vector<std::uint32_t> rgb; // 0x00RRGGBB, top row first; 0: no ink
    };
    // The share of glyph's pixels that the shot shows as the glyph draws them, with its left
    // edge at x.
    double match(const plat::Pixmap& shot, const Glyph& glyph, int x, int y) const;
    const Glyph* best(const plat::Pixmap& shot, int x, int y, bool endsAtX) const;

    // The characters of records 48 onwards, in order.
    static constexpr std::string_view kCharacters = "0123456789$-,.";
    std::vector<Glyph> glyphs_;
};
