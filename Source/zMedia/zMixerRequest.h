#pragma once
// One request of a mixer program: play a sound, stay silent, change volume or pan, jump back.
// prepare runs each time the request becomes the program's current one.
#include "zAlloc.h"

class zMixerCtl;
class zPlayingProgram;

class zMixerRequest {
public:
    Z_ALLOCATOR

    enum MIX_REQTYPE {
        MIX_NONE = 0,
        MIX_SOUND = 1,
        MIX_SILENCE = 2,
        MIX_VOLUME = 3,
        MIX_PAN = 4,
        MIX_LOOPTO = 5,
    };

    zMixerRequest(const zMixerRequest&) = delete;
    zMixerRequest& operator=(const zMixerRequest&) = delete;
    virtual ~zMixerRequest() = default;
    virtual void prepare(zMixerCtl* device, zPlayingProgram* record) {
        (void)device;
        (void)record;
    }
    MIX_REQTYPE getType() const { return kind; }

protected:
    explicit zMixerRequest(MIX_REQTYPE type = MIX_NONE) : kind(type) {}

    MIX_REQTYPE kind;
};
