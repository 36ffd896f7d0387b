#include "zBeep.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "zDigSound.h"
#include "zError.h"
#include "zSndMixer.h"
#include "zSoundPlayer.h"
#include "zWinUtil.h"

namespace {

constexpr int kRate = 22050;

// A sine of the given pitch and length at 22050 Hz, 16-bit mono, faded in and out over 5 ms
// so that it starts and ends without a click; as an object record.
zDigSound* tone(double hz, int ms, double level) {
    const int n = kRate * ms / 1000;
    const int fade = kRate * 5 / 1000;
    std::vector<unsigned char> r(4 + 44 + static_cast<std::size_t>(n) * 2);
    auto put = [&](std::size_t at, std::uint32_t x, int bytes) {
        for (int i = 0; i < bytes; ++i)
            r[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(x >> (8 * i));
    };
    const auto data = static_cast<std::uint32_t>(n * 2);
    put(0, static_cast<std::uint32_t>(r.size()), 4);
    put(4, 0x46464952u, 4); // "RIFF"
    put(8, 36 + data, 4);
    put(12, 0x45564157u, 4); // "WAVE"
    put(16, 0x20746D66u, 4); // "fmt "
    put(20, 16, 4);
    put(24, 1, 2);
    put(26, 1, 2);
    put(28, kRate, 4);
    put(32, kRate * 2, 4);
    put(36, 2, 2);
    put(38, 16, 2);
    put(40, 0x61746164u, 4); // "data"
    put(44, data, 4);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < fade)
            env = static_cast<double>(i) / fade;
        else if (i >= n - fade)
            env = static_cast<double>(n - 1 - i) / fade;
        auto s = static_cast<std::int16_t>(
            std::lround(32767.0 * level * env * std::sin(2 * pi * hz * i / kRate)));
        put(48 + static_cast<std::size_t>(i) * 2, static_cast<std::uint16_t>(s), 2);
    }
    return new zDigSound(r.data(), static_cast<int>(r.size()));
}

} // namespace

bool zBeep::play(unsigned kind) {
    if (!zSoundDefs::canPlay(kRate, zSoundDefs::SAMPLE_16, 1))
        return false;
    try {
        // Made once and kept for the life of the program.
        static zDigSound* const exclamation = tone(880.0, 150, 0.4);
        static zDigSound* const plain = tone(660.0, 100, 0.4);
        zDigSound* sound = kind == zWinUtil::kExclamationBeep ? exclamation : plain;
        if (zSndMixer* mixer = zSoundPlayer::get().getMixer())
            return mixer->play(sound, 1, 255, 0) > 0;
        return sound->play(0, nullptr);
    } catch (const zError&) {
        // No window for the player's notices (no application yet): the bell will do.
        return false;
    }
}
