// slot-sounds: synthesises the game's sounds as 22050 Hz 16-bit mono WAVE files: the effects
// of common.obl (102.wav to 114.wav, into the sound folder) and the opening jingle.
//
//   slot-sounds <sound folder> <opening.wav path>
#include "Synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace synth;

namespace {

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A button press: a short plastic click.
Buffer click() {
    Buffer b = silence(0.035);
    noiseBurst(b, 0, 0.8, 0.004, 0.035, 0.6, 7);
    partial(b, 0, 1850, 0.5, 0.006, 0.035, 0.0005);
    normalise(b, 0.5);
    return b;
}

// One coin dropping onto the others: a bright ring, short enough to count up wins briskly.
Buffer coin() {
    Buffer b = silence(0.09);
    metal(b, 0, 2637, 0.6, 0.018);
    metal(b, 0.012, 3520, 0.3, 0.012);
    noiseBurst(b, 0, 0.3, 0.002, 0.01, 0.9, 3);
    normalise(b, 0.6);
    return b;
}

Buffer blip() {
    Buffer b = silence(0.06);
    partial(b, 0, 880, 0.4, 0.02, 0.06);
    normalise(b, 0.3);
    return b;
}

// A reel spinning: the motor hum and the strip's ticks past the pawl, periodic over the
// loop, with the noise joined end to start by a crossfade so the mixer can repeat it.
Buffer spinLoop(double seconds, int ticks, double hum, unsigned seed) {
    const double fade = 0.08;
    Buffer b = silence(seconds + fade);
    const double period = seconds / ticks;
    // Round the hum to a whole number of cycles per loop.
    hum = std::round(hum * seconds) / seconds;
    partial(b, 0, hum, 0.25, 1e9, seconds + fade, 1e-9);
    partial(b, 0, hum * 2, 0.12, 1e9, seconds + fade, 1e-9);
    noiseBurst(b, 0, 0.18, 1e9, seconds + fade, 0.08, seed);
    for (int k = 0; k * period < seconds + fade; ++k) {
        double at = k * period;
        noiseBurst(b, at, 0.5, 0.006, period, 0.35, seed + k);
        partial(b, at, 1200 + (k % 3) * 90, 0.15, 0.005, period, 0.0005);
    }
    const auto n = static_cast<std::size_t>(seconds * kRate + 0.5);
    const auto x = static_cast<std::size_t>(fade * kRate);
    Buffer loop(b.begin(), b.begin() + static_cast<long>(n));
    for (std::size_t i = 0; i < x; ++i) {
        double w = static_cast<double>(i) / x;
        loop[i] = b[i] * w + b[n + i] * (1 - w);
    }
    normalise(loop, 0.45);
    return loop;
}

// A reel coming to rest: a low thump and the latch.
Buffer reelStop() {
    Buffer b = silence(0.16);
    partial(b, 0, 95, 0.9, 0.045, 0.16);
    partial(b, 0, 190, 0.35, 0.03, 0.16);
    noiseBurst(b, 0, 0.6, 0.008, 0.05, 0.4, 11);
    normalise(b, 0.7);
    return b;
}

// The lever: the ratchet clicking as the arm goes down and the spring at the bottom, in
// time with the lever's 400 ms of pictures.
Buffer lever(double pitch, unsigned seed) {
    Buffer b = silence(0.42);
    for (int k = 0; k < 9; ++k) {
        double at = 0.02 + 0.34 * std::pow(k / 9.0, 0.8);
        noiseBurst(b, at, 0.5, 0.004, 0.02, 0.5, seed + k);
        partial(b, at, 1400 * pitch, 0.2, 0.004, 0.02, 0.0005);
    }
    partial(b, 0.2, 180 * pitch, 0.5, 0.06, 0.22);
    partial(b, 0.2, 410 * pitch, 0.25, 0.05, 0.22);
    normalise(b, 0.6);
    return b;
}

Buffer nudgeStop() {
    Buffer b = silence(0.08);
    partial(b, 0, 240, 0.7, 0.02, 0.08);
    noiseBurst(b, 0, 0.6, 0.005, 0.03, 0.5, 21);
    normalise(b, 0.6);
    return b;
}

// A fanfare: brass on the given notes (semitones from A4, beats), a bell on each.
struct Note {
    int pitch;
    double beats;
};
Buffer fanfare(const std::vector<Note>& notes, double beat) {
    double total = 0;
    for (const Note& n : notes)
        total += n.beats * beat;
    Buffer b = silence(total + 0.6);
    double at = 0;
    for (const Note& n : notes) {
        double len = n.beats * beat;
        brass(b, at, note(n.pitch), 0.35, len * 0.95 + (n.beats >= 2 ? 0.4 : 0));
        brass(b, at, note(n.pitch - 12), 0.18, len * 0.95);
        metal(b, at, note(n.pitch + 24), 0.12, 0.15);
        at += len;
    }
    normalise(b, 0.75);
    return b;
}

// The opening: a rising chime run, a coin shower and a held chord.
Buffer opening() {
    Buffer b = silence(4.2);
    const int run[] = {3, 7, 10, 15, 19, 22, 27};
    for (int i = 0; i < 7; ++i)
        metal(b, 0.1 + i * 0.13, note(run[i]), 0.4, 0.35);
    for (int k = 0; k < 24; ++k)
        metal(b, 1.1 + k * 0.045 + (k % 3) * 0.01, 2637 + (k % 5) * 180, 0.15, 0.02);
    for (int p : {3, 7, 10, 15})
        brass(b, 2.2, note(p), 0.2, 1.8);
    normalise(b, 0.7);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: slot-sounds <sound folder> <opening.wav path>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
    const double beat = 0.16;
    const Buffer sounds[] = {
        click(),                                                                     // 102
        coin(),                                                                      // 103
        blip(),                                                                      // 104
        spinLoop(1.2, 24, 110, 101),                                                 // 105
        spinLoop(1.5, 27, 98, 202),                                                  // 106
        spinLoop(1.8, 36, 123, 303),                                                 // 107
        reelStop(),                                                                  // 108
        lever(1.0, 40),                                                              // 109
        lever(0.85, 50),                                                             // 110
        nudgeStop(),                                                                 // 111
        fanfare({{3, 1}, {7, 1}, {10, 1}, {15, 2}, {10, 1}, {15, 4}}, beat),         // 112
        fanfare({{-2, 1}, {2, 1}, {5, 1}, {10, 1}, {5, 1}, {10, 1}, {14, 5}}, beat), // 113
        fanfare({{5, 0.5}, {5, 0.5}, {5, 1}, {1, 1}, {8, 1}, {5, 1}, {12, 2}, {17, 4}},
                beat), // 114
    };
    bool ok = true;
    int n = 102;
    for (const Buffer& s : sounds)
        ok = writeWave((dir / (std::to_string(n++) + ".wav")).string(), s) && ok;
    ok = writeWave(argv[2], opening()) && ok;
    if (!ok)
        std::fprintf(stderr, "slot-sounds: cannot write the sounds\n");
    return ok ? 0 : 1;
}
