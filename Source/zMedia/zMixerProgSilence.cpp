/*
 * Turns a silence's milliseconds into samples over all channels: 500 ms at 22050 Hz in stereo
 * gives 22050, zero or less gives none.
 */
#include "zMixerProgSilence.h"

#include "zMixerCtl.h"

void zMixerProgSilence::prepare(zMixerCtl* device, zPlayingProgram*) {
    const int format = device->getFormat();
    const unsigned long frames = ms > 0 ? static_cast<unsigned long>(zSoundDefs::freq(format)) *
                                              static_cast<unsigned long>(ms) / 1000
                                        : 0;
    samplesLeft = frames * static_cast<unsigned long>(zSoundDefs::nChannels(format));
}
