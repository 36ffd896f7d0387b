/*
 * Holds its id beyond its own step: a leave event releases nothing.
 */
#include "zStepInUse.h"

#include "zSequence.h"

bool zStepInUse::entered(zSequence* sequence) {
    sequence->addInUse();
    return true;
}

void zStepInUse::event(zSequence* sequence, Events e) {
    if (e == evStop || (e == evHurry && m_releaseOnHurry))
        sequence->removeInUse(m_id);
}
