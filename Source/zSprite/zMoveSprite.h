#pragma once
// Moves the object by an offset.
#include "zStepSpriteBase.h"

class zMoveSprite : public zStepSpriteBase {
public:
    zMoveSprite(zAnimObject* object, int dx, int dy)
        : zStepSpriteBase(object), m_dx(dx), m_dy(dy) {}

    bool entered(zSequence* sequence) override;

private:
    int m_dx;
    int m_dy;
};
