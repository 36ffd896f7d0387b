#pragma once
// The platform's geometry: points, sizes and rectangles in whole pixels. A rectangle holds
// its left and top edges and excludes its right and bottom ones; one with no area is empty,
// whatever its corners, and operations answer the plain Rect{} for an empty result.
namespace plat {

struct Point {
    int x = 0;
    int y = 0;

    Point offset(int dx, int dy) const { return Point{x + dx, y + dy}; }
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Size size() const { return Size{width(), height()}; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;

    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool contains(const Rect& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right &&
               inner.bottom <= bottom;
    }

    Rect offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }

    // The area both cover; Rect{} when they do not overlap.
    Rect intersect(const Rect& o) const {
        Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
               right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
        return r.empty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect unite(const Rect& o) const {
        if (o.empty())
            return empty() ? Rect{} : *this;
        if (empty())
            return o;
        return Rect{left < o.left ? left : o.left, top < o.top ? top : o.top,
                    right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
    }
};

} // namespace plat
