/*
 * Resolves the label beforehand, but tests the id anew at each entry.
 */
#include "zStepGotoBusy.h"

#include "zSequence.h"

void zStepGotoBusy::preProcess(zSequence* sequence, int) {
    m_target = sequence->label2Index(m_label);
}

bool zStepGotoBusy::entered(zSequence* sequence) {
    if (sequence->isInUse(m_id))
        setState(sequence, m_target);
    return true;
}
