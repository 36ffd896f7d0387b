#pragma once
// The reel symbols, by the token the definition texts use: bars, sevens, cherries and each
// machine's own symbol. Each is drawn in a 56 x 42 design box, scaled evenly into the box asked.
#include <cairo.h>

#include <string>

namespace symbolart {

constexpr double kDesignWidth = 56;
constexpr double kDesignHeight = 42;

// badge: the text a machine's own (wild) symbol carries, e.g. "WILD" or "2X"; empty for none.
// Answers false for a token it has no picture for.
bool paint(cairo_t* cr, const std::string& token, double x, double y, double w, double h,
           const std::string& badge);

} // namespace symbolart
