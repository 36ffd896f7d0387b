/*
 * Resolves the label in preProcess(), so entering only sets the stored index.
 */
#include "zStepGoto.h"

#include "zSequence.h"

void zStepGoto::preProcess(zSequence* sequence, int) {
    m_target = sequence->label2Index(m_label);
}

bool zStepGoto::entered(zSequence* sequence) {
    setState(sequence, m_target);
    return true;
}
