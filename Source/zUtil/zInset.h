#pragma once
// Margins by which a rectangle grows or shrinks on each side.

class zInset {
public:
    zInset() : left(0), top(0), right(0), bottom(0) {}
    zInset(long left, long top, long right, long bottom);

    bool operator==(const zInset& i) const;
    bool operator!=(const zInset& i) const { return !(*this == i); }

    int left;
    int top;
    int right;
    int bottom;
};
