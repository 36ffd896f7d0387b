#pragma once
// Sound synthesis for the game's effects: mono sample buffers at 22050 Hz, built from a few
// voices (decaying partials, noise, clicks) and written as 16-bit PCM WAVE files.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;

using Buffer = std::vector<double>;

Buffer silence(double seconds);
// Adds a sine partial starting at `at` seconds, decaying by e every `decay` seconds, with a
// short attack so it starts without a click.
void partial(Buffer& b, double at, double freq, double amp, double decay, double length,
             double attack = 0.002);
// A struck metal voice: inharmonic partials of the base frequency.
void metal(Buffer& b, double at, double freq, double amp, double decay);
// A brass-like note: harmonics with a swell, held for length seconds.
void brass(Buffer& b, double at, double freq, double amp, double length);
// A burst of low-passed noise (cutoff as a fraction 0..1 of the band).
void noiseBurst(Buffer& b, double at, double amp, double decay, double length, double cutoff,
                unsigned seed);
// Scales the buffer so its peak is `peak` (of full scale).
void normalise(Buffer& b, double peak);
// The buffer as a mono 16-bit PCM WAVE file image.
std::vector<std::uint8_t> wave(const Buffer& b);
bool writeWave(const std::string& path, const Buffer& b);

} // namespace synth
