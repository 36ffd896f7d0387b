/*
 * Maps points and rectangles through a 2-by-2 matrix and back. The constructor and each setter
 * store a parameter and then call recalc, which brings the angles into range and derives both
 * matrices, so the two stay in step. The rectangle methods build on one another: intBounds and
 * newSize take their figures from bounds, which maps the four corners.
 */
#include "zTransform.h"

#include <algorithm>
#include <cmath>

#include "zError.h"

namespace {

constexpr double kDegrees = 3.1415926535 / 180.0;
constexpr float kMaxShear = 70.0f;

void checkScale(float s) {
    if (s == 0.0f)
        throw zError("Transform scale of 0", 0, __FILE__, __LINE__);
}

} // namespace

zTransform::zTransform() : zTransform(0.0f, 0.0f, 1.0f, 1.0f) {}

zTransform::zTransform(float rotation, float shear, float scaleX, float scaleY)
    : m_rotation(rotation), m_shear(shear), m_scaleX(scaleX), m_scaleY(scaleY) {
    checkScale(scaleX);
    checkScale(scaleY);
    recalc();
}

void zTransform::setRotation(float degrees) {
    m_rotation = degrees;
    recalc();
}

void zTransform::setShear(float degrees) {
    m_shear = degrees;
    recalc();
}

void zTransform::setScaleX(float s) {
    checkScale(s);
    m_scaleX = s;
    recalc();
}

void zTransform::setScaleY(float s) {
    checkScale(s);
    m_scaleY = s;
    recalc();
}

void zTransform::recalc() {
    m_shear = std::clamp(m_shear, -kMaxShear, kMaxShear);
    // The order of the two loops matters: a tiny negative angle plus 360 can round to exactly 360
    // in a float, and the second loop then makes it 0. An angle of -90 becomes 270.
    while (m_rotation < 0.0f)
        m_rotation += 360.0f;
    while (m_rotation >= 360.0f)
        m_rotation -= 360.0f;
    const double k = std::tan(m_shear * kDegrees);
    const double sn = std::sin(m_rotation * kDegrees);
    const double cs = std::cos(m_rotation * kDegrees);
    const double sx = m_scaleX, sy = m_scaleY;
    m_a = static_cast<float>(cs * sx);
    m_b = static_cast<float>(-sn * sx);
    m_c = static_cast<float>((cs * k + sn) * sy);
    m_d = static_cast<float>((cs - sn * k) * sy);
    // Without the scales the forward matrix has determinant 1, so its inverse needs no division
    // but the one by each scale; that is why a scale of 0 is refused.
    m_e = static_cast<float>((cs - sn * k) / sx);
    m_f = static_cast<float>(sn / sy);
    m_g = static_cast<float>((-cs * k - sn) / sx);
    m_h = static_cast<float>(cs / sy);
    m_shearFactor = static_cast<float>(k);
}

zFPoint zTransform::transform(const zFPoint& p) const {
    return zFPoint(m_a * p.x + m_b * p.y, m_c * p.x + m_d * p.y);
}

zFPoint zTransform::inverse(const zFPoint& p) const {
    return zFPoint(m_e * p.x + m_f * p.y, m_g * p.x + m_h * p.y);
}

zFRect zTransform::bounds(const zRect& r) const {
    const zFPoint corners[4] = {
        transform(zFPoint(static_cast<float>(r.left), static_cast<float>(r.top))),
        transform(zFPoint(static_cast<float>(r.right), static_cast<float>(r.top))),
        transform(zFPoint(static_cast<float>(r.left), static_cast<float>(r.bottom))),
        transform(zFPoint(static_cast<float>(r.right), static_cast<float>(r.bottom))),
    };
    zFRect b(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    // Rotation or a negative scale can put any corner at an edge, so each of the four is compared.
    for (const zFPoint& c : corners) {
        b.left = std::min(b.left, c.x);
        b.top = std::min(b.top, c.y);
        b.right = std::max(b.right, c.x);
        b.bottom = std::max(b.bottom, c.y);
    }
    return b;
}

zRect zTransform::intBounds(const zRect& r) const {
    const zFRect b = bounds(r);
    // For example a left edge of 10.2 gives 9 and a right edge of 20.6 gives 21.
    return zRect(static_cast<long>(b.left - 0.5f), static_cast<long>(b.top - 0.5f),
                 static_cast<long>(b.right + 0.5f), static_cast<long>(b.bottom + 0.5f));
}

// A size of 10 by 20 turned by 90 degrees spans x from -20 to 0 and y from 0 to 10, giving 20 by
// 10.
zSize zTransform::newSize(const zSize& s) const {
    const zFRect b = bounds(zRect(0, 0, s.width, s.height));
    return zSize(round(b.right - b.left), round(b.bottom - b.top));
}

int zTransform::round(float x) {
    return static_cast<int>(x >= 0.0f ? x + 0.5f : x - 0.5f);
}
