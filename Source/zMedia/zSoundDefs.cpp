/*
 * Converts between format codes and their rate, sample size and channels by arithmetic on the
 * code's position in the table, and asks the device which formats it takes. The sound controls
 * pass straight on to the simple player.
 */
#include "zSoundDefs.h"

#include "plat/waveout.h"
#include "zSoundPlayer.h"

zSoundDefs::zSndFormat zSoundDefs::sndFormat(int rate, zDigSample bits, int channels) {
    int r = rate == 11025 ? 0 : rate == 22050 ? 1 : rate == 44100 ? 2 : -1;
    if (r < 0 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
        return 0;
    // For example 22050, 16 bits, stereo: 6 + 1 * 2 + 2 = 10.
    return (bits == 16 ? 6 : 0) + r * 2 + channels;
}

int zSoundDefs::frame_size(zSndFormat format) {
    if (format < 1 || format > 12)
        return 0;
    // Bytes for one sample of every channel: code 10 gives 16 / 8 * 2 = 4.
    return sampleSize(format) / 8 * nChannels(format);
}

int zSoundDefs::freq(zSndFormat format) {
    if (format < 1 || format > 12)
        return 0;
    static const int rates[3] = {11025, 22050, 44100};
    // The rate repeats every six codes and changes every two: code 10 gives (9 % 6) / 2 = 1, so
    // 22050.
    return rates[((format - 1) % 6) / 2];
}

int zSoundDefs::sampleSize(zSndFormat format) {
    if (format < 1 || format > 12)
        return 0;
    return format <= 6 ? 8 : 16;
}

int zSoundDefs::nChannels(zSndFormat format) {
    if (format < 1 || format > 12)
        return 0;
    return format % 2 == 1 ? 1 : 2;
}

bool zSoundDefs::canPlay(int rate, zDigSample bits, int channels) {
    zSndFormat code = sndFormat(rate, bits, channels);
    if (code == 0)
        return false;
    plat::WaveOutCaps caps;
    if (plat::waveOutCaps(plat::waveMapper, caps) != plat::WaveResult::Ok)
        return false;
    return (caps.formats & plat::waveFormatFlag(static_cast<std::uint32_t>(rate),
                                                static_cast<std::uint32_t>(bits),
                                                static_cast<std::uint32_t>(channels))) != 0;
}

void zSoundDefs::stopAllSounds() {
    zSoundPlayer::get().stopAll(false);
}

bool zSoundDefs::isAnyPlaying() {
    return zSoundPlayer::get().isAnyPlaying();
}
