/*
 * Replaces whatever the value held, then goes on.
 */
#include "zStepSetValue.h"

#include "zSequence.h"

bool zStepSetValue::entered(zSequence* sequence) {
    sequence->setLong(m_index, m_value);
    return true;
}
