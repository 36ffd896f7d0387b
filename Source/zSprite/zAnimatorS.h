#pragma once
// The animator a sprite step starts: it posts nothing and reports its end to the step.
#include "zAnimator.h"

class zSequence;
class zStepSpriteBase;

class zAnimatorS : public zAnimator {
public:
    zAnimatorS(zAnimObject* object, zStepSpriteBase* step, zSequence* sequence);

    zSequence* getSequence() const { return m_sequence; }

protected:
    // The step may delete this animator from here: nothing is touched after the call.
    bool done(bool completed) override;

private:
    zStepSpriteBase* m_step;
    zSequence* m_sequence;
};
