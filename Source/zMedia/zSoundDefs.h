#pragma once
// The PCM formats the library plays, by code, and the library-wide sound controls.
//
//  code  rate   bits ch        code  rate   bits ch
//   1    11025   8   1          7    11025  16   1
//   2    11025   8   2          8    11025  16   2
//   3    22050   8   1          9    22050  16   1
//   4    22050   8   2         10    22050  16   2
//   5    44100   8   1         11    44100  16   1
//   6    44100   8   2         12    44100  16   2
// Code 0 is no format.
class zSoundDefs {
public:
    typedef int zSndFormat;
    enum zDigSample { SAMPLE_8 = 8, SAMPLE_16 = 16 };

    static zSndFormat sndFormat(int rate, zDigSample bits, int channels);
    // The columns of the table; 0 for a code outside 1-12.
    static int frame_size(zSndFormat format);
    static int freq(zSndFormat format);
    static int sampleSize(zSndFormat format);
    static int nChannels(zSndFormat format);
    // Whether the sound device plays the format.
    static bool canPlay(int rate, zDigSample bits, int channels);

    // Flushes the mixer's programs and ends every sound of the simple player, telling each
    // listener.
    static void stopAllSounds();
    // True while the simple player has a sound or waits for the mixer to let the device go.
    static bool isAnyPlaying();
};
