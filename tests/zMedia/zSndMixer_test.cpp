/*
 * Drives the whole mixer on a headless device with a clock that the tests move, and compares what
 * the device was sent with sums worked out by hand. Sounds and programs go in through play, runFor
 * moves the time and handles the messages, and the device's written buffers and the listener's
 * recorded events come out. The three buffers mixed at opening are silent, so a program's first
 * sample comes after them. The later tests break the flow on purpose with failed opens and writes,
 * stalls and a device that never closes. A mixer must be destroyed before the next one is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "TempDir.h"
#include "zDigSound.h"
#include "zError.h"
#include "zMixerCtl.h"
#include "zMixerProgLoopTo.h"
#include "zMixerProgram.h"
#include "zMixerProgSilence.h"
#include "zMixerProgVolChange.h"
#include "zMixerSound.h"
#include "zSndMixer.h"

namespace {

// Keeps each event with the clock's time, so that tests can check when the listener was told as
// well as what.
struct Recorder : zMixerListener {
    struct Event {
        MIXER_EVENT event;
        unsigned long a, b;
        plat::Ticks at;
    };
    explicit Recorder(plat::HeadlessBackend& b) : backend(b) {}
    void mixerNotify(MIXER_EVENT e, unsigned long a, unsigned long b) override {
        events.push_back({e, a, b, backend.now()});
    }
    int count(MIXER_EVENT e) const {
        int n = 0;
        for (const Event& x : events)
            n += x.event == e;
        return n;
    }
    std::vector<Event> events;
    plat::HeadlessBackend& backend;
};

// Values run from -15000 up to at most 14999 and then start over. For 1000 samples with step 11
// they end at -4011, so no sample is 0 and counting nonzero samples counts them all.
std::vector<short> ramp(int n, int step) {
    std::vector<short> s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<short>((i * step) % 30000 - 15000));
    return s;
}

// What the device was sent, as 16-bit samples.
std::vector<int> sent(plat::HeadlessAudio& audio) {
    // Joins the buffers in the order they were written, so an index here is a sample position
    // since the device opened.
    std::vector<int> out;
    for (const auto& b : audio.writtenBuffers())
        for (std::size_t i = 0; i + 1 < b.size(); i += 2)
            out.push_back(static_cast<short>(b[i] | (b[i + 1] << 8)));
    return out;
}

class MixerTest : public SoundTest {
protected:
    void TearDown() override {
        // The mixer goes first, while the device it plays on still exists. A test that destroys it
        // itself must set the pointer to null, or it would be destroyed twice.
        if (mixer)
            mixer->destroy();
        SoundTest::TearDown();
    }
    zDigSound makeSound(const std::vector<short>& s, int rate = 22050) {
        // The record dies with this function, so the returned sound must not depend on it.
        std::vector<unsigned char> r = record(wave16(rate, 1, s));
        return zDigSound(r.data(), static_cast<int>(r.size()));
    }
    Recorder rec{backend};
    zSndMixer* mixer = nullptr;
};

TEST_F(MixerTest, BuffersOfTheGamesFormatAndTheirLatency) {
    mixer = new zSndMixer(&rec, true, 9, 100);
    zMixerCtl* ctl = mixer->getDevice();
    // 22050 samples a second for 100 ms.
    EXPECT_EQ(ctl->getSamplesPerBuffer(), 2205u);
    // Opened: every buffer mixed and filled, none on the device yet.
    EXPECT_EQ(ctl->countInState(1), 3);
    // Two and a half buffers of 100 ms, not the full 300 ms of all three.
    EXPECT_EQ(mixer->getLatency(), 250u);
    runFor(1);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_STARTED), 1);
    EXPECT_EQ(audio().format().samplesPerSec, 22050u);
    EXPECT_EQ(audio().writtenBuffers().size(), 3u);
    // 2205 samples of 2 bytes.
    EXPECT_EQ(audio().writtenBuffers()[0].size(), 4410u);
}

TEST_F(MixerTest, ConstructionRules) {
    mixer = new zSndMixer(nullptr, false, 9, 40);
    EXPECT_EQ(mixer->getDevice()->getSamplesPerBuffer(), 2205u); // 40 ms became 100
    try {
        // The constructor throws, so there is no second object to destroy, and the first mixer
        // stays the active one.
        new zSndMixer();
        FAIL() << "a second mixer";
    } catch (const zError& e) {
        EXPECT_STREQ(e.getMessage().c_str(), "Mixer already active!");
        EXPECT_EQ(e.getLine(), 23u);
    }
    // Without this, the next two constructors could throw because a mixer is active and not
    // because of their format codes.
    mixer->destroy();
    mixer = nullptr;
    // The codes run from 1 to 12. A refused constructor must also leave no mixer marked active, or
    // the one made after these two would fail.
    EXPECT_THROW(new zSndMixer(nullptr, false, 13), zError);
    EXPECT_THROW(new zSndMixer(nullptr, false, 0), zError);
    mixer = new zSndMixer(nullptr, false, 9);
    // An unknown id is no error: stop says false and the volume is 0.
    EXPECT_FALSE(mixer->stop(12345));
    EXPECT_EQ(mixer->getVolume(12345), 0);
}

// The device hears exactly the sum of the voices, clipped once.
TEST_F(MixerTest, TwoVoicesGolden) {
    std::vector<short> a = ramp(3000, 37), b = ramp(1000, 91);
    // Elsewhere the two ramps add up to between -30000 and 29998, so sample 10 is the only one
    // that clips, from 64000 to 32767.
    b[10] = 32000;
    a[10] = 32000; // their sum clips
    zDigSound sa = makeSound(a), sb = makeSound(b);
    mixer = new zSndMixer(&rec, true, 9, 100);
    EXPECT_GT(mixer->play(&sa, 1, 255, 0), 0);
    EXPECT_GT(mixer->play(&sb, 1, 255, 0), 0);
    runFor(1000);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 2);
    std::vector<int> got = sent(audio());
    // The first buffers were mixed before the programs arrived: silence, then the mix.
    std::size_t start = 3 * 2205;
    ASSERT_GE(got.size(), start + 3000);
    for (std::size_t i = 0; i < start; ++i)
        ASSERT_EQ(got[i], 0) << i;
    for (std::size_t i = 0; i < 3000; ++i) {
        // The second voice ends after 1000 samples, and from there the first must go on alone
        // without a gap.
        int expect = a[i] + (i < b.size() ? b[i] : 0);
        expect = expect > 32767 ? 32767 : expect < -32768 ? -32768 : expect;
        ASSERT_EQ(got[start + i], expect) << i;
    }
    for (std::size_t i = start + 3000; i < got.size(); ++i)
        ASSERT_EQ(got[i], 0) << i;
}

TEST_F(MixerTest, LoopToPlaysThreeTimesAndStepsArriveWithTheirBuffer) {
    zDigSound s = makeSound(ramp(1000, 11));
    mixer = new zSndMixer(&rec, true, 9, 100);
    runFor(1);
    auto* program = new zMixerProgram;
    program->append(new zMixerSound(&s, 1, 255, 0));
    // Goes back to step 0 twice after the first pass, which makes three passes. The test deletes
    // neither the program nor its steps.
    program->append(new zMixerProgLoopTo(0, 2));
    // Taken before play, so the delay measured below includes the whole wait in the queue of
    // buffers.
    plat::Ticks asked = backend.now();
    int id = mixer->play(program);
    runFor(2000);
    std::vector<unsigned long> steps;
    for (const auto& e : rec.events)
        if (e.event == zMixerListener::MIXER_PROGRAM_STEP) {
            EXPECT_EQ(e.a, static_cast<unsigned long>(id));
            steps.push_back(e.b);
            // Told when the buffer that holds the step comes back, not when it is mixed.
            EXPECT_GE(plat::elapsed(asked, e.at), 100);
        }
    EXPECT_EQ(steps, (std::vector<unsigned long>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
    std::vector<int> got = sent(audio());
    // The samples are all nonzero, so a lost or doubled one would change this count.
    int nonzero = 0;
    for (int v : got)
        nonzero += v != 0;
    // Three plays of 1000 samples, none of them 0.
    EXPECT_EQ(nonzero, 3 * 1000);
}

TEST_F(MixerTest, VolumeZeroAndPanZeroKeepTheProgramsSettings) {
    // One sample for each play, so each nonzero value in the output shows the volume of one step.
    zDigSound s = makeSound({30000});
    mixer = new zSndMixer(&rec, true, 9, 100);
    auto* program = new zMixerProgram;
    program->append(new zMixerSound(&s, 1, 100, 0));
    program->append(new zMixerProgVolChange(-50));
    program->append(new zMixerSound(&s, 1, 0, 0));
    mixer->play(program);
    runFor(1000);
    std::vector<int> got = sent(audio());
    std::vector<int> nonzero;
    for (int v : got)
        if (v)
            nonzero.push_back(v);
    // The change takes the volume from 100 to 50, and the last sound's 0 keeps that 50: 100 *
    // 30000 / 255 = 11764, then 50 * 30000 / 255 = 5882.
    EXPECT_EQ(nonzero, (std::vector<int>{100 * 30000 / 255, 50 * 30000 / 255}));
}

// The reel-spin loop: a sound without end, stopped mid-loop. The buffer mixed next fades it
// out over 5 ms (no click); every buffer after that is silent.
TEST_F(MixerTest, EndlessLoopStopsWithAShortFade) {
    // A level signal makes any gap or click stand out. A buffer of 2205 samples is no multiple of
    // the 500 in the loop, so the loop's seam falls inside the buffers.
    zDigSound s = makeSound(std::vector<short>(500, 1000));
    mixer = new zSndMixer(&rec, true, 9, 100);
    // A count of -1 repeats until stop is called with the returned id.
    int id = mixer->play(&s, -1, 255, 0);
    runFor(1000);
    ASSERT_TRUE(mixer->stop(id));
    runFor(1000);
    auto buffers = audio().writtenBuffers();
    auto sample = [&](std::size_t b, std::size_t k) {
        return static_cast<short>(buffers[b][2 * k] | buffers[b][2 * k + 1] << 8);
    };
    std::size_t fade = 3; // the first three were mixed before the program came
    // Looks for the first buffer that is not whole. The fade still begins at 1000, so the first
    // sample alone would not tell it apart; the last one, already 0, does.
    while (fade < buffers.size() && sample(fade, 0) == 1000 && sample(fade, 2204) == 1000)
        ++fade;
    // At least two whole buffers came before the fade and at least three silent ones after it, so
    // the checks below have something to look at.
    ASSERT_GT(fade, 4u);
    ASSERT_LT(fade + 3, buffers.size());
    // 5 ms at 22050 Hz is 110 samples. The level falls in a straight line: 1000 at sample 0, 500
    // at sample 55, 9 at sample 109.
    for (std::size_t k = 0; k < 110; ++k)
        EXPECT_EQ(sample(fade, k), 1000 * static_cast<int>(110 - k) / 110) << k;
    for (std::size_t b = fade; b < buffers.size(); ++b)
        for (std::size_t k = b == fade ? 110 : 0; k < 2205; ++k)
            ASSERT_EQ(sample(b, k), 0) << b << ":" << k;
    // Before the fade, the loop was whole: 500 samples again and again, no gap.
    for (std::size_t b = 0; b < fade; ++b)
        for (std::size_t k = 0; k < 2205; ++k)
            ASSERT_TRUE(b < 3 ? sample(b, k) == 0 : sample(b, k) == 1000) << b << ":" << k;
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
    // The program has ended and its id is no longer known.
    EXPECT_FALSE(mixer->stop(id));
}

TEST_F(MixerTest, ALoopThatPlaysNothingEndsInsteadOfSpinning) {
    zDigSound empty = makeSound({});
    mixer = new zSndMixer(&rec, true, 9, 100);
    auto* program = new zMixerProgram;
    // Not one of these steps makes a sample, and two of them repeat without end. A mixer that went
    // on until its buffer was full would never return, so the program has to be ended.
    program->append(new zMixerProgSilence(0));
    program->append(new zMixerSound(&empty, -1, 255, 0));
    program->append(new zMixerProgLoopTo(0, -1));
    mixer->play(program);
    runFor(1000);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
}

TEST_F(MixerTest, SoundsTheMixerCannotMixAreRefusedOrSkipped) {
    std::vector<unsigned char> r = record(wave16(22050, 3, {1, 2, 3}));
    zDigSound generic(r.data(), static_cast<int>(r.size()));
    mixer = new zSndMixer(&rec, true, 9, 100);
    // Played directly, a sound without a kernel is refused with 0 in place of an id. Inside a
    // program it is accepted, then skipped when its turn comes, and the program still reports its
    // end.
    EXPECT_EQ(mixer->play(&generic, 1, 255, 0), 0);
    auto* program = new zMixerProgram;
    program->append(new zMixerSound(&generic, 1, 255, 0));
    EXPECT_GT(mixer->play(program), 0);
    EXPECT_NO_THROW(runFor(500));
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
}

TEST_F(MixerTest, OpenFailureThenRetry) {
    // Only the next open fails, so the retry further down can succeed.
    audio().failNextOpen(plat::WaveResult::Allocated);
    mixer = new zSndMixer(&rec, true, 9, 100);
    // The failure is reported before the constructor returns; no time has passed yet. ASSERT
    // guards the access to the first event.
    ASSERT_EQ(rec.count(zMixerListener::MIXER_OPEN_FAILED), 1);
    // The event carries the device's result code, which is 4 for Allocated.
    EXPECT_EQ(rec.events[0].a, 4u);
    EXPECT_EQ(mixer->getDevice()->getDeviceState(), zMixerCtl::CLOSED);
    // Asks the mixer to open the device again.
    mixer->quiesce(false);
    runFor(1);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_STARTED), 1);
}

TEST_F(MixerTest, WriteFailureClosesAndReopeningGoesOn) {
    zDigSound s = makeSound(std::vector<short>(8000, 500));
    // Unlike a failed open, this lasts until it is set back to Ok.
    audio().failWrites(plat::WaveResult::NoMemory);
    mixer = new zSndMixer(&rec, true, 9, 100);
    int id = mixer->play(&s, 1, 255, 0);
    runFor(200);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_WRITE_FAILED), 1);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_CLOSED), 1);
    EXPECT_EQ(mixer->getVolume(id), 255); // the program stays
    audio().failWrites(plat::WaveResult::Ok);
    mixer->quiesce(false);
    runFor(2000);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
    int loud = 0;
    for (int v : sent(audio()))
        loud += v == 500;
    // Each of the 8000 samples arrives exactly once after reopening, so the failed write must not
    // use up any part of the program.
    EXPECT_EQ(loud, 8000);
}

TEST_F(MixerTest, OpenAskedWhileOpeningStaysOpen) {
    mixer = new zSndMixer(&rec, true, 9, 100);
    // No time has passed since the constructor, so the first opening is still under way. The
    // second request must not close the device or start it again.
    mixer->quiesce(false);
    runFor(300);
    EXPECT_EQ(mixer->getDevice()->getDeviceState(), zMixerCtl::RUNNING);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_CLOSED), 0);
    EXPECT_EQ(audio().starts(), 1);
}

TEST_F(MixerTest, UnderrunsAddBuffersUpToSix) {
    mixer = new zSndMixer(&rec, true, 9, 100);
    runFor(1);
    for (int i = 0; i < 40; ++i) {
        // A second is far more than the 300 ms that three buffers hold, so each round leaves the
        // device without data.
        backend.advance(1000); // the loop stalls: the device runs dry
        pump();
    }
    ASSERT_GE(rec.count(zMixerListener::MIXER_BUFFER_ADDED), 1);
    for (const auto& e : rec.events)
        if (e.event == zMixerListener::MIXER_BUFFER_ADDED) {
            // The event carries the new number of buffers, and the first addition goes from 3 to
            // 4. Only that one is checked.
            EXPECT_EQ(e.a, 4u);
            break;
        }
    // Forty stalls ask for more than this, so 6 is the limit and not where the count happened to
    // stop.
    EXPECT_EQ(mixer->getDevice()->getBufferCount(), 6);
}

TEST_F(MixerTest, DestroyWaitsForTheCloseAndTellsNoOne) {
    mixer = new zSndMixer(&rec, true, 9, 100);
    runFor(250);
    mixer->destroy();
    mixer = nullptr;
    EXPECT_FALSE(audio().running());
    // The device has closed by the time destroy returns, yet the listener hears nothing: it may be
    // gone before the mixer is.
    EXPECT_EQ(rec.count(zMixerListener::MIXER_CLOSED), 0);
    EXPECT_EQ(audio().starts(), 1);
    // The player's pause is lifted with the mixer.
    EXPECT_FALSE(zSoundDefs::isAnyPlaying());
    mixer = new zSndMixer(&rec, true, 9, 100); // and another may follow
}

TEST_F(MixerTest, DestroyGivesUpOnADeviceThatNeverReportsClosed) {
    mixer = new zSndMixer(&rec, true, 9, 100);
    runFor(250);
    audio().setStalled(true);
    // Measured on the backend's clock, which has to move while destroy waits, or the wait would
    // have no end.
    const plat::Ticks start = backend.now();
    mixer->destroy();
    mixer = nullptr;
    const std::int32_t waited = plat::elapsed(start, backend.now());
    // It must wait the full time before giving up, but not much longer, and the device has to be
    // stopped all the same.
    EXPECT_GE(waited, static_cast<std::int32_t>(zSndMixer::kCloseWaitMs));
    EXPECT_LT(waited, static_cast<std::int32_t>(zSndMixer::kCloseWaitMs) + 500);
    EXPECT_FALSE(audio().running());
    // The next mixer needs a device that reports again.
    audio().setStalled(false);
    mixer = new zSndMixer(&rec, true, 9, 100);
    runFor(250);
    // Giving up leaves nothing behind that keeps a later mixer from opening the device and
    // running.
    EXPECT_EQ(mixer->getDevice()->getDeviceState(), zMixerCtl::RUNNING);
}

TEST_F(MixerTest, ALoopCountOfZeroPlaysOnce) {
    zDigSound s = makeSound(std::vector<short>(300, 700));
    mixer = new zSndMixer(&rec, true, 9, 100);
    // A count of 0 is taken as 1: the 300 samples are heard once, not never and not without end.
    mixer->play(&s, 0, 255, 0);
    runFor(1000);
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
    int loud = 0;
    for (int v : sent(audio()))
        loud += v == 700;
    EXPECT_EQ(loud, 300);
}

TEST_F(MixerTest, AStreamedSoundInAProgramIsPassedOver) {
    TempDir dir;
    // 40000 samples are 80000 bytes, above the 65536 where streaming starts, so this sound has no
    // samples in memory to mix.
    std::vector<unsigned char> image = wave16(22050, 1, std::vector<short>(40000, 5));
    std::string path = dir.path() + "/long.wav";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    zDigSound streamed(zString(path.c_str()), true);
    ASSERT_TRUE(streamed.isDiskFile());
    zDigSound after = makeSound(std::vector<short>(100, 900));
    mixer = new zSndMixer(&rec, true, 9, 100);
    // Direct play refuses it with 0. In a program it is only passed over, and the sound after it
    // must still play in full.
    EXPECT_EQ(mixer->play(&streamed, 1, 255, 0), 0);
    auto* program = new zMixerProgram;
    program->append(new zMixerSound(&streamed, 1, 255, 0));
    program->append(new zMixerSound(&after, 1, 255, 0));
    mixer->play(program);
    EXPECT_NO_THROW(runFor(1000));
    EXPECT_EQ(rec.count(zMixerListener::MIXER_PROGRAM_DONE), 1);
    int loud = 0;
    for (int v : sent(audio()))
        loud += v == 900;
    EXPECT_EQ(loud, 100);
}

} // namespace
