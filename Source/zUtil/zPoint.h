#pragma once
// An integer point.

class zPoint {
public:
    zPoint() : x(0), y(0) {}
    zPoint(long x, long y);

    zPoint& operator+=(const zPoint& p);
    zPoint& operator-=(const zPoint& p);
    bool operator==(const zPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const zPoint& p) const { return !(*this == p); }

    // The straight-line distance to p, truncated toward 0 (INT_MAX when it is larger).
    int distance(const zPoint& p) const;

    int x;
    int y;
};
