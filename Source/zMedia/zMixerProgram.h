#pragma once
// An ordered list of mixer requests, handed to the mixer to play. It owns its requests; once
// played, the mixer owns and deletes it.
#include <vector>

#include "zAlloc.h"

class zMixerRequest;

class zMixerProgram {
public:
    Z_ALLOCATOR

    zMixerProgram() = default;
    zMixerProgram(const zMixerProgram&) = delete;
    zMixerProgram& operator=(const zMixerProgram&) = delete;

    void append(zMixerRequest* request);
    // Each entry up to a null one.
    void append(zMixerRequest** list);

private:
    friend class zSndMixer;
    ~zMixerProgram();

    std::vector<zMixerRequest*> requests;
};
