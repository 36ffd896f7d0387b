#pragma once
// Regions: areas held as lists of disjoint, non-empty rectangles, in no particular order.
// The window manager keeps update areas and visible areas in them, the drawing layer clips.
#include <vector>

#include "plat/geometry.h"

namespace plat {

using Region = std::vector<Rect>;

namespace region {

// Adds the part of r not covered yet.
void add(Region& region, const Rect& r);
// Takes the area of cut away.
void subtract(Region& region, const Rect& cut);
// Keeps only the area inside r.
void clip(Region& region, const Rect& r);
// The area both regions cover.
Region intersect(const Region& a, const Region& b);
void offset(Region& region, int dx, int dy);
// The smallest rectangle holding the region; Rect{} for an empty one.
Rect bounds(const Region& region);

} // namespace region

} // namespace plat
