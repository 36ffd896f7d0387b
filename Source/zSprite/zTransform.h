#pragma once
// A 2-D linear transform of rotation and shear (degrees) and two scales, with its matrix and
// the exact inverse, recomputed on every change. Sprites are drawn through it.
//
// x' = a x + b y, y' = c x + d y: scale after vertical shear after rotation. Rotation is kept
// in [0, 360), shear in [-70, 70]; a scale of 0 has no inverse and is refused.
#include "zFPoint.h"
#include "zFRect.h"
#include "zRect.h"
#include "zSize.h"

class zTransform {
public:
    zTransform();
    // Throws zError for a scale of 0.
    zTransform(float rotation, float shear, float scaleX, float scaleY);

    void setRotation(float degrees);
    void setShear(float degrees);
    // Throw zError for 0 and keep the previous scale.
    void setScaleX(float s);
    void setScaleY(float s);
    float getRotation() const { return m_rotation; }
    float getShear() const { return m_shear; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // How far a point at this distance moves sideways under the shear.
    float getShearDelta(float distance) const { return distance * m_shearFactor; }

    zFPoint transform(const zFPoint& p) const;
    zFPoint inverse(const zFPoint& p) const;
    // The extent of the rectangle's four corners mapped forward.
    zFRect bounds(const zRect& r) const;
    // The same, widened by half a pixel each way and truncated towards zero.
    zRect intBounds(const zRect& r) const;
    zSize newSize(const zSize& s) const;

    // Halves round away from zero.
    static int round(float x);

private:
    void recalc();

    float m_a, m_b, m_c, m_d;
    float m_e, m_f, m_g, m_h;
    float m_rotation;
    float m_shear;
    float m_scaleX;
    float m_scaleY;
    float m_shearFactor;
};
