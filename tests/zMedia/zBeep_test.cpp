/*
 * Makes the two beeps and counts the samples that are not silent in what the device played, with
 * the device free, with a mixer holding it, and with no wave format on offer, where the backend's
 * bell must ring instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "zSndMixer.h"
#include "zWinUtil.h"

namespace {

class BeepTest : public SoundTest {
protected:
    // Samples of the stream the device played that are not silence.
    std::size_t heard() {
        // A sample is two bytes, and it is silent only when both are 0.
        std::vector<unsigned char> p = audio().played();
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < p.size(); i += 2)
            n += (p[i] | p[i + 1]) != 0;
        return n;
    }
};

TEST_F(BeepTest, BeepsSoundOnTheDevice) {
    zWinUtil::errorBeep();
    runFor(300);
    EXPECT_TRUE(backend.beeps().empty());
    EXPECT_EQ(audio().format().samplesPerSec, 22050u);
    // 150 ms of tone (a few samples of its sine are 0).
    EXPECT_GT(heard(), 3200u);
    // 150 ms at 22050 Hz is 3307.5 samples, rounded up.
    EXPECT_LE(heard(), 3308u);
    audio().clearRecords();
    zWinUtil::stdBeep();
    runFor(300);
    EXPECT_GT(heard(), 2100u);
    // 100 ms at 22050 Hz is 2205 samples.
    EXPECT_LE(heard(), 2205u);
}

TEST_F(BeepTest, ThroughTheMixerWhileItHoldsTheDevice) {
    zSndMixer* mixer = new zSndMixer(nullptr, true, 9, 100);
    runFor(50);
    zWinUtil::errorBeep();
    runFor(600);
    EXPECT_TRUE(backend.beeps().empty());
    EXPECT_GT(heard(), 3200u);
    mixer->destroy();
}

TEST_F(BeepTest, TheBellWhereNoDevicePlays) {
    audio().setFormats(0);
    zWinUtil::errorBeep();
    zWinUtil::stdBeep();
    EXPECT_EQ(backend.beeps(),
              (std::vector<unsigned>{zWinUtil::kExclamationBeep, zWinUtil::kDefaultBeep}));
}

} // namespace
