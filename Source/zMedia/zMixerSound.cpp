/*
 * Carries one sound through a mixer program. The constructor and destructor pair one use with one
 * release, and prepare rewinds position and play count, so a jump back to the request plays all
 * its loops again.
 */
#include "zMixerSound.h"

#include "zDigSound.h"
#include "zPlayingProgram.h"
#include "zSndObj.h"

zMixerSound::zMixerSound(zDigSound* sound, int loopCount, unsigned char vol, signed char panning)
    : zMixerRequest(MIX_SOUND), data(sound ? sound->getSound() : nullptr),
      // A count of 0 would never finish; it plays once.
      loops(loopCount == 0 ? 1 : loopCount), volume(vol), pan(panning),
      keepSettings(vol == 0 && panning == 0), srcPos(0), playsDone(0) {
    // A null sound leaves data null, which mixable refuses.
    if (data)
        data->use();
}

zMixerSound::~zMixerSound() {
    if (data)
        data->release();
}

void zMixerSound::prepare(zMixerCtl*, zPlayingProgram* record) {
    if (!keepSettings) {
        record->volume = volume;
        record->pan = pan;
    }
    srcPos = 0;
    playsDone = 0;
}

bool zMixerSound::mixable() const {
    return data && data->samples && !data->file && data->format() != 0;
}
