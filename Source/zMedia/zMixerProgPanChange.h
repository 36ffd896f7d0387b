#pragma once
// Adds delta to the program's pan, kept within -127..127.
#include "zMixerRequest.h"

class zMixerProgPanChange : public zMixerRequest {
public:
    explicit zMixerProgPanChange(int change) : zMixerRequest(MIX_PAN), delta(change) {}

    int delta;
};
