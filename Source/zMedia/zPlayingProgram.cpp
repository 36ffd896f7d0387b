/*
 * Frees the requests still in the list, so they belong to the program alone.
 */
#include "zPlayingProgram.h"

#include "zMixerRequest.h"

zPlayingProgram::~zPlayingProgram() {
    for (zMixerRequest* r : requests)
        delete r;
}
