#pragma once
// Nothing of a machine runs: no spin, no pending Bet One, no count, win show, big-win sign,
// cash out or free re-spin, no button sound sequence, sequence timer or picture sequence of
// its cabinet. True without a machine or a cabinet.
#include "zSequence.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"

inline bool machineAtRest(const zSlotMachine* m, zSlotContext* v) {
    if (!m || !v)
        return true;
    return !m->spinning && !m->betOnePending && !m->countUpSequence && !m->winSequence &&
           !m->bigWinSequence && !m->cashOutSequence && !m->respinTimer &&
           !(v->soundSequence() && v->soundSequence()->isRunning()) && !v->sequenceTimer() &&
           !v->pictureSequences();
}
