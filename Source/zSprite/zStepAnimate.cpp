/*
 * Starts an animator on the object and lets its end report drive the sequence. The animator is not
 * kept here: event() finds it again through the object, and animDone() removes it.
 */
#include "zStepAnimate.h"

#include "zAnimatorS.h"
#include "zAnimObject.h"
#include "zSequence.h"

bool zStepAnimate::entered(zSequence* sequence) {
    if (!m_object)
        return true;
    auto* animator = new zAnimatorS(m_object, this, sequence);
    zPoint to = m_object->getPosition();
    to += zPoint(m_dx, m_dy);
    // A time of -3 reads value 3 of the sequence; a negative value there counts as 0.
    long ms = m_ms < 0 ? sequence->getLong(static_cast<int>(-m_ms)) : m_ms;
    animator->startMove(to, static_cast<unsigned long>(ms < 0 ? 0 : ms));
    if (m_inUseId == 0)
        return false;
    sequence->addInUse();
    return true;
}

void zStepAnimate::event(zSequence*, Events e) {
    if (e != evHurry && e != evStop && e != evLeave)
        return;
    zAnimator* animator = m_object ? m_object->getAnimator() : nullptr;
    if (animator && animator->isRunning())
        animator->stop(true);
}

void zStepAnimate::animDone(zAnimatorS* animator, bool) {
    // Read first, because removeAnimator() deletes the animator that holds it.
    zSequence* sequence = animator->getSequence();
    // Deletes the animator, whose done() is the caller: it touches nothing after this.
    m_object->removeAnimator();
    finish(sequence);
}
