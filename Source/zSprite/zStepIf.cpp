/*
 * Compares a sequence value, read at each entry, and jumps to an index resolved in preProcess().
 */
#include "zStepIf.h"

#include "zSequence.h"

zStepIf::zStepIf(const zString& label, int i, long v, bool negate)
    : m_label(label), m_index(i), m_test(Equal), m_a(v), m_b(0), m_negate(negate) {}

zStepIf::zStepIf(const zString& label, int i, long low, long high, bool negate)
    : m_label(label), m_index(i), m_test(Within), m_a(low), m_b(high), m_negate(negate) {}

// Only the place of the bool tells this test from the equality one.
zStepIf::zStepIf(const zString& label, int i, bool negate, long v)
    : m_label(label), m_index(i), m_test(Below), m_a(v), m_b(0), m_negate(negate) {}

void zStepIf::preProcess(zSequence* sequence, int) {
    m_target = sequence->label2Index(m_label);
}

bool zStepIf::entered(zSequence* sequence) {
    long value = sequence->getLong(m_index);
    bool result = false;
    switch (m_test) {
    case Equal:
        result = value == m_a;
        break;
    case Within:
        result = m_a <= value && value <= m_b;
        break;
    case Below:
        result = value < m_a;
        break;
    }
    // With value 3 and the test below 5, the result is true: negate false jumps, negate true goes
    // on.
    if (result != m_negate)
        setState(sequence, m_target);
    return true;
}
