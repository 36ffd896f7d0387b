/*
 * Narrows four margins from long to int and compares insets side by side.
 */
#include "zInset.h"

zInset::zInset(long left, long top, long right, long bottom)
    : left(static_cast<int>(left)), top(static_cast<int>(top)), right(static_cast<int>(right)),
      bottom(static_cast<int>(bottom)) {}

bool zInset::operator==(const zInset& i) const {
    return left == i.left && top == i.top && right == i.right && bottom == i.bottom;
}
