#pragma once
// The pixel walk of a transformed copy, shared by the plain formats: three corners of the
// destination area are mapped back into the source once, and the source position then
// advances in 16.16 fixed point per column and per row, so no floating-point work is done
// per pixel. Each destination row is drawn as the one span whose source points lie inside the
// source rectangle.
#include <algorithm>
#include <cstdint>

#include "zFPoint.h"
#include "zPoint.h"
#include "zRect.h"
#include "zTransform.h"

namespace zTransformWalk {

// put(x, y, column, storedRow): destination pixel (x, y), y from the top, takes the source
// pixel at column and stored row (bottom row 0) of a source of srcSize. srcRect, in picture
// coordinates, is cut to the source so that no sample falls outside it.
template <class Put>
void walk(const zSize& dstSize, const zSize& srcSize, zRect area, zRect srcRect, zPoint at,
          zFPoint origin, const zTransform& t, Put&& put) {
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, dstSize.width);
    area.bottom = std::min(area.bottom, dstSize.height);
    srcRect.left = std::max(srcRect.left, 0);
    srcRect.top = std::max(srcRect.top, 0);
    srcRect.right = std::min(srcRect.right, srcSize.width);
    srcRect.bottom = std::min(srcRect.bottom, srcSize.height);
    if (area.isEmpty() || srcRect.isEmpty())
        return;
    const int L = area.left, T = area.top, R = area.right, B = area.bottom;
    auto back = [&](int x, int y) {
        return t.inverse(zFPoint(static_cast<float>(x - at.x) - origin.x,
                                 static_cast<float>(y - at.y) - origin.y));
    };
    const zFPoint A = back(L, B), Q = back(R, B), C = back(L, T);
    const double w = (R - L) * 0.999, h = (T - B) * 0.999;
    auto fixed = [](double v) { return static_cast<std::int64_t>(v * 65536.0); };
    const std::int64_t colX = fixed((Q.x - A.x) / w), colY = fixed(-(Q.y - A.y) / w);
    const std::int64_t rowX = fixed((A.x - C.x) / h), rowY = fixed(-(A.y - C.y) / h);
    // Source y runs in stored-row order. The source rectangle's bottom edge is stored row
    // (height - bottom), so a rectangle that does not reach the source's bottom row is
    // sampled where the hit test finds it too.
    const int H = srcSize.height;
    std::int64_t x0 = fixed(srcRect.left + static_cast<double>(A.x));
    std::int64_t y0 = fixed((H - srcRect.top) - static_cast<double>(A.y));
    for (std::int64_t step : {colX, rowX})
        if (step < 0)
            --x0;
    for (std::int64_t step : {colY, rowY})
        if (step < 0)
            --y0;
    const std::int64_t minX = std::int64_t(srcRect.left) << 16;
    const std::int64_t maxX = std::int64_t(srcRect.right) << 16;
    const std::int64_t minY = std::int64_t(H - srcRect.bottom) << 16;
    const std::int64_t maxY = std::int64_t(H - srcRect.top) << 16;
    auto inside = [&](std::int64_t x, std::int64_t y) {
        return x >= minX && x < maxX && y >= minY && y < maxY;
    };
    for (int y = B - 1; y >= T; --y) {
        std::int64_t sx = x0, sy = y0;
        int x = L;
        while (x < R && !inside(sx, sy)) {
            sx += colX;
            sy += colY;
            ++x;
        }
        while (x < R && inside(sx, sy)) {
            put(x, y, static_cast<int>(sx >> 16), static_cast<int>(sy >> 16));
            sx += colX;
            sy += colY;
            ++x;
        }
        x0 += rowX;
        y0 += rowY;
    }
}

// The source pixel, in picture coordinates, that a transformed draw puts at pt; false when
// it falls outside srcRect (cut to the source).
inline bool hit(const zSize& srcSize, const zPoint& pt, zRect srcRect, zFPoint origin,
                const zTransform& t, zPoint& pixel) {
    srcRect.left = std::max(srcRect.left, 0);
    srcRect.top = std::max(srcRect.top, 0);
    srcRect.right = std::min(srcRect.right, srcSize.width);
    srcRect.bottom = std::min(srcRect.bottom, srcSize.height);
    const zFPoint q = t.inverse(zFPoint(pt.x - origin.x, pt.y - origin.y));
    pixel = zPoint(srcRect.left + static_cast<long>(q.x), srcRect.top + static_cast<long>(q.y));
    return srcRect.hasPoint(pixel);
}

} // namespace zTransformWalk
