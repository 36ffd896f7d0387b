/*
 * Builds WAVE images in memory and gives sound tests a fixture that runs messages on virtual time.
 * The byte helpers append to a growing vector: wave16 starts with riffHeader and adds a format and
 * a data chunk through putChunk, and record can wrap the result. SoundTest installs the backend,
 * and runFor alternates between handling messages and yielding until enough time has passed.
 */
#pragma once
// Sounds on the headless backend: its fake device plays as the virtual clock moves and keeps
// what it was sent.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zSoundPlayer.h"
#include "zString.h"

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline std::string soundData(const std::string& name) {
    return std::string(SOUND_DATA_DIR) + "/" + name;
}

// Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
inline void put32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}
// Takes exactly four characters without the terminator, so "fmt " needs its trailing space.
inline void putId(std::vector<unsigned char>& v, const char* id) {
    v.insert(v.end(), id, id + 4);
}
// The 16-byte PCM format body. At 22050 Hz, 16 bits and 2 channels, the byte rate is 88200 and a
// sample frame takes 4 bytes.
inline std::vector<unsigned char> fmtBody(int rate, int bits, int channels) {
    std::vector<unsigned char> f;
    auto put16 = [&](int x) {
        f.push_back(static_cast<unsigned char>(x));
        f.push_back(static_cast<unsigned char>(x >> 8));
    };
    put16(1);
    put16(channels);
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(channels * bits / 8);
    put16(bits);
    return f;
}
// A chunk with its pad byte after an odd size.
inline void putChunk(std::vector<unsigned char>& v, const char* id,
                     const std::vector<unsigned char>& body) {
    putId(v, id);
    // The size counts the body alone, without the pad byte.
    put32(v, static_cast<std::uint32_t>(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1)
        v.push_back(0);
}
inline std::vector<unsigned char> riffHeader() {
    std::vector<unsigned char> v;
    putId(v, "RIFF");
    put32(v, 0);
    putId(v, "WAVE");
    return v;
}
// A canonical WAVE image of 16-bit samples.
inline std::vector<unsigned char> wave16(int rate, int channels, const std::vector<short>& s) {
    std::vector<unsigned char> v = riffHeader();
    putChunk(v, "fmt ", fmtBody(rate, 16, channels));
    std::vector<unsigned char> data;
    for (short x : s) {
        data.push_back(static_cast<unsigned char>(x & 0xFF));
        data.push_back(static_cast<unsigned char>((x >> 8) & 0xFF));
    }
    putChunk(v, "data", data);
    return v;
}
// The image as an object record: a 32-bit length word first.
inline std::vector<unsigned char> record(const std::vector<unsigned char>& image) {
    std::vector<unsigned char> r;
    // The length includes its own four bytes: an image of 46 bytes is recorded as 50.
    put32(r, static_cast<std::uint32_t>(image.size() + 4));
    r.insert(r.end(), image.begin(), image.end());
    return r;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        // The player shuts down first, while the backend it plays on is still installed.
        zSoundPlayer::get().shutdown();
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    // Handles what waits, as the loop would, and lets virtual time pass up to ms.
    void runFor(std::uint32_t ms) {
        const plat::Ticks start = backend.now();
        for (;;) {
            pump();
            // Tested after pumping, so a wait of 0 still handles what is queued and does not
            // yield.
            if (plat::elapsed(start, backend.now()) >= static_cast<std::int32_t>(ms))
                break;
            plat::yield();
        }
        pump();
    }
    void pump() {
        plat::Message m;
        // Messages posted by a handler are picked up in the same loop, which ends when the queue
        // is empty.
        while (plat::peekMessage(m, plat::Peek::Remove))
            plat::dispatchMessage(m);
    }
    plat::HeadlessAudio& audio() { return backend.audioDevice(); }

    plat::HeadlessBackend backend;
    // Declared after the backend, so it is destroyed before it.
    zApp app{zString("SoundTest")};
};
