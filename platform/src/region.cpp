/*
 * Keeps lists of rectangles disjoint while areas are added, cut away, clipped and moved. Adding
 * subtracts what the list already covers from the new rectangle, and subtracting splits each
 * rectangle around the hole, so both rest on the same splitting step. The edits change the
 * caller's list in place.
 */
#include "region.h"

#include <algorithm>

namespace plat::region {

namespace {

// a minus b as up to four disjoint rectangles appended to out.
void cutOut(const Rect& a, const Rect& b, Region& out) {
    Rect i = a.intersect(b);
    if (i.empty()) {
        if (!a.empty())
            out.push_back(a);
        return;
    }
    // The top and bottom strips take the full width and the side strips only the height of the
    // overlap, so no corner is covered twice. Cutting {2,3,5,6} from {0,0,10,10} leaves
    // {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (a.top < i.top)
        out.push_back(Rect{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom)
        out.push_back(Rect{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left)
        out.push_back(Rect{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right)
        out.push_back(Rect{i.right, i.top, a.right, i.bottom});
}

} // namespace

void add(Region& region, const Rect& r) {
    if (r.empty())
        return;
    // Keep the rectangles disjoint: add only what is not covered yet.
    Region pieces{r};
    for (const Rect& have : region)
        subtract(pieces, have);
    region.insert(region.end(), pieces.begin(), pieces.end());
}

void subtract(Region& region, const Rect& cut) {
    Region out;
    for (const Rect& r : region)
        cutOut(r, cut, out);
    region.swap(out);
}

void clip(Region& region, const Rect& r) {
    for (Rect& piece : region)
        piece = piece.intersect(r);
    region.erase(std::remove_if(region.begin(), region.end(),
                                [](const Rect& piece) { return piece.empty(); }),
                 region.end());
}

Region intersect(const Region& a, const Region& b) {
    Region out;
    for (const Rect& x : a)
        for (const Rect& y : b) {
            Rect r = x.intersect(y);
            if (!r.empty())
                out.push_back(r);
        }
    return out;
}

void offset(Region& region, int dx, int dy) {
    for (Rect& r : region)
        r = r.offset(dx, dy);
}

Rect bounds(const Region& region) {
    Rect b;
    for (const Rect& r : region)
        b = b.unite(r);
    return b;
}

} // namespace plat::region
