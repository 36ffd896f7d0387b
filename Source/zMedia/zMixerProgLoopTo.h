#pragma once
// Jumps back to the request at index count times, then lets the program go on after it.
#include "zMixerRequest.h"

class zMixerProgLoopTo : public zMixerRequest {
public:
    zMixerProgLoopTo(int index, int times)
        : zMixerRequest(MIX_LOOPTO), target(index), count(times), loopsLeft(times) {}

    int target;
    int count;
    int loopsLeft;
};
