/*
 * Routes the end of a move, completed or stopped, to a step instead of the object's animationDone.
 */
#include "zAnimatorS.h"

#include "zStepSpriteBase.h"

zAnimatorS::zAnimatorS(zAnimObject* object, zStepSpriteBase* step, zSequence* sequence)
    : zAnimator(object, -1), m_step(step), m_sequence(sequence) {}

bool zAnimatorS::done(bool completed) {
    if (m_step)
        m_step->animDone(this, completed);
    return true;
}
