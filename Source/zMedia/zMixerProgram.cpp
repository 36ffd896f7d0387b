/*
 * Collects request pointers in play order, skipping null ones, and deletes those still listed when
 * the program goes.
 */
#include "zMixerProgram.h"

#include "zMixerRequest.h"

void zMixerProgram::append(zMixerRequest* request) {
    if (request)
        requests.push_back(request);
}

void zMixerProgram::append(zMixerRequest** list) {
    if (!list)
        return;
    for (; *list; ++list)
        requests.push_back(*list);
}

zMixerProgram::~zMixerProgram() {
    for (zMixerRequest* r : requests)
        delete r;
}
