/*
 * Passes the id on and continues, whatever came of it.
 */
#include "zStepHurry.h"

#include "zSequence.h"

bool zStepHurry::entered(zSequence* sequence) {
    sequence->hurry(m_id);
    return true;
}
