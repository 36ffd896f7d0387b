#pragma once
// Plays a sound loops times (-1: without end) at a volume (0-255) and pan (-128..127); volume
// and pan both 0 keep the program's current ones. The request holds its own use of the
// sound's data, so the sound may be destroyed while it plays.
#include "zMixerRequest.h"

class zDigSound;
class zSndObj;

class zMixerSound : public zMixerRequest {
public:
    zMixerSound(zDigSound* sound, int loops, unsigned char volume, signed char pan);
    ~zMixerSound() override;
    void prepare(zMixerCtl* device, zPlayingProgram* record) override;

    // Whether the data can be mixed: samples in memory and a format of its own.
    bool mixable() const;

    zSndObj* data;
    int loops;
    unsigned char volume;
    signed char pan;
    bool keepSettings;
    unsigned srcPos;
    int playsDone;
};
