// The mixer on a device whose callback runs on a thread of its own, in real time, as a sound
// card's does. Built with ThreadSanitizer this shows that the callback touches only what it may
// (the atomic state bytes and postMessage):
//   cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
//     -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_C_FLAGS=-fsanitize=thread \
//     -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
//   cmake --build build/tsan --target test_zMedia && build/tsan/tests/test_zMedia
//   --gtest_filter='MixerThread*'
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "zDigSound.h"
#include "zSndMixer.h"

namespace {

struct Count : zMixerListener {
    void mixerNotify(MIXER_EVENT e, unsigned long, unsigned long) override {
        if (e == MIXER_PROGRAM_DONE)
            ++done;
        if (e == MIXER_STARTED)
            ++started;
    }
    int done = 0;
    int started = 0;
};

class MixerThreadTest : public testing::Test {
protected:
    void SetUp() override {
        backend.audioDevice().setPacing(plat::HeadlessAudio::Pacing::RealThread);
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        zSoundPlayer::get().shutdown();
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    plat::HeadlessBackend backend{plat::HeadlessBackend::ClockMode::Real};
    zApp app{zString("MixerThread")};
};

TEST_F(MixerThreadTest, ProgramsPlayToTheirEndFromTheDevicesThread) {
    std::vector<short> s(22050 / 4);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short>(i * 7);
    std::vector<unsigned char> r = record(wave16(22050, 1, s));
    zDigSound sound(r.data(), static_cast<int>(r.size()));
    Count count;
    zSndMixer* mixer = new zSndMixer(&count, true, 9, 100);
    for (int k = 0; k < 3; ++k)
        mixer->play(&sound, 2, 255, 0);
    const plat::Ticks start = plat::tickCount();
    while (count.done < 3 && plat::elapsed(start, plat::tickCount()) < 5000) {
        plat::Message m;
        while (plat::peekMessage(m))
            plat::dispatchMessage(m);
        plat::yield();
    }
    EXPECT_EQ(count.started, 1);
    EXPECT_EQ(count.done, 3);
    mixer->destroy();
    EXPECT_FALSE(backend.audioDevice().running());
    // The device played the three programs' sum, twice over, within what it played.
    std::vector<unsigned char> played = backend.audioDevice().played();
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < played.size(); i += 2)
        loud += (played[i] | played[i + 1]) != 0;
    EXPECT_EQ(loud, 2 * s.size() - 2); // each play starts at 0
}

} // namespace
