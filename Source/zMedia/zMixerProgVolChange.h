#pragma once
// Adds delta to the program's volume, kept within 0-255.
#include "zMixerRequest.h"

class zMixerProgVolChange : public zMixerRequest {
public:
    explicit zMixerProgVolChange(int change) : zMixerRequest(MIX_VOLUME), delta(change) {}

    int delta;
};
