/*
 * Counts down in m_left, which preProcess() must fill before the first entry.
 */
#include "zStepLoop.h"

#include "zSequence.h"

long zStepLoop::countOf(zSequence* sequence) const {
    return m_count < 0 ? sequence->getLong(static_cast<int>(-m_count)) : m_count;
}

void zStepLoop::preProcess(zSequence* sequence, int) {
    m_target = sequence->label2Index(m_label);
    m_left = countOf(sequence);
}

bool zStepLoop::entered(zSequence* sequence) {
    // A count of 3 goes 2, 1, 0: two jumps, three passes. Counts of 0 and 1 never jump.
    --m_left;
    if (m_left > 0) {
        setState(sequence, m_target);
        return true;
    }
    m_left = countOf(sequence);
    return true;
}
