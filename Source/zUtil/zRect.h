#pragma once
// An integer rectangle. Right and bottom are exclusive: it covers left <= x < right and
// top <= y < bottom. It is empty when left >= right or top >= bottom, and it is never
// normalised.
#include "zInset.h"
#include "zPoint.h"

class zRect {
public:
    zRect() : left(0), top(0), right(0), bottom(0) {}
    zRect(long left, long top, long right, long bottom);

    int width() const { return right - left; }
    int height() const { return bottom - top; }

    // Moves the rectangle.
    zRect& operator+=(const zPoint& p);
    zRect& operator-=(const zPoint& p);
    // Grows by the inset on each side; -= shrinks.
    zRect& operator+=(const zInset& i);
    zRect& operator-=(const zInset& i);

    bool operator==(const zRect& r) const;
    bool operator!=(const zRect& r) const { return !(*this == r); }

    bool hasPoint(const zPoint& p) const;
    bool isEmpty() const { return left >= right || top >= bottom; }
    // Left and right become 0; top and bottom stay.
    void setEmpty();
    // Moves the rectangle so that left and top are 0.
    void zeroOrigin();

    // Union: an empty r changes nothing; an empty rectangle becomes r.
    zRect& operator|=(const zRect& r);
    // Intersection, not normalised: the result may be empty and inverted. An empty r empties
    // this rectangle through setEmpty.
    zRect& operator&=(const zRect& r);

    int left;
    int top;
    int right;
    int bottom;
};
