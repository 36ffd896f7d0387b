/*
 * Holds two float coordinates that start at 0 and can be made implicitly from a zPoint.
 */
#pragma once
// A point in float coordinates.
#include "zPoint.h"

class zFPoint {
public:
    zFPoint() : x(0.0f), y(0.0f) {}
    zFPoint(float x, float y) : x(x), y(y) {}
    zFPoint(const zPoint& p);

    zFPoint& operator+=(const zFPoint& p);
    zFPoint& operator-=(const zFPoint& p);

    float x;
    float y;
};
