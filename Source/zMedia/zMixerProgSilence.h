/*
 * A request with a fixed duration and a countdown, which prepare refills and the mixer runs down.
 */
#pragma once
// Stays silent for ms milliseconds.
#include "zMixerRequest.h"

class zMixerProgSilence : public zMixerRequest {
public:
    explicit zMixerProgSilence(int milliseconds)
        : zMixerRequest(MIX_SILENCE), ms(milliseconds), samplesLeft(0) {}
    void prepare(zMixerCtl* device, zPlayingProgram* record) override;

    int ms;
    unsigned long samplesLeft;
};
