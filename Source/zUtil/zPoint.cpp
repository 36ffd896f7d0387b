#include "zPoint.h"

#include <climits>
#include <cmath>
#include <cstdint>

zPoint::zPoint(long x, long y) : x(static_cast<int>(x)), y(static_cast<int>(y)) {}

zPoint& zPoint::operator+=(const zPoint& p) {
    x += p.x;
    y += p.y;
    return *this;
}

zPoint& zPoint::operator-=(const zPoint& p) {
    x -= p.x;
    y -= p.y;
    return *this;
}

int zPoint::distance(const zPoint& p) const {
    // Differences of 32-bit coordinates need 33 bits and their squares 66, so the sum is
    // formed in 128 bits; the square root from double is then corrected to the exact floor.
    const std::int64_t dx = static_cast<std::int64_t>(p.x) - x;
    const std::int64_t dy = static_cast<std::int64_t>(p.y) - y;
    const auto ux = static_cast<unsigned __int128>(dx < 0 ? -dx : dx);
    const auto uy = static_cast<unsigned __int128>(dy < 0 ? -dy : dy);
    const unsigned __int128 sum = ux * ux + uy * uy;
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(sum)));
    while (static_cast<unsigned __int128>(root) * root > sum)
        --root;
    while (static_cast<unsigned __int128>(root + 1) * (root + 1) <= sum)
        ++root;
    return root > INT_MAX ? INT_MAX : static_cast<int>(root);
}
