// Real sound through the windowed backend: SDL's "disk" audio driver writes the device's stream
// to a file, which sox then measures against the input: length, level and pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plat/queue.h"
#include "plat/sdl.h"
#include "TempDir.h"
#include "XSession.h"
#include "zApp.h"
#include "zDigSound.h"
#include "zSndMixer.h"

namespace {

// Runs a shell command; answers its standard output and error, or "" on failure.
bool shell(const std::string& command, std::string* output = nullptr) {
    // Standard error is folded into the pipe because sox prints the figures of its "stat" effect
    // there; without it soxStat would read nothing.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return false;
    std::string text;
    char buf[512];
    // Reads to end of file before pclose, so the command never blocks on a full pipe. A line
    // longer than 511 characters comes in pieces that are joined again here.
    while (std::fgets(buf, sizeof buf, p))
        text += buf;
    int rc = pclose(p);
    if (output)
        *output = text;
    // The status is 0 only when the command exits with 0. The shell exits with 127 for a program
    // it can't find, which is how SetUp notices that sox is absent.
    return rc == 0;
}

// sox's "stat" figures of a file, by name.
std::map<std::string, double> soxStat(const std::string& soxInput) {
    std::string out;
    std::map<std::string, double> stat;
    // "-n" is sox's null output: the file is only measured. On failure the map stays empty, which
    // expectSame catches by looking for the length.
    if (!shell("sox " + soxInput + " -n stat", &out))
        return stat;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        // For a key of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole key is erased.
        key.erase(key.find_last_not_of(' ') + 1);
        std::string squeezed;
        // Drops leading spaces and squeezes each run to one, as sox pads its names into columns:
        // "RMS     amplitude" becomes "RMS amplitude", the spelling expectSame looks up.
        for (char c : key)
            if (c != ' ' || (squeezed.size() && squeezed.back() != ' '))
                squeezed += c;
        stat[squeezed] = std::atof(line.c_str() + colon + 1);
    }
    return stat;
}

// Collects one entry per finished program; playThroughMixer compares only their number with the
// number of files.
struct Done : zMixerListener {
    void mixerNotify(MIXER_EVENT e, unsigned long a, unsigned long) override {
        if (e == MIXER_PROGRAM_DONE)
            finished.push_back(a);
    }
    std::vector<unsigned long> finished;
};

class SoundDiskTest : public testing::Test {
protected:
    SoundDiskTest() : x_(640, 480) {}

    void SetUp() override {
        if (!x_.ready())
            GTEST_SKIP() << "no X server for the test: " << x_.why();
        if (!shell("sox --version"))
            GTEST_SKIP() << "sox is not installed";
        stream_ = dir_ / "stream.raw";
        // Both variables must be set before the backend opens SDL, which picks its audio driver
        // from the environment.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", stream_.c_str(), 1);
        plat::SdlOptions o;
        o.title = "Sound test";
        o.screen = plat::ScreenInfo{320, 240, plat::Rect{0, 0, 320, 240}, 16};
        std::string error;
        backend_ = plat::openSdlBackend(o, error);
        ASSERT_TRUE(backend_) << error;
        plat::installBackend(backend_.get());
        app_ = std::make_unique<zApp>(zString("SoundDisk"));
    }
    // Runs twice in a test that calls it early to complete the stream file, since gtest calls it
    // again afterwards. Resetting the empty pointers a second time does nothing. The backend is
    // uninstalled before it is destroyed, so no pointer to it stays installed.
    void TearDown() override {
        app_.reset();
        plat::installBackend(nullptr);
        plat::resetQueue();
        backend_.reset(); // closes SDL: the stream file is complete
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Plays the files as one program each through the game's mixer until every listener
    // was told, then closes the mixer.
    void playThroughMixer(const std::vector<std::string>& files) {
        Done done;
        zSndMixer* mixer = new zSndMixer(&done, true, 9, 100);
        std::vector<std::unique_ptr<zDigSound>> sounds;
        for (const std::string& f : files) {
            sounds.push_back(std::make_unique<zDigSound>(zString(f.c_str()), false));
            ASSERT_GT(mixer->play(sounds.back().get(), 1, 255, 0), 0);
        }
        const plat::Ticks start = plat::tickCount();
        while (done.finished.size() < files.size() &&
               plat::elapsed(start, plat::tickCount()) < 10000) {
            plat::Message m;
            while (plat::peekMessage(m, plat::Peek::Remove))
                plat::dispatchMessage(m);
            plat::yield();
        }
        // An EXPECT, not an ASSERT, so that the mixer is destroyed after a timeout too.
        EXPECT_EQ(done.finished.size(), files.size()) << "the listener was not told";
        mixer->destroy();
    }

    // The written stream without its leading and trailing silence, as a WAVE file.
    std::string trimmedStream() {
        std::string trimmed = dir_ / "trimmed.wav";
        std::string out;
        // Raw data has no header, so rate, sample format and channel count are spelled out. The
        // silence effect trims only the front here, so the sound is reversed, trimmed again and
        // turned back.
        EXPECT_TRUE(shell("sox -t raw -r 22050 -e signed-integer -b 16 -c 1 " + stream_ + " " +
                              trimmed + " silence 1 1 0.05% reverse silence 1 1 0.05% reverse",
                          &out))
            << out;
        return trimmed;
    }

    void expectSame(const std::string& got, const std::string& want) {
        auto g = soxStat(got);
        auto w = soxStat(want);
        // Needed before the lookups below: operator[] makes a missing figure 0, and two missing
        // figures would compare as equal.
        ASSERT_TRUE(g.count("Length (seconds)") && w.count("Length (seconds)"));
        std::printf(
            "length %.4f s (input %.4f), RMS %.4f (input %.4f), pitch %.0f Hz (input %.0f)\n",
            g["Length (seconds)"], w["Length (seconds)"], g["RMS amplitude"], w["RMS amplitude"],
            g["Rough frequency"], w["Rough frequency"]);
        // 5 ms is about 110 samples at 22050 Hz. It leaves room for the quiet samples at the ends
        // of a sine that the trimming takes away with the silence.
        EXPECT_NEAR(g["Length (seconds)"], w["Length (seconds)"], 0.005);
        EXPECT_NEAR(g["RMS amplitude"], w["RMS amplitude"], 0.01 * w["RMS amplitude"]);
        EXPECT_NEAR(g["Rough frequency"], w["Rough frequency"], 0.01 * w["Rough frequency"]);
    }

    XSession x_;
    TempDir dir_;
    std::string stream_;
    std::unique_ptr<plat::Backend> backend_;
    std::unique_ptr<zApp> app_;
};

TEST_F(SoundDiskTest, AToneComesOutAsItWent) {
    std::string tone = dir_ / "tone.wav";
    ASSERT_TRUE(shell("sox -n -D -r 22050 -b 16 -c 1 " + tone + " synth 1.0 sine 440 vol 0.5"));
    playThroughMixer({tone});
    // Closes the backend now, so that the stream file is complete before it is read.
    TearDown();
    expectSame(trimmedStream(), tone);
    // At full volume the mixer passes the samples through unchanged: they are in the stream.
    std::ifstream in(stream_, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
    std::ifstream w(tone, std::ios::binary);
    std::vector<char> wav((std::istreambuf_iterator<char>(w)), {});
    std::string hay(raw.begin(), raw.end());
    // Skips the 44-byte header of a plain PCM WAVE file, leaving 22050 samples of 2 bytes, 44100
    // bytes. The search runs over the untrimmed stream, so silence before the tone doesn't matter.
    std::string needle(wav.begin() + 44, wav.end());
    EXPECT_NE(hay.find(needle), std::string::npos);
}

TEST_F(SoundDiskTest, TwoVoicesMixAsSoxMixesThem) {
    std::string a = dir_ / "a.wav";
    std::string b = dir_ / "b.wav";
    std::string mix = dir_ / "mix.wav";
    ASSERT_TRUE(shell("sox -n -D -r 22050 -b 16 -c 1 " + a + " synth 0.8 sine 440 vol 0.3"));
    ASSERT_TRUE(shell("sox -n -D -r 22050 -b 16 -c 1 " + b + " synth 0.8 sine 660 vol 0.3"));
    // "-v 1" on each input stops sox from scaling the inputs down as it mixes. Two peaks of 0.3
    // add up to 0.6 at most, so nothing clips.
    ASSERT_TRUE(shell("sox -D -m -v 1 " + a + " -v 1 " + b + " " + mix));
    // Both files are started before the wait begins, so they overlap. If one started late, the
    // stream would outlast the 0.8 s of the mix by more than expectSame allows.
    playThroughMixer({a, b});
    TearDown();
    expectSame(trimmedStream(), mix);
}

} // namespace
