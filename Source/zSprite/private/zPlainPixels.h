#pragma once
// Pixel rows of the plain formats (8-bit indices, 16-bit RGB555 values), stored bottom row
// first with a stride in pixels. What the two formats do alike to their rows lives here
// once, written over the pixel type.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "zRect.h"

namespace zPlainPixels {

// Pixel (x, y) of the picture, y counted from the top.
template <class T>
inline T* at(T* base, int stride, int height, int x, int y) {
    return base + static_cast<long>(height - 1 - y) * stride + x;
}

// Mirrors the first width pixels of every row.
template <class T>
void flipRows(T* base, int stride, int width, int height) {
    for (int r = 0; r < height; ++r)
        std::reverse(base + static_cast<long>(r) * stride,
                     base + static_cast<long>(r) * stride + width);
}

// Moves the part of rect's content that stays inside it by (dx, dy); nothing moves when the
// shift is at least the rectangle's extent. Rows are visited so that each is read before it
// is overwritten, and memmove covers the overlap within a row.
template <class T>
void moveInside(T* base, int stride, int height, const zRect& rect, int dx, int dy) {
    const int w = rect.width(), h = rect.height();
    if (w <= 0 || h <= 0 || std::abs(dx) >= w || std::abs(dy) >= h)
        return;
    const int cols = w - std::abs(dx), rows = h - std::abs(dy);
    const int srcX = rect.left + std::max(0, -dx), dstX = rect.left + std::max(0, dx);
    const int srcY = rect.top + std::max(0, -dy), dstY = rect.top + std::max(0, dy);
    for (int i = 0; i < rows; ++i) {
        // Moving down in the picture reads the lowest rows first.
        const int k = dy > 0 ? rows - 1 - i : i;
        std::memmove(at(base, stride, height, dstX, dstY + k),
                     at(base, stride, height, srcX, srcY + k),
                     sizeof(T) * static_cast<std::size_t>(cols));
    }
}

// The strips a scroll by (dx, dy) uncovers, cut to rect; empty ones come back empty.
inline void uncovered(const zRect& rect, int dx, int dy, zRect& horizontal, zRect& vertical) {
    horizontal = zRect(0, 0, 0, 0);
    vertical = zRect(0, 0, 0, 0);
    if (dy > 0)
        horizontal = zRect(rect.left, rect.top, rect.right, std::min(rect.top + dy, rect.bottom));
    else if (dy < 0)
        horizontal =
            zRect(rect.left, std::max(rect.bottom + dy, rect.top), rect.right, rect.bottom);
    if (dx > 0)
        vertical = zRect(rect.left, rect.top, std::min(rect.left + dx, rect.right), rect.bottom);
    else if (dx < 0)
        vertical = zRect(std::max(rect.right + dx, rect.left), rect.top, rect.right, rect.bottom);
}

// Cuts r to an image of the given size.
inline zRect cutTo(zRect r, int width, int height) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    return r;
}

// Scrolls rect, cut to the image, by (dx, dy) and, when fillUncovered, hands the strips it
// uncovers to fill(const zRect&).
template <class T, class Fill>
void scroll(T* base, int stride, int width, int height, const zRect& rect, int dx, int dy,
            bool fillUncovered, Fill fill) {
    const zRect r = cutTo(rect, width, height);
    if (r.isEmpty())
        return;
    moveInside(base, stride, height, r, dx, dy);
    if (!fillUncovered)
        return;
    zRect across, down;
    uncovered(r, dx, dy, across, down);
    fill(across);
    fill(down);
}

} // namespace zPlainPixels
