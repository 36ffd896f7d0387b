// The mixer's work for one 100 ms buffer of the game's format (22050 Hz, 16-bit mono): eight
// voices added by their kernels into the 32-bit sums, then clipped once into the buffer;
// against a plain loop that adds eight 16-bit arrays and clamps, the bound of any mixer.
// Items are output samples: the share of a core the mixer takes is 22050 / items per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "zApp.h"
#include "zDigSound.h"
#include "zMixBufCtl.h"
#include "zSndObj.h"

namespace {

constexpr unsigned kSamples = 2205;
constexpr int kVoices = 8;

std::vector<std::vector<short>> voices() {
    std::mt19937 rng(7);
    std::vector<std::vector<short>> v(kVoices, std::vector<short>(kSamples * 4));
    for (auto& s : v)
        for (short& x : s)
            x = static_cast<short>(static_cast<int>(rng() % 20000) - 10000);
    return v;
}

// A sound of 22050 Hz 16-bit mono samples, as an object record.
std::unique_ptr<zDigSound> soundOf(const std::vector<short>& s) {
    const std::uint32_t data = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<unsigned char> r(4 + 44 + data);
    auto put = [&](std::size_t at, std::uint32_t x, int n) {
        for (int i = 0; i < n; ++i)
            r[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(x >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(r.size()), 4);
    std::memcpy(&r[4], "RIFF", 4);
    put(8, 36 + data, 4);
    std::memcpy(&r[12], "WAVEfmt ", 8);
    put(20, 16, 4);
    put(24, 1, 2);
    put(26, 1, 2);
    put(28, 22050, 4);
    put(32, 44100, 4);
    put(36, 2, 2);
    put(38, 16, 2);
    std::memcpy(&r[40], "data", 4);
    put(44, data, 4);
    std::memcpy(&r[48], s.data(), data);
    return std::make_unique<zDigSound>(r.data(), static_cast<int>(r.size()));
}

void BM_MixerEightVoices(benchmark::State& state) {
    auto v = voices();
    std::vector<std::unique_ptr<zDigSound>> sounds;
    for (auto& s : v)
        sounds.push_back(soundOf(s));
    std::vector<int> sums(kSamples);
    zMixBufCtl buffer(16, kSamples, 0, nullptr);
    std::vector<unsigned> src(kVoices, 0);
    std::vector<int> plays(kVoices, 0);
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int k = 0; k < kVoices; ++k) {
            unsigned out = 0;
            sounds[static_cast<std::size_t>(k)]->getSound()->mix(
                sums.data(), &out, &src[static_cast<std::size_t>(k)], kSamples, 1, 2, 200 + k,
                k * 10 - 40, -1, &plays[static_cast<std::size_t>(k)]);
        }
        buffer.convert(sums.data());
        benchmark::DoNotOptimize(buffer.samples.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples);
}
BENCHMARK(BM_MixerEightVoices);

void BM_PlainAddAndClamp(benchmark::State& state) {
    auto v = voices();
    std::vector<int> sums(kSamples);
    std::vector<short> outBuf(kSamples);
    std::size_t pos = 0;
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0);
        for (const auto& s : v)
            for (unsigned i = 0; i < kSamples; ++i)
                sums[i] += s[pos + i];
        for (unsigned i = 0; i < kSamples; ++i) {
            int x = sums[i];
            outBuf[i] = static_cast<short>(x > 32767 ? 32767 : x < -32768 ? -32768 : x);
        }
        pos = (pos + kSamples) % (kSamples * 3);
        benchmark::DoNotOptimize(outBuf.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSamples);
}
BENCHMARK(BM_PlainAddAndClamp);

} // namespace
