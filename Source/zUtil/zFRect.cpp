/*
 * Stores the four edges as given, without ordering or checking them.
 */
#include "zFRect.h"

zFRect::zFRect(float left, float top, float right, float bottom)
    : left(left), top(top), right(right), bottom(bottom) {}
