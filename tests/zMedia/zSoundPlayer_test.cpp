/*
 * Drives sounds through the play queue on the fixture's audio device and checks what was written
 * to it and who was told. A test queues sounds with play(), lets time pass with runFor(), then
 * compares the listener's record with the device's buffers. One sound plays at a time and the
 * others wait their turn. End notices arrive during runFor() or stopAllSounds(), so a test that
 * skips the wait sees an empty record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "TempDir.h"
#include "zDigSound.h"
#include "zSndMixer.h"
#include "zSoundListener.h"

namespace {

// Keeps the sounds in the order their notices came; a second notice for the same sound would show
// as an extra entry.
struct Heard : zSoundListener {
    void soundComplete(zDigSound* s) override { ended.push_back(s); }
    std::vector<zDigSound*> ended;
};

class PlayerTest : public SoundTest {
protected:
    // The caller owns the returned sound.
    zDigSound* makeSound(const std::vector<short>& s) {
        std::vector<unsigned char> r = record(wave16(22050, 1, s));
        return new zDigSound(r.data(), static_cast<int>(r.size()));
    }
    // A file sound of the given 16-bit samples, asked to stream.
    zDigSound* streamed(const std::vector<short>& s) {
        std::vector<unsigned char> image = wave16(22050, 1, s);
        // The counter gives each sound its own file, so a later one can't overwrite a file still
        // being streamed.
        std::string path = dir.path() + "/long" + std::to_string(files++) + ".wav";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the sound opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        return new zDigSound(zString(path.c_str()), true);
    }
    std::vector<std::size_t> writtenSizes() {
        std::vector<std::size_t> sizes;
        for (const auto& b : audio().writtenBuffers())
            sizes.push_back(b.size());
        return sizes;
    }
    TempDir dir;
    int files = 0;
    // As a fixture member it outlives the sounds a test body holds, so their listener pointer
    // stays valid.
    Heard heard;
};

TEST_F(PlayerTest, SoundsPlayInTurnAndEachListenerHearsOnce) {
    std::unique_ptr<zDigSound> a(makeSound(std::vector<short>(2205, 100)));
    std::unique_ptr<zDigSound> b(makeSound(std::vector<short>(1000, 200)));
    EXPECT_TRUE(a->play(0, &heard));
    EXPECT_TRUE(b->play(0, &heard));
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(zSoundDefs::isAnyPlaying());
    runFor(500);
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{a.get(), b.get()}));
    // Two bytes a sample: 2205 samples give 4410 bytes (100 ms), 1000 give 2000.
    EXPECT_EQ(writtenSizes(), (std::vector<std::size_t>{4410, 2000}));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(zSoundDefs::isAnyPlaying());
    EXPECT_FALSE(audio().running());
}

TEST_F(PlayerTest, StopIsQuietAndStopAllTellsEveryone) {
    std::unique_ptr<zDigSound> a(makeSound(std::vector<short>(22050, 100)));
    std::unique_ptr<zDigSound> b(makeSound(std::vector<short>(22050, 200)));
    std::unique_ptr<zDigSound> c(makeSound(std::vector<short>(100, 300)));
    a->play(0, &heard);
    b->play(0, &heard);
    runFor(100);
    EXPECT_TRUE(a->stop());
    runFor(100);
    EXPECT_TRUE(heard.ended.empty());
    EXPECT_TRUE(b->isPlaying()); // the next one started once the device closed
    c->play(0, &heard);
    zSoundDefs::stopAllSounds();
    // The waiting c is told before the playing b; a is missing because its own stop() sends no
    // notice.
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{c.get(), b.get()}));
    EXPECT_FALSE(c->stop());
}

TEST_F(PlayerTest, ALoopingSoundRepeatsUntilStopped) {
    std::vector<short> s(441);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short>(i + 1);
    std::unique_ptr<zDigSound> a(makeSound(s));
    a->play(zDigSound::PLAY_LOOP, &heard);
    runFor(200); // ten plays of 20 ms
    a->stop();
    runFor(10);
    std::vector<unsigned char> played = audio().played();
    ASSERT_GE(played.size(), 10 * 882u);
    // Compares low bytes only: sample 440 is 441, low byte 185, and sample 441 must be 1 again.
    for (std::size_t i = 0; i < 10 * 441; ++i)
        ASSERT_EQ(played[2 * i], static_cast<unsigned char>((i % 441 + 1) & 0xFF)) << i;
    EXPECT_TRUE(heard.ended.empty());
    EXPECT_FALSE(audio().running());
}

TEST_F(PlayerTest, AStreamedSoundPlaysInHalves) {
    std::vector<short> s(50000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short>(i);
    std::unique_ptr<zDigSound> a(streamed(s));
    ASSERT_TRUE(a->isDiskFile());
    a->play(0, &heard);
    runFor(3000);
    // 50000 samples are 100000 bytes: one full half of 65536, then the remaining 34464.
    EXPECT_EQ(writtenSizes(), (std::vector<std::size_t>{65536, 34464}));
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{a.get()}));
    auto buffers = audio().writtenBuffers();
    // The second half starts at sample 65536 / 2 = 32768, which is negative as a short but reads
    // back as 32768 from its two bytes.
    EXPECT_EQ(buffers[1][0] | buffers[1][1] << 8, 32768);
}

TEST_F(PlayerTest, AStreamedLoopRewindsInsideAHalf) {
    std::vector<short> s(50000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<short>(i);
    std::unique_ptr<zDigSound> a(streamed(s));
    a->play(zDigSound::PLAY_LOOP, &heard);
    // One pass lasts about 2.27 s, so this reaches well into the second.
    runFor(3500);
    a->stop();
    runFor(100);
    auto buffers = audio().writtenBuffers();
    ASSERT_GE(buffers.size(), 4u);
    EXPECT_EQ(buffers[2].size(), 65536u); // the start again
    EXPECT_EQ(buffers[2][2], 1);
    // The end of the data, then the start, within one half.
    ASSERT_EQ(buffers[3].size(), 65536u);
    // Bytes of the data left after one full half, 34464; the rewound start follows at that offset.
    const std::size_t tail = 100000 - 65536;
    EXPECT_EQ(buffers[3][tail - 2] | buffers[3][tail - 1] << 8, 49999);
    EXPECT_EQ(buffers[3][tail] | buffers[3][tail + 1] << 8, 0);
    EXPECT_EQ(buffers[3][tail + 2] | buffers[3][tail + 3] << 8, 1);
    EXPECT_TRUE(heard.ended.empty());
}

TEST_F(PlayerTest, DestroyingAQueuedSoundTakesItOut) {
    std::unique_ptr<zDigSound> a(makeSound(std::vector<short>(500, 100)));
    a->play(0, &heard);
    zDigSound* b = makeSound(std::vector<short>(500, 200));
    b->play(0, &heard);
    delete b;
    runFor(500);
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{a.get()}));
    // Only the 1000 bytes of a: the deleted b never reached the device.
    EXPECT_EQ(writtenSizes(), (std::vector<std::size_t>{1000}));
}

TEST_F(PlayerTest, AFailedStartIsToldThroughTheWindow) {
    audio().failNextOpen(plat::WaveResult::Allocated);
    std::unique_ptr<zDigSound> a(makeSound(std::vector<short>(500, 100)));
    std::unique_ptr<zDigSound> b(makeSound(std::vector<short>(500, 200)));
    EXPECT_FALSE(a->play(0, &heard));
    EXPECT_EQ(a->getError(), 4u);
    EXPECT_TRUE(b->play(0, &heard));
    // play() reports the failure by its result at once, but the listener is told only when
    // messages run.
    EXPECT_TRUE(heard.ended.empty());
    runFor(200);
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{a.get(), b.get()}));
}

TEST_F(PlayerTest, AFailedSoundDestroyedBeforeItsNoticeIsForgotten) {
    audio().failNextOpen(plat::WaveResult::Allocated);
    zDigSound* a = makeSound(std::vector<short>(500, 100));
    a->play(0, &heard);
    // The notice is still pending here and must not reach the listener with a dead pointer.
    delete a;
    runFor(200);
    EXPECT_TRUE(heard.ended.empty());
    EXPECT_FALSE(zSoundDefs::isAnyPlaying());
}

TEST_F(PlayerTest, WhileTheMixerHoldsTheDeviceSoundsWait) {
    zSndMixer* mixer = new zSndMixer(nullptr, true, 9, 100);
    runFor(50);
    std::unique_ptr<zDigSound> a(makeSound(std::vector<short>(500, 100)));
    EXPECT_TRUE(a->play(0, &heard));
    EXPECT_FALSE(a->isPlaying());
    // A waiting sound counts here, though its own isPlaying() is false.
    EXPECT_TRUE(zSoundDefs::isAnyPlaying());
    mixer->destroy();
    runFor(200);
    EXPECT_EQ(heard.ended, (std::vector<zDigSound*>{a.get()}));
}

} // namespace
