#pragma once
// The parts of the screen that changed since they were last composed or shown: a few
// disjoint boxes. Boxes that overlap or touch merge, and past a handful the nearest two
// merge, so adding stays cheap when drawing reports every span it writes; what is held may
// cover more than changed, never less.
#include <vector>

#include "plat/geometry.h"

namespace plat::wm {

// Whether a and b overlap or share an edge, so that their bounds add no stray area beside
// them along that edge.
bool meets(const Rect& a, const Rect& b);

class Damage {
public:
    void add(const Rect& r);
    // Everything within bounds (the whole screen).
    void addAll(const Rect& bounds);
    void clear() { boxes_.clear(); }
    bool empty() const { return boxes_.empty(); }
    const std::vector<Rect>& boxes() const { return boxes_; }

private:
    static constexpr std::size_t maxBoxes = 8;
    std::vector<Rect> boxes_;
    std::size_t last_ = 0; // the box the latest add went to: runs of spans hit it again
};

} // namespace plat::wm
