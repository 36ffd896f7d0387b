#pragma once
// A rectangle in float coordinates: left, top, right, bottom.

class zFRect {
public:
    zFRect() : left(0.0f), top(0.0f), right(0.0f), bottom(0.0f) {}
    zFRect(float left, float top, float right, float bottom);

    float left;
    float top;
    float right;
    float bottom;
};
