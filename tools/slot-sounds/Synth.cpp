/*
 * Voices are mixed by addition into a buffer of doubles that silence sizes first, so they can
 * overlap and none of them lengthens it. Sums may exceed full scale until normalise, which has to
 * follow the last voice because it measures the finished mix. writeWave then encodes the result
 * through wave and stores it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {

Buffer silence(double seconds) {
    // Adding 0.5 rounds to the nearest sample: 0.035 s is 771.75 samples and gives 772.
    return Buffer(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0);
}

void partial(Buffer& b, double at, double freq, double amp, double decay, double length,
             double attack) {
    auto start = static_cast<std::size_t>(at * kRate);
    auto n = static_cast<std::size_t>(length * kRate);
    // Samples past the end of the buffer are dropped. The fade follows length, so a voice cut by
    // the buffer end misses it.
    for (std::size_t i = 0; i < n && start + i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, t / attack);
        // The last 5 ms fade out, so a cut partial ends without a click.
        double tail = (length - t) / 0.005;
        env *= std::min(1.0, std::max(0.0, tail));
        b[start + i] += amp * env * std::sin(2 * M_PI * freq * t);
    }
}

void metal(Buffer& b, double at, double freq, double amp, double decay) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static const double gains[] = {1.0, 0.55, 0.3, 0.15};
    // Higher partials are weaker and die sooner: with decay 0.018, the k = 3 partial decays in
    // 0.018 / 3.1, about 0.0058 s.
    for (int k = 0; k < 4; ++k)
        partial(b, at, freq * ratios[k], amp * gains[k], decay / (1 + k * 0.7), decay * 6, 0.0008);
}

void brass(Buffer& b, double at, double freq, double amp, double length) {
    auto start = static_cast<std::size_t>(at * kRate);
    auto n = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < n && start + i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A 30 ms rise and an 80 ms release, around a level that sinks from 1.0 towards 0.8.
        double env = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.08) *
                     (0.8 + 0.2 * std::exp(-t / 0.15));
        double vibrato = 1 + 0.004 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t / 0.3);
        double v = 0;
        // Harmonics up to 3 weigh 1/h and higher ones fall off faster: h = 5 gets 1 / (5 * 2.2) =
        // 1/11.
        for (int h = 1; h <= 8; ++h)
            v +=
                std::sin(2 * M_PI * freq * h * vibrato * t) / (h * (1 + (h > 3 ? h - 3 : 0) * 0.6));
        b[start + i] += amp * env * v;
    }
}

void noiseBurst(Buffer& b, double at, double amp, double decay, double length, double cutoff,
                unsigned seed) {
    auto start = static_cast<std::size_t>(at * kRate);
    auto n = static_cast<std::size_t>(length * kRate);
    double y = 0;
    for (std::size_t i = 0; i < n && start + i < b.size(); ++i) {
        // Unsigned wraparound is intended here. The same seed repeats the same noise, so output is
        // reproducible.
        seed = seed * 1664525u + 1013904223u;
        double white = static_cast<double>(seed >> 8) / (1u << 24) * 2 - 1;
        // One-pole low-pass: a cutoff of 1 passes the noise unchanged, smaller values smooth it
        // and make it quieter.
        y += cutoff * (white - y);
        double t = static_cast<double>(i) / kRate;
        double env = std::exp(-t / decay) * std::min(1.0, (length - t) / 0.003);
        b[start + i] += amp * env * y;
    }
}

void normalise(Buffer& b, double peak) {
    double m = 0;
    for (double v : b)
        m = std::max(m, std::abs(v));
    // A silent or empty buffer stays as it is, avoiding a division by zero.
    if (m > 0)
        for (double& v : b)
            v *= peak / m;
}

std::vector<std::uint8_t> wave(const Buffer& b) {
    std::vector<std::uint8_t> out;
    // Appends the low bytes of v, least significant first, as RIFF requires.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 772 samples give 1544 data bytes and 1580
    // here.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (double v : b) {
        // Clamping keeps an overshoot from wrapping to the opposite sign in 16 bits.
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
        put(static_cast<std::uint32_t>(static_cast<std::int16_t>(s)) & 0xFFFF, 2);
    }
    return out;
}

bool writeWave(const std::string& path, const Buffer& b) {
    std::vector<std::uint8_t> bytes = wave(b);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the write does nothing and this returns false.
    return static_cast<bool>(out);
}

} // namespace synth
