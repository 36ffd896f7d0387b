/*
 * Combines sizes field by field, so a result may mix both operands: 5 x 9 &= 7 x 3 gives 5 x 3.
 */
#include "zSize.h"

#include <algorithm>

zSize::zSize(long w, long h) : width(static_cast<int>(w)), height(static_cast<int>(h)) {}

zSize& zSize::operator&=(const zSize& s) {
    width = std::min(width, s.width);
    height = std::min(height, s.height);
    return *this;
}

zSize& zSize::operator|=(const zSize& s) {
    width = std::max(width, s.width);
    height = std::max(height, s.height);
    return *this;
}
