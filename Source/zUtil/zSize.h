#pragma once
// An integer size.

class zSize {
public:
    zSize() : width(0), height(0) {}
    zSize(long w, long h);

    bool operator==(const zSize& s) const { return width == s.width && height == s.height; }
    bool operator!=(const zSize& s) const { return !(*this == s); }
    // Each field becomes the smaller of the two.
    zSize& operator&=(const zSize& s);
    // Each field becomes the larger of the two.
    zSize& operator|=(const zSize& s);

    int width;
    int height;
};
