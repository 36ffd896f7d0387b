// The .asa player: frames shown in slot sprites over a background, its timer or idle pacing,
// command frames (repeats, jumps, counters, calls), the end of the animation and its errors,
// and an animation played in a window and written out frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AsaFixture.h"
#include "FileTestSupport.h"
#include "plat/desktop.h"
#include "SpriteFixture.h"
#include "StepProbe.h"
#include "TempDir.h"
#include "z8BitMemImage.h"
#include "zAsaAnim.h"
#include "zAsaFile.h"
#include "zDigSound.h"
#include "zError.h"
#include "zPalette.h"
#include "zSequence.h"
#include "zSoundPlayer.h"
#include "zStepLabel.h"

namespace {

using Rows = std::vector<std::vector<std::uint8_t>>;

Rows block(int w, int h, std::uint8_t ink) {
    return Rows(static_cast<std::size_t>(h),
                std::vector<std::uint8_t>(static_cast<std::size_t>(w), ink));
}

// Items 0-3: a 40 x 30 blue background, then 10 x 10 squares in red, green and yellow; 4 and
// 5: sounds of about a second.
std::string inkItems() {
    const std::string samples(11025, '\x90');
    return counted({imageItem(block(40, 30, Blue), inkTable(), 1, "back"),
                    imageItem(block(10, 10, Red), inkTable(), 0, "red"),
                    imageItem(block(10, 10, Green), inkTable(), 0, "green"),
                    imageItem(block(10, 10, Yellow), inkTable(), 0, "yellow"),
                    soundItem(samples, "tick"), soundItem(samples, "other")});
}

// A picture frame (extended layout) showing the items at the slots' (x, bottom) places.
FrameSpec pictureFrame(int next, std::vector<std::array<int, 3>> slots, int background = 0) {
    FrameSpec f;
    f.flags = 0x41;
    f.next = next;
    f.extLength = 4;
    f.ext = {background, static_cast<int>(slots.size())};
    f.slots = std::move(slots);
    return f;
}

// A command frame of the slots (verb, a, b).
FrameSpec commandFrame(int next, std::vector<std::array<int, 3>> slots) {
    FrameSpec f = pictureFrame(next, std::move(slots), 0xFFFF);
    f.flags = 0x141;
    return f;
}

std::string asaFile(const std::vector<FrameSpec>& frames, std::uint32_t frameTime, int slots = 2) {
    std::string s = asaHeader(slots, 40, 30, false, false);
    s[10] = static_cast<char>(frameTime & 0xFF);
    s[11] = static_cast<char>(frameTime >> 8 & 0xFF);
    std::vector<std::string> records;
    for (const FrameSpec& f : frames)
        records.push_back(frame(f));
    return s + counted(records) + inkItems();
}

class AsaAnimTest : public SceneTest {
protected:
    void load(const std::vector<FrameSpec>& frames, std::uint32_t frameTime, int slots = 2) {
        dir.write("a.asa", asaFile(frames, frameTime, slots));
        file.load(libPath(dir, "a.asa"));
    }
    // A 60 x 50 black canvas: centred, the 40 x 30 animation stands at (10, 10).
    void play(zAsaAnim* anim, int inUseId = 0) {
        context = canvasContext(60, 50);
        // A black backdrop, which shows where the animation hides its sprites.
        if (backdrop)
            backdrop->free();
        backdrop = solid(60, 50, Black);
        new zSprite(backdrop, -32766, 99, zPoint(0, 0), context);
        sequence = new zSequence(context, 7, frame, 30);
        sequence->append(anim);
        // A background animation needs a sequence that is still running when it ends.
        if (inUseId == 0)
            sequence->append(new zStepLabel(zString("after")));
        else
            sequence->append(new StepProbe(log, "wait", false));
        sequence->start(zString());
    }
    void TearDown() override {
        delete sequence;
        delete context;
        if (backdrop)
            backdrop->free();
        zSoundPlayer::get().shutdown();
        SceneTest::TearDown();
    }
    // The ink at the places of slot 0's and slot 1's squares (see frames below).
    std::string inks(int x0, int y0, int x1, int y1) {
        return std::to_string(inkAt(context, x0, y0)) + std::to_string(inkAt(context, x1, y1));
    }
    bool ended() const {
        for (const std::string& h : frame->heard)
            if (h == "30:7:" + std::to_string(reinterpret_cast<long>(sequence)))
                return true;
        return false;
    }

    TempDir dir;
    zAsaFile file;
    zBitMap* backdrop = nullptr;
    std::vector<std::string> log;
    zSpriteContext* context = nullptr;
    zSequence* sequence = nullptr;
};

// Three frames: red at (2, 2) and green at (20, 12); then yellow at (2, 2), slot 1 empty;
// then red at (20, 12). The slots give the bottom edge: y + 10.
std::vector<FrameSpec> threeFrames() {
    return {pictureFrame(1, {{{1, 2, 12}}, {{2, 20, 22}}}),
            pictureFrame(2, {{{3, 2, 12}}, {{-1, 0, 0}}}),
            pictureFrame(-1, {{{-1, 0, 0}}, {{1, 20, 22}}})};
}

TEST_F(AsaAnimTest, FramesFollowOneAnotherOnTheTimerAndTheSequenceWaitsForTheEnd) {
    load(threeFrames(), 60);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    EXPECT_EQ(anim->getDisplay(), zRect(10, 10, 50, 40));
    EXPECT_FALSE(anim->isIdleTimed());
    // Slot places are relative to the display area; the background fills it.
    EXPECT_EQ(inks(12, 12, 30, 22), std::to_string(Red) + std::to_string(Green));
    EXPECT_EQ(inkAt(context, 45, 35), Blue);
    EXPECT_EQ(inkAt(context, 5, 5), Black);
    after(60);
    EXPECT_EQ(inks(12, 12, 30, 22), std::to_string(Yellow) + std::to_string(Blue));
    after(60);
    EXPECT_EQ(inks(12, 12, 30, 22), std::to_string(Blue) + std::to_string(Red));
    EXPECT_TRUE(anim->isRunning());
    EXPECT_FALSE(ended());
    after(60);
    // The end hides everything and lets the sequence go on to its end.
    EXPECT_FALSE(anim->isRunning());
    EXPECT_EQ(inkAt(context, 30, 22), Black);
    EXPECT_TRUE(ended());
}

TEST_F(AsaAnimTest, WithAnInUseIdTheSequenceRunsOnAndTheIdIsReleasedAtTheEnd) {
    load(threeFrames(), 60);
    auto* anim = new zAsaAnim(&file, false, false, 9, zPoint(4, 6));
    play(anim, 9);
    EXPECT_EQ(anim->getDisplay(), zRect(4, 6, 44, 36));
    EXPECT_TRUE(sequence->isInUse(9));
    EXPECT_EQ(inkAt(context, 6, 8), Red);
    for (int i = 0; i < 3; ++i)
        after(60);
    EXPECT_FALSE(sequence->isInUse(9));
    EXPECT_FALSE(anim->isRunning());
}

TEST_F(AsaAnimTest, ShortDelaysAndHurryRunOnIdlePasses) {
    struct Case {
        std::uint32_t delay;
        bool idleTiming;
        bool idle;
    };
    const Case cases[] = {{55, false, false},
                          {50, false, false},
                          {40, false, true},
                          {30, false, true},
                          {200, true, true}};
    for (const Case& k : cases) {
        load(threeFrames(), k.delay);
        auto* anim = new zAsaAnim(&file, false, k.idleTiming, 0, zPoint(0, 0));
        play(anim);
        EXPECT_EQ(anim->isIdleTimed(), k.idle) << k.delay;
        delete sequence;
        sequence = nullptr;
        delete context;
        context = nullptr;
    }

    load(threeFrames(), 200);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    ASSERT_FALSE(anim->isIdleTimed());
    sequence->hurry();
    EXPECT_TRUE(anim->isIdleTimed());
    // Hurried, every idle pass shows a frame without waiting for the delay.
    app.processIdle(0);
    EXPECT_EQ(inkAt(context, 12, 12), Yellow);
    app.processIdle(0);
    EXPECT_EQ(inkAt(context, 30, 22), Red);
}

TEST_F(AsaAnimTest, OnIdlePassesAFrameWaitsForItsDelay) {
    load(threeFrames(), 40);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    after(30);
    EXPECT_EQ(inkAt(context, 12, 12), Red);
    after(10);
    EXPECT_EQ(inkAt(context, 12, 12), Yellow);
}

TEST_F(AsaAnimTest, FourLateTicksSwitchToIdlePasses) {
    // A loop of two frames, so that it outlasts the late ticks.
    load({pictureFrame(1, {{{1, 2, 12}}}), pictureFrame(0, {{{2, 2, 12}}})}, 60, 1);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    // On time: never late.
    for (int i = 0; i < 5; ++i)
        after(60);
    EXPECT_FALSE(anim->isIdleTimed());
    // Each tick more than half a period late; the fourth one gives up the timer.
    for (int i = 0; i < 3; ++i) {
        after(100);
        EXPECT_FALSE(anim->isIdleTimed()) << i;
    }
    after(100);
    EXPECT_TRUE(anim->isIdleTimed());
}

TEST_F(AsaAnimTest, ARepeatPassesTwiceThenRunsItsSecondSlot) {
    // 0 red -> 1 repeat (a = 2, then goto 3) -> 2 green -> back to 1 ... -> 3 yellow.
    load({pictureFrame(1, {{{1, 2, 12}}}), commandFrame(2, {{{3, 2, 0}}, {{50, 3, 0}}}),
          pictureFrame(1, {{{2, 2, 12}}}), pictureFrame(-1, {{{3, 2, 12}}})},
         60, 2);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    std::vector<int> shown{inkAt(context, 12, 12)};
    for (int i = 0; i < 3; ++i) {
        after(60);
        shown.push_back(inkAt(context, 12, 12));
    }
    EXPECT_EQ(shown, (std::vector<int>{Red, Green, Green, Yellow}));
}

TEST_F(AsaAnimTest, CountersBranchTheAnimation) {
    // Counter 0 is set to 2 and counted down each round; while above 0 the round shows red,
    // then the test jumps to yellow.
    load({commandFrame(1, {{{62, 2, 0}}}),              // 0: counter 0 := 2
          commandFrame(2, {{{4, 2, 0}}, {{50, 5, 0}}}), // 1: counter 0 = 0: goto 5
          commandFrame(3, {{{61, 0, 0}}}),              // 2: counter 0 -= 1
          pictureFrame(4, {{{1, 2, 12}}}),              // 3: red
          commandFrame(1, {{{55, 0, 0}}}),              // 4: play mode, back to 1
          pictureFrame(-1, {{{3, 2, 12}}})},            // 5: yellow
         60, 2);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    std::vector<int> shown{inkAt(context, 12, 12)};
    for (int i = 0; i < 2; ++i) {
        after(60);
        shown.push_back(inkAt(context, 12, 12));
    }
    EXPECT_EQ(shown, (std::vector<int>{Red, Red, Yellow}));
    EXPECT_EQ(anim->getCounter(0), 0);
}

TEST_F(AsaAnimTest, ACallShowsItsTargetAtTheCallersPlaceAndReturns) {
    // 0 calls 2 with slot 0 at (20, 2); 2 shows green at (2, 2) and ends the call, which
    // goes on at 0's next frame, 1 (yellow).
    FrameSpec call = pictureFrame(1, {{{-1, 20, 2}}});
    call.flags = 0x61;
    call.target = 2;
    call.ext = {0xFFFF, 1};
    load({call, pictureFrame(-1, {{{3, 2, 12}}}), pictureFrame(-1, {{{2, 2, 12}}})}, 60, 1);
    // The target word of an extended frame is its call target.
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    EXPECT_EQ(inkAt(context, 32, 12), Green);
    EXPECT_EQ(inkAt(context, 12, 12), Blue);
    after(60);
    EXPECT_EQ(inkAt(context, 12, 12), Yellow);
    after(60);
    EXPECT_TRUE(ended());
}

TEST_F(AsaAnimTest, AnimationsThatCannotGoOnEndInsteadOfHanging) {
    struct Case {
        const char* what;
        std::vector<FrameSpec> frames;
    };
    FrameSpec deadCall = pictureFrame(-1, {{{1, 2, 12}}});
    deadCall.flags = 0x61;
    deadCall.target = 0x7FFF;
    const Case cases[] = {
        {"commands that only jump among themselves",
         {commandFrame(-1, {{{50, 1, 0}}}), commandFrame(-1, {{{50, 0, 0}}})}},
        {"a call without target or next frame and nothing to return to", {deadCall}},
        {"a command that ends the animation", {commandFrame(-1, {{{60, 0, 0}}})}},
    };
    for (const Case& k : cases) {
        load(k.frames, 60, 1);
        auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
        play(anim);
        EXPECT_EQ(anim->getCurrent(), nullptr) << k.what;
        after(60);
        EXPECT_FALSE(anim->isRunning()) << k.what;
        EXPECT_TRUE(ended()) << k.what;
        delete sequence;
        sequence = nullptr;
        delete context;
        context = nullptr;
        frame->heard.clear();
    }
}

TEST_F(AsaAnimTest, OldLayoutFramesWithoutBackgroundAreShown) {
    // Old layout: 13 words, the target word is the background; flag 0x20 means none.
    FrameSpec withBack;
    withBack.flags = 0x1;
    withBack.next = 1;
    withBack.target = 0;
    withBack.slots = {{{1, 2, 12}}};
    FrameSpec noBack = withBack;
    noBack.flags = 0x21;
    noBack.next = -1;
    noBack.slots = {{{2, 2, 12}}};
    load({withBack, noBack}, 60, 1);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    EXPECT_EQ(inkAt(context, 12, 12), Red);
    after(60);
    EXPECT_EQ(inkAt(context, 12, 12), Green);
    // The background shown before stays.
    EXPECT_EQ(inkAt(context, 45, 35), Blue);
}

TEST_F(AsaAnimTest, AFrameSoundLeavesTheOtherSoundsPlaying) {
    // Frame 1 plays item 4; the restart frame (0) would loop it.
    FrameSpec first = pictureFrame(1, {{{1, 2, 12}}});
    FrameSpec second = pictureFrame(-1, {{{2, 2, 12}}});
    second.wave = 4;
    load({first, second}, 60, 1);
    zDigSound* other = file.getSoundPtr(5);
    zDigSound* tick = file.getSoundPtr(4);
    ASSERT_TRUE(other && tick);
    ASSERT_TRUE(other->play(0, nullptr));
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    after(60);
    // The player plays sounds in turn: the frame's sound waits behind the other one.
    EXPECT_TRUE(other->isPlaying());
    EXPECT_FALSE(tick->isLooping());
    // The end of the animation stops its own sound only.
    after(60);
    EXPECT_TRUE(ended());
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(AsaAnimTest, ARestartedSequenceStartsTheAnimationAfresh) {
    load(threeFrames(), 60);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    play(anim);
    after(60);
    ASSERT_EQ(inkAt(context, 12, 12), Yellow);
    sequence->start(zString());
    EXPECT_EQ(inks(12, 12, 30, 22), std::to_string(Red) + std::to_string(Green));
    after(60);
    EXPECT_EQ(inkAt(context, 12, 12), Yellow);
}

TEST_F(AsaAnimTest, StopPauseAndLeaveEndItAndItCanBeEnteredAgain) {
    for (zAnimStep::Events e : {zAnimStep::evStop, zAnimStep::evPause, zAnimStep::evLeave}) {
        load(threeFrames(), 60);
        auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
        play(anim);
        anim->event(sequence, e);
        context->update();
        EXPECT_FALSE(anim->isRunning()) << e;
        EXPECT_EQ(anim->getCurrent(), nullptr) << e;
        EXPECT_EQ(inkAt(context, 12, 12), Black) << e;
        anim->entered(sequence);
        EXPECT_EQ(inkAt(context, 12, 12), Red) << e;
        EXPECT_THROW(anim->entered(sequence), zError) << e;
        delete sequence;
        sequence = nullptr;
        delete context;
        context = nullptr;
    }
}

TEST_F(AsaAnimTest, FramesTheLibraryCannotPlayAreRefused) {
    struct Case {
        const char* message;
        FrameSpec first;
    };
    FrameSpec midi = pictureFrame(-1, {{{1, 2, 12}}});
    midi.midi = 2;
    const Case cases[] = {
        {"Midi playback needed but not supported!", midi},
        {"Invalid ASA Command frame!", commandFrame(-1, {{{2, 1, 1}}})},
        {"Invalid ASA Command frame!", commandFrame(-1, {})},
    };
    for (const Case& k : cases) {
        load({k.first}, 60, 1);
        context = canvasContext(60, 50);
        sequence = new zSequence(context, 7, frame, 30);
        auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
        sequence->append(anim);
        anim->preProcess(sequence, 0);
        try {
            anim->entered(sequence);
            ADD_FAILURE() << k.message;
        } catch (const zError& e) {
            EXPECT_NE(std::string(e.getMessage().c_str()).find(k.message), std::string::npos)
                << e.getMessage().c_str();
        }
        delete sequence;
        sequence = nullptr;
        delete context;
        context = nullptr;
    }
}

TEST_F(AsaAnimTest, AnAnimationPlaysInAWindow) {
    std::vector<zColor> colors;
    for (std::uint32_t c : inkTable())
        colors.emplace_back(static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                            static_cast<int>(c & 0xFF));
    zPalette pal(colors.data(), static_cast<int>(colors.size()));
    auto* image = new z8BitMemImage(nullptr, zSize(120, 90), &pal);
    auto* c = new zSpriteContext(image, frame);
    image->free();
    frame->shows = c;
    frame->setVisible(true);
    context = c;
    load(threeFrames(), 60);
    sequence = new zSequence(context, 7, frame, 30);
    auto* anim = new zAsaAnim(&file, false, false, 0, zPoint(0, 0));
    sequence->append(anim);
    sequence->start(zString());
    pump();

    const std::string out = PELLAN_FRAME_DIR;
    std::filesystem::create_directories(out);
    plat::Point at =
        plat::clientToScreen(reinterpret_cast<plat::Window>(frame->getPeer()), plat::Point{0, 0});
    // The animation stands centred at (40, 30); red, yellow, then red in slot 1's place.
    const std::uint32_t expected[3][2] = {
        {0xE02020, 0x20C040}, {0xF0D020, 0x2040E0}, {0x2040E0, 0xE02020}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            after(60);
        const plat::Framebuffer& fb = plat::composeDesktop();
        EXPECT_EQ(fb.at(at.x + 40 + 5, at.y + 30 + 5) & 0xFFFFFF, expected[i][0]) << i;
        EXPECT_EQ(fb.at(at.x + 40 + 25, at.y + 30 + 15) & 0xFFFFFF, expected[i][1]) << i;
        ASSERT_TRUE(plat::writePng(out + "/asa-" + std::to_string(i) + ".png",
                                   &fb.pixels[static_cast<std::size_t>(at.y) * fb.width + at.x],
                                   120, 90, fb.width));
    }
    after(60);
    EXPECT_TRUE(ended());
    frame->shows = nullptr;
}

} // namespace
