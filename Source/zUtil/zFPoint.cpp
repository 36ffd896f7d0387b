/*
 * Converts a zPoint to floats and adds or subtracts points in place, coordinate by coordinate.
 */
#include "zFPoint.h"

zFPoint::zFPoint(const zPoint& p) : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)) {}

zFPoint& zFPoint::operator+=(const zFPoint& p) {
    x += p.x;
    y += p.y;
    return *this;
}

zFPoint& zFPoint::operator-=(const zFPoint& p) {
    x -= p.x;
    y -= p.y;
    return *this;
}
