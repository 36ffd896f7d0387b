/*
 * Writes the sum back at once: 5 with delta -2 becomes 3.
 */
#include "zStepChangeValue.h"

#include "zSequence.h"

bool zStepChangeValue::entered(zSequence* sequence) {
    sequence->setLong(m_index, sequence->getLong(m_index) + m_delta);
    return true;
}
