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
