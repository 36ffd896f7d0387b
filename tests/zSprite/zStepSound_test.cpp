/*
 * Plays real wave data through sound steps and measures, on the virtual clock, when the sequence
 * moves on. A test writes or packs a wave, appends a sound step followed by a probe, and starts
 * the sequence; runUntil then turns the message loop by hand until the probe's name shows up in
 * the log. The headless audio device tells whether sound is running and keeps what was played.
 * Files opened for a step stay in the fixture, since the step is handed a reference to them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ObjFixture.h"
#include "SoundFixture.h"
#include "SpriteFixture.h"
#include "StepProbe.h"
#include "TempDir.h"
#include "zInputFile.h"
#include "zObjFile.h"
#include "zSequence.h"
#include "zSoundDefs.h"
#include "zStepHurry.h"
#include "zStepSound.h"
#include "zStepWait.h"
#include "zTimer.h"

namespace {

constexpr int kRate = 22050;

class SoundStepTest : public SceneTest {
protected:
    // The player is stopped first, while the scene and the opened files still exist, because a
    // sound may be playing when a test ends.
    void TearDown() override {
        zSoundPlayer::get().shutdown();
        SceneTest::TearDown();
    }
    // A file of ms milliseconds of 16-bit mono samples, opened for a step to read.
    zInputFile* soundFile(int ms) {
        // The division is done in whole numbers: 22050 / 1000 is 22, so 900 ms become 19800
        // samples. The check on the played size uses the same expression.
        std::vector<short> samples(static_cast<std::size_t>(kRate / 1000 * ms), 1000);
        std::vector<unsigned char> image = wave16(kRate, 1, samples);
        std::string path = dir.path() + "/s" + std::to_string(files++) + ".wav";
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is opened for reading below.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        opened.emplace_back(new zInputFile(zString(path.c_str())));
        return opened.back().get();
    }
    // Lets virtual time pass as the loop does, until the probe named has run or ms are up;
    // answers when it ran, counted from now.
    int runUntil(const std::string& name, int ms) {
        std::uint32_t begin = zTimer::getCurTime();
        for (;;) {
            // Messages go before the idle pass, and the log is looked at before the time limit, so
            // a probe that runs in the last round still counts.
            pump();
            app.processIdle(0);
            if (std::find(log.begin(), log.end(), name) != log.end())
                return plat::elapsed(begin, zTimer::getCurTime());
            if (plat::elapsed(begin, zTimer::getCurTime()) >= ms)
                return -1;
            // Gives up the turn so that the virtual clock can move; the loop itself adds no time.
            plat::yield();
        }
    }
    // No probe has an empty name, so the search fails and the full time passes.
    void runFor(int ms) { runUntil("", ms); }
    plat::HeadlessAudio& audio() { return backend.audioDevice(); }
    StepProbe* probe(zSequence& s, const std::string& name) {
        auto* p = new StepProbe(log, name);
        s.append(p);
        return p;
    }
    TempDir dir;
    int files = 0;
    // Declared after dir and so destroyed before it: the files are closed by the time the
    // directory goes.
    std::vector<std::unique_ptr<zInputFile>> opened;
    std::vector<std::string> log;
};

TEST_F(SoundStepTest, TheStepLastsAsLongAsItsSound) {
    struct Case {
        int soundMs;
    } cases[] = {{900}, {200}};
    for (const Case& k : cases) {
        log.clear();
        zSequence s(nullptr, 1, nullptr, 20);
        // The last argument is the id. With 0 the step runs in the foreground and holds the
        // sequence until the sound is over.
        s.append(new zStepSound(*soundFile(k.soundMs), 0, 0));
        probe(s, "done");
        s.start(zString());
        EXPECT_TRUE(audio().running()) << k.soundMs;
        int took = runUntil("done", 3000);
        EXPECT_GE(took, k.soundMs) << k.soundMs;
        // The end is noticed in a turn of the loop rather than at the exact moment, so up to 100
        // ms more are allowed.
        EXPECT_LT(took, k.soundMs + 100) << k.soundMs;
        // Every sample reached the device.
        EXPECT_GE(audio().played().size(), static_cast<std::size_t>(kRate / 1000 * k.soundMs * 2));
    }
}

// A sound cut short from elsewhere still leaves the step its length rounded down to 250 ms.
TEST_F(SoundStepTest, ASoundCutShortStillWaitsItsRoundedLength) {
    // 900 ms round down to 750, and the 50 ms before the stop are part of them. 200 ms round down
    // to 0, so that step ends as soon as the sound is stopped at 50 ms.
    struct Case {
        int soundMs;
        int endsAt;
    } cases[] = {{900, 750}, {200, 50}};
    for (const Case& k : cases) {
        log.clear();
        zSequence s(nullptr, 1, nullptr, 20);
        s.append(new zStepSound(*soundFile(k.soundMs), 0, 0));
        probe(s, "done");
        // Taken before the start, so the 50 ms of playing count towards the expected end.
        std::uint32_t begin = zTimer::getCurTime();
        s.start(zString());
        runFor(50);
        zSoundDefs::stopAllSounds(); // every listener is told its sound ended
        ASSERT_GE(runUntil("done", 3000), 0) << k.soundMs;
        EXPECT_NEAR(plat::elapsed(begin, zTimer::getCurTime()), k.endsAt, 10) << k.soundMs;
    }
}

TEST_F(SoundStepTest, ASoundFromALibraryEntryPlaysItsLength) {
    std::vector<unsigned char> image =
        wave16(kRate, 1, std::vector<short>(static_cast<std::size_t>(kRate / 1000 * 400), 500));
    // Within the library record, the wave data follows four zero bytes.
    const std::string block = std::string(4, '\0') + std::string(image.begin(), image.end());
    const std::string path = dir.write("steps.obl", library({storedRecord(2, block)}));
    zObjFile lib{zString(path.c_str())};
    zSequence s(nullptr, 1, nullptr, 20);
    s.append(new zStepSound(lib, 0, 0, 0));
    probe(s, "done");
    s.start(zString());
    int took = runUntil("done", 3000);
    EXPECT_GE(took, 400);
    EXPECT_LT(took, 500);
}

TEST_F(SoundStepTest, ABackgroundSoundIsWaitedForByItsId) {
    zSequence s(nullptr, 1, frame, 20);
    s.append(new zStepSound(*soundFile(600), 0, 7));
    probe(s, "meanwhile");
    s.append(new zStepWait(7));
    probe(s, "done");
    s.start(zString());
    // Nothing has pumped the loop yet: start itself ran past the background sound, through the
    // first probe, and stopped at the wait.
    EXPECT_EQ(log, std::vector<std::string>{"meanwhile"});
    EXPECT_TRUE(s.isInUse(7));
    int took = runUntil("done", 3000);
    EXPECT_GE(took, 600);
    EXPECT_FALSE(s.isInUse(7));
}

TEST_F(SoundStepTest, HurryStopsABackgroundSoundAtOnceAndReleasesItsId) {
    zSequence s(nullptr, 1, frame, 20);
    s.append(new zStepSound(*soundFile(2000), 0, 7));
    // Hurrying id 7 ends the sound and frees the id, so the wait that follows finds nothing to
    // wait for and the run finishes inside start.
    s.append(new zStepHurry(7));
    s.append(new zStepWait(7));
    probe(s, "done");
    s.start(zString());
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(s.isInUse(7));
    // The device is given a few turns of the loop to stop before it is asked; the sound would
    // otherwise last 2000 ms.
    runFor(100);
    EXPECT_FALSE(audio().running());
}

TEST_F(SoundStepTest, DeletingTheSequenceStopsAPlayingSound) {
    auto* s = new zSequence(nullptr, 1, nullptr, 20);
    s->append(new zStepSound(*soundFile(2000), 0, 0));
    s->start(zString());
    // Lets the sound get under way, so the deletion meets one that is playing.
    runFor(100);
    delete s;
    runFor(100);
    EXPECT_FALSE(audio().running());
}

} // namespace
