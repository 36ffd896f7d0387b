/*
 * A sequence step that keeps its own copy of the point, so the caller's may change after
 * construction.
 */
#pragma once
// Puts the object at a point.
#include "zPoint.h"
#include "zStepSpriteBase.h"

class zPositionSprite : public zStepSpriteBase {
public:
    zPositionSprite(zAnimObject* object, const zPoint& position)
        : zStepSpriteBase(object), m_position(position) {}

    bool entered(zSequence* sequence) override;

private:
    zPoint m_position;
};
