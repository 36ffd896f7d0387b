#pragma once
// Turns a sprite by a number of degrees about its centre, on top of its present rotation.
#include "zStepSpriteBase.h"

class zSprite;

class zRotateSprite : public zStepSpriteBase {
public:
    zRotateSprite(zSprite* sprite, int degrees);

    bool entered(zSequence* sequence) override;

private:
    zSprite* m_sprite;
    int m_degrees;
};
