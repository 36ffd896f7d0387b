/*
 * Gives a step its neutral defaults: entering lets the sequence go on at once, events and
 * preprocessing do nothing, and id 0 makes finish advance the sequence.
 */
#include "zAnimStep.h"

#include "zSequence.h"

bool zAnimStep::entered(zSequence*) {
    return true;
}

void zAnimStep::event(zSequence*, Events) {}

void zAnimStep::preProcess(zSequence*, int) {}

zString zAnimStep::getLabel() {
    return zString();
}

int zAnimStep::getId() {
    return 0;
}

void zAnimStep::next(zSequence* sequence) {
    sequence->next();
}

void zAnimStep::setState(zSequence* sequence, int index) {
    sequence->setState(index);
}

void zAnimStep::finish(zSequence* sequence) {
    const int id = getId();
    if (id != 0)
        sequence->removeInUse(id);
    else
        next(sequence);
}
