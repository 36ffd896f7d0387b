#pragma once
// The mixer's record of one playing program.
#include <vector>

#include "zAlloc.h"

class zMixerRequest;

class zPlayingProgram {
public:
    Z_ALLOCATOR

    zPlayingProgram() = default;
    zPlayingProgram(const zPlayingProgram&) = delete;
    zPlayingProgram& operator=(const zPlayingProgram&) = delete;
    ~zPlayingProgram();

    std::vector<zMixerRequest*> requests;
    int index = -1;
    // Bit i: buffer i holds samples of this program.
    unsigned char bufferMask = 0;
    unsigned long id = 0;
    unsigned char volume = 255;
    signed char pan = 0;
    bool stopFlag = false;
    // Stopped while it sounds: faded out in the next buffer, then stopFlag.
    bool fading = false;
};
