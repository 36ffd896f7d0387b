/*
 * Collects changed rectangles into a short list of boxes that meet no other, at the price of
 * covering some unchanged area.
 */
#include "wm/damage.h"

#include <limits>

namespace plat::wm {

bool meets(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

namespace {

long long area(const Rect& r) {
    return static_cast<long long>(r.width()) * r.height();
}

} // namespace

void Damage::add(const Rect& r) {
    if (r.empty())
        return;
    // The bounds check also covers the time after a clear, when last_ still holds an old index.
    if (last_ < boxes_.size() && boxes_[last_].contains(r))
        return;
    Rect grown = r;
    // Fold in every box the new one meets, until none does.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            if (meets(boxes_[i], grown)) {
                grown = grown.unite(boxes_[i]);
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                merged = true;
                // The scan starts over because the grown box may now meet boxes already passed.
                break;
            }
        }
    }
    if (boxes_.size() >= maxBoxes) {
        // Too many: the new box joins the one whose bounds with it grow least.
        std::size_t best = 0;
        long long cost = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            long long c = area(boxes_[i].unite(grown)) - area(boxes_[i]) - area(grown);
            if (c < cost) {
                cost = c;
                best = i;
            }
        }
        grown = grown.unite(boxes_[best]);
        boxes_[best] = boxes_.back();
        boxes_.pop_back();
        // The joined box may meet others, so it goes through the whole process again. One box
        // fewer is held now, so the limit cannot trigger a second time.
        add(grown);
        return;
    }
    boxes_.push_back(grown);
    last_ = boxes_.size() - 1;
}

void Damage::addAll(const Rect& bounds) {
    boxes_.clear();
    add(bounds);
}

} // namespace plat::wm
