#pragma once
// The hidden sprite an HR timeout step moves to time itself. The context may delete it
// before the step (its destructor deletes the sprites left in it); then it tells the step,
// which must not delete it again.
#include "zSprite.h"

class zStepHRSprite : public zSprite {
public:
    zStepHRSprite(zSpriteContext* context, zSprite** owner)
        : zSprite(nullptr, -32766, 0, zPoint(0, 0), context), m_owner(owner) {}
    ~zStepHRSprite() override {
        if (m_owner)
            *m_owner = nullptr;
    }
    void release() { m_owner = nullptr; }

private:
    zSprite** m_owner;
};
