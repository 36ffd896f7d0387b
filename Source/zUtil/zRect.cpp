/*
 * Changes a rectangle in place, edge by edge, and returns the same object so that calls can be
 * chained. The edges are never put in order, so a shrink or an intersection may leave left above
 * right. Union and intersection therefore test for emptiness before they compare edges.
 */
#include "zRect.h"

#include <algorithm>

zRect::zRect(long left, long top, long right, long bottom)
    : left(static_cast<int>(left)), top(static_cast<int>(top)), right(static_cast<int>(right)),
      bottom(static_cast<int>(bottom)) {}

zRect& zRect::operator+=(const zPoint& p) {
    left += p.x;
    right += p.x;
    top += p.y;
    bottom += p.y;
    return *this;
}

zRect& zRect::operator-=(const zPoint& p) {
    left -= p.x;
    right -= p.x;
    top -= p.y;
    bottom -= p.y;
    return *this;
}

zRect& zRect::operator+=(const zInset& i) {
    left -= i.left;
    top -= i.top;
    right += i.right;
    bottom += i.bottom;
    return *this;
}

zRect& zRect::operator-=(const zInset& i) {
    left += i.left;
    top += i.top;
    right -= i.right;
    bottom -= i.bottom;
    return *this;
}

bool zRect::operator==(const zRect& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
}

// An empty rectangle holds no point, since no x or no y can meet both bounds.
bool zRect::hasPoint(const zPoint& p) const {
    return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

void zRect::setEmpty() {
    left = 0;
    right = 0;
}

// The far edges must be reduced while left and top still hold their old values.
void zRect::zeroOrigin() {
    right -= left;
    bottom -= top;
    left = 0;
    top = 0;
}

zRect& zRect::operator|=(const zRect& r) {
    if (r.isEmpty())
        return *this;
    if (isEmpty()) {
        *this = r;
        return *this;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

zRect& zRect::operator&=(const zRect& r) {
    if (r.isEmpty()) {
        setEmpty();
        return *this;
    }
    // Spans 0..10 and 20..30 give left 20 and right 10, which isEmpty reports as empty.
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    return *this;
}
