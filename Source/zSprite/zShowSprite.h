/*
 * A step that holds the wanted visibility until entered() applies it to the object.
 */
#pragma once
// Shows or hides the object.
#include "zStepSpriteBase.h"

class zShowSprite : public zStepSpriteBase {
public:
    zShowSprite(zAnimObject* object, bool show) : zStepSpriteBase(object), m_show(show) {}

    bool entered(zSequence* sequence) override;

private:
    bool m_show;
};
