/*
 * Holds the sequence while its id is in use and moves on at the first change that finds it free,
 * unless stopped or left before.
 */
#include "zStepWait.h"

#include "zSequence.h"

bool zStepWait::entered(zSequence* sequence) {
    m_waiting = sequence->isInUse(m_id);
    return !m_waiting;
}

void zStepWait::event(zSequence* sequence, Events e) {
    if (e == evStop || e == evLeave) {
        m_waiting = false;
        return;
    }
    if (e != evInUseChanged || !m_waiting || sequence->isInUse(m_id))
        return;
    m_waiting = false;
    next(sequence);
}
