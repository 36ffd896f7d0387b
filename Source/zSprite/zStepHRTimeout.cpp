/*
 * Turns the end of a sprite's move into the end of a wait. entered() makes or reuses sprite and
 * animator and returns false to hold the sequence; animDone() releases it.
 */
#include "zStepHRTimeout.h"

#include "zAnimatorS.h"
#include "zSequence.h"
#include "zStepHRSprite.h"

// The base gets no object, as the other step's object is its own sprite.
zStepHRTimeout::zStepHRTimeout(const zStepHRTimeout& other)
    : zStepSpriteBase(nullptr), m_ms(other.m_ms) {}

zStepHRTimeout& zStepHRTimeout::operator=(const zStepHRTimeout& other) {
    if (this != &other)
        m_ms = other.m_ms;
    return *this;
}

zStepHRTimeout::~zStepHRTimeout() {
    dropSprite();
}

void zStepHRTimeout::dropSprite() {
    if (!m_sprite)
        return;
    auto* sprite = static_cast<zStepHRSprite*>(m_sprite);
    sprite->release();
    m_sprite = nullptr;
    // Both pointers name the same sprite and would dangle after the delete.
    m_object = nullptr;
    delete sprite;
}

bool zStepHRTimeout::entered(zSequence* sequence) {
    if (!m_sprite)
        m_sprite = new zStepHRSprite(sequence->getContext(), &m_sprite);
    m_object = m_sprite;
    if (!m_sprite->getAnimator())
        new zAnimatorS(m_sprite, this, sequence);
    long ms = m_ms < 0 ? sequence->getLong(-m_ms) : m_ms;
    m_sprite->getAnimator()->startMove(zPoint(1, 1), static_cast<unsigned long>(ms < 0 ? 0 : ms));
    return false;
}

void zStepHRTimeout::event(zSequence*, Events e) {
    if (e != evHurry && e != evStop && e != evLeave)
        return;
    // Brought to its end, the move reports it: animDone goes on.
    if (m_sprite && m_sprite->getAnimator() && m_sprite->getAnimator()->isRunning())
        m_sprite->getAnimator()->stop(true);
}

void zStepHRTimeout::animDone(zAnimatorS* animator, bool) {
    // The animator is kept, as the next entry restarts it.
    next(animator->getSequence());
}
