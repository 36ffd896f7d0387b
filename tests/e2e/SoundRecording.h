#pragma once
// A sound stream that SDL's "disk" audio driver wrote (22050 Hz, 16-bit, mono: the game's
// mixer format), searched for the game's own sounds. At full volume the mixer passes a sound
// that plays alone through unchanged, so its samples can be found in the stream exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SoundRecording {
public:
    using Samples = std::vector<std::int16_t>;
    static constexpr int kRate = 22050;

    explicit SoundRecording(const std::string& path);
    // The samples of sound record of an object library; empty when it cannot be read.
    static Samples gameSound(const std::string& library, int record);

    const Samples& samples() const { return samples_; }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    // Samples that are not silence.
    std::size_t loudSamples() const;
    // Where part (the whole of it) starts in the stream, in order; matches do not overlap.
    std::vector<std::size_t> find(const Samples& part) const;
    // Where part starts between from and to while loop plays under it, from its start at
    // from and repeating: the stream less the loop there is part, nearly sample for sample.
    // A little silence that a shortage of the device put into the loop is followed through.
    std::vector<std::size_t> findOver(const Samples& part, const Samples& loop, std::size_t from,
                                      std::size_t to) const;
    // The samples between from and to in silent stretches of at least run samples.
    std::size_t silence(std::size_t from, std::size_t to, std::size_t run) const;

private:
    Samples samples_;
};
