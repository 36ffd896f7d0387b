// Sprite buttons under real mouse input: a control routes the mouse to the button as the
// cabinet view does, the pictures come from an object library laid out as the game's shared
// one (buttons 19, 28 and 37), the click posts to the main frame and plays on the audio
// device.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameScene.h"
#include "ObjFixture.h"
#include "plat/input.h"
#include "SoundFixture.h"
#include "TempDir.h"
#include "z15Bit.h"
#include "zObjFile.h"
#include "zObjStore.h"
#include "zSoundPlayer.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zTimerManager.h"

namespace {

// Record numbers in the picture library, not button states. The states are 1 for normal, 2 for
// pressed, 3 for disabled and 4 for latched.
constexpr int kNormal = 19, kPressed = 28, kDisabled = 37;
constexpr int kLatchedRecord = 38;

// The control of the cabinet view as far as the mouse goes: press, move and release reach
// the button in context coordinates, with the mouse captured while it is held.
struct ButtonScene : zSpriteControl {
    using zSpriteControl::zSpriteControl;
    // The mouse is captured only when the button accepts the press, so a press beside it or on a
    // disabled button captures nothing. The capture is what brings a later release outside the
    // control back here.
    bool onMouseDown(int, int, const zPoint& at) override {
        if (button && button->onMouseDown(getContext()->translate2Context(at)))
            setMouseCapture(true);
        return true;
    }
    // Moves are passed on whether or not a press is under way; the button decides what they mean.
    bool onMouseMove(int, const zPoint& at) override {
        if (button)
            button->onMouseMove(getContext()->translate2Context(at));
        return true;
    }
    // The button handles the release first and the capture ends afterwards, also when none was
    // taken.
    bool onMouseUp(int, int, const zPoint& at) override {
        if (button)
            button->onMouseUp(getContext()->translate2Context(at));
        setMouseCapture(false);
        return true;
    }
    // Not owned. It may be null, and it must be cleared before the button is deleted, or the next
    // mouse event would go to a dead object.
    zSpriteButton* button = nullptr;
};

class ButtonTest : public SceneGameTest {
protected:
    void SetUp() override {
        SceneGameTest::SetUp();
        // Records 0..38: fillers, then the three states and a latched picture.
        const std::string path = dir.path() + "/buttons.obl";
        {
            // The inner block ends the store's life before zObjFile opens the same path.
            zObjStore store{zString(path.c_str())};
            // The order of writing gives the record number, so the fillers are needed to bring the
            // real pictures to 19, 28, 37 and 38.
            for (int i = 0; i <= kLatchedRecord; ++i) {
                // Each state has an ink of its own, so that one pixel on the screen tells which
                // picture is shown.
                std::uint8_t ink = i == kNormal          ? Green
                                   : i == kPressed       ? Red
                                   : i == kDisabled      ? White
                                   : i == kLatchedRecord ? Yellow
                                                         : Blue;
                // The library's pictures are keyed on their bottom-left pixel.
                std::vector<std::vector<std::uint8_t>> rows(20, std::vector<std::uint8_t>(30, ink));
                // Without a separate key pixel the ink itself would be the key, and the whole
                // picture would be transparent.
                rows.back().front() = Key;
                Held p(picture(rows));
                store.write(*p.get(), zString("b"));
            }
        }
        pictures = std::make_unique<zObjFile>(zString(path.c_str()));
        // A tenth of a second at 22050 samples a second, 2205 samples in all.
        std::vector<short> samples(22050 / 10, 800);
        std::vector<unsigned char> wave = wave16(22050, 1, samples);
        const std::string block = std::string(4, '\0') + std::string(wave.begin(), wave.end());
        // Two records, so that the sound ids 0 and 1 both exist.
        soundPath =
            dir.write("clicks.obl", library({storedRecord(2, block), storedRecord(2, block)}));

        scene = new ButtonScene(frame, 1, zRect(0, 0, 200, 100), zSize(200, 100), pal.get(), 15);
        Held back(solid(4, 4, Blue));
        scene->setTile(back.get(), true);
        scene->show(true);
    }
    // The scene goes before the base fixture takes down the frame it was built on. The sound
    // player and the timer manager are shared by the whole process, so they are shut down here to
    // keep one test's sounds and timers out of the next.
    void TearDown() override {
        delete scene;
        zSoundPlayer::get().shutdown();
        zTimerManager::instance().shutdown();
        SceneGameTest::TearDown();
    }
    zSpriteButton* makeButton(bool latching) {
        Held normal(createResourceBitmap(pictures.get(), kNormal));
        Held pressed(createResourceBitmap(pictures.get(), kPressed));
        Held disabled(createResourceBitmap(pictures.get(), kDisabled));
        Held latched(latching ? createResourceBitmap(pictures.get(), kLatchedRecord) : nullptr);
        // The pictures are 30 by 20, so at (40, 30) the button covers x 40 to 69 and y 30 to 49.
        // The mouse positions in the tests are chosen around these edges.
        auto* b =
            new zSpriteButton(normal.get(), 50, kBarCommand, zPoint(40, 30), scene->getContext(),
                              pressed.get(), disabled.get(), latched.get());
        // The command ties the button to the menu entry that is enabled or greyed with its state,
        // while message and notifyWindow say what a click posts and where.
        b->setCommand(kBarCommand);
        b->message = kBarCommand;
        b->notifyWindow = frame;
        scene->button = b;
        // Draws the button and delivers the paint messages, so that the screen can be read as soon
        // as this returns.
        scene->getContext()->update();
        pump();
        return b;
    }
    // Mouse input at a point of the control, through the layer's routing.
    void mouse(const char* what, int x, int y) {
        // The injected input takes screen positions, while the tests give points relative to the
        // control.
        plat::Point p = plat::clientToScreen(nativeOf(scene), {x, y});
        const std::string w = what;
        // Any word other than "move" and "down" counts as a release.
        if (w == "move")
            backend.injectScreenMove(p);
        else
            backend.injectScreenButton(plat::MouseButton::Left, w == "down", p);
        pump();
        scene->getContext()->update();
        pump();
    }
    // The colour the screen shows inside the button.
    std::uint32_t shown() { return Screen(scene).at(50, 40); }
    // Finds the screen colour of a record by showing it on a temporary button well away from the
    // tested one and reading a pixel inside it. The expected colour thus takes the same path to
    // the screen as the tested one and needs no knowledge of palette conversion.
    std::uint32_t colourOf(int record) {
        Held p(createResourceBitmap(pictures.get(), record));
        auto* b = new zSpriteButton(p.get(), 60, 99, zPoint(150, 70), scene->getContext(), nullptr,
                                    nullptr, nullptr);
        scene->getContext()->update();
        pump();
        std::uint32_t c = Screen(scene).at(155, 75);
        delete b;
        // Redraws after the deletion so that the temporary button disappears from the scene.
        scene->getContext()->update();
        return c;
    }

    // Declared before pictures and so destroyed after it: the library object is gone before the
    // directory that holds its file.
    TempDir dir;
    std::unique_ptr<zPalette> pal = inkPalette();
    std::unique_ptr<zObjFile> pictures;
    std::string soundPath;
    ButtonScene* scene = nullptr;
};

} // namespace

TEST_F(ButtonTest, MouseInputDrivesTheButton) {
    struct Step {
        const char* what;
        int x, y;
        // 1 normal, 2 pressed, 3 disabled, 4 latched.
        int state; // the button's state afterwards
    };
    // The steps probe the edges of the button: (69, 49) is its last pixel inside and (70, 35) the
    // first column outside. Dragging out shows the earlier state and dragging back presses again.
    // A press that began latched and is released outside returns to 4, and the position of the
    // release alone decides this, as no move comes before it. An inactive button ignores the mouse
    // but leaves its command enabled; only state 3 greys it.
    struct Case {
        const char* name;
        int startState;
        bool latching;
        std::vector<Step> steps;
        int posts;
        bool commandEnabled;
    } cases[] = {
        {"inside", 1, false, {{"down", 45, 35, 2}, {"up", 45, 35, 1}}, 1, true},
        {"outside",
         1,
         false,
         {{"down", 45, 35, 2}, {"move", 120, 80, 1}, {"up", 120, 80, 1}},
         0,
         true},
        {"drag out and back",
         1,
         false,
         {{"down", 45, 35, 2}, {"move", 10, 10, 1}, {"move", 69, 49, 2}, {"up", 69, 49, 1}},
         1,
         true},
        {"missed", 1, false, {{"down", 70, 35, 1}, {"up", 70, 35, 1}}, 0, true},
        {"disabled", 3, false, {{"down", 45, 35, 3}, {"up", 45, 35, 3}}, 0, false},
        {"latch on", 1, true, {{"down", 45, 35, 2}, {"up", 45, 35, 4}}, 1, true},
        {"latch off", 4, true, {{"down", 45, 35, 2}, {"up", 45, 35, 1}}, 1, true},
        {"latched, released outside", 4, true, {{"down", 45, 35, 2}, {"up", 5, 5, 4}}, 0, true},
        {"inactive", 1, false, {{"down", 45, 35, 1}, {"up", 45, 35, 1}}, 0, true},
    };
    for (const Case& c : cases) {
        zSpriteButton* b = makeButton(c.latching);
        b->setState(c.startState, true);
        if (std::string(c.name) == "inactive")
            b->setActive(false);
        // Drops whatever setting up the button may have posted, so that only the steps are
        // counted.
        frame->posted.clear();
        for (const Step& s : c.steps) {
            mouse(s.what, s.x, s.y);
            EXPECT_EQ(b->getState(), s.state) << c.name << " after " << s.what;
        }
        // Nothing of a press may remain after the release, however it ended.
        EXPECT_EQ(b->getPressedState(), 0) << c.name;
        pump();
        ASSERT_EQ(static_cast<int>(frame->posted.size()), c.posts) << c.name;
        for (const auto& p : frame->posted) {
            EXPECT_EQ(p.msg, kBarCommand);
            EXPECT_EQ(p.wp, 0);
            EXPECT_EQ(p.lp, 0);
        }
        EXPECT_EQ(isMenuCommandEnabled(frame, kBarCommand), c.commandEnabled) << c.name;
        // Cleared before the deletion, because the scene still routes the mouse through this
        // pointer.
        scene->button = nullptr;
        delete b;
    }
}

TEST_F(ButtonTest, ThePressedPictureShowsWhileHeld) {
    // Sampled before the tested button exists, and checked to differ, since equal colours would
    // make the comparisons below prove nothing.
    const std::uint32_t normal = colourOf(kNormal), pressed = colourOf(kPressed);
    ASSERT_NE(normal, pressed);
    zSpriteButton* b = makeButton(false);
    EXPECT_EQ(shown(), normal);
    mouse("down", 45, 35);
    EXPECT_EQ(shown(), pressed);
    mouse("move", 150, 90);
    EXPECT_EQ(shown(), normal);
    // Re-enters one pixel inside the top left corner, with the mouse button still held.
    mouse("move", 41, 31);
    EXPECT_EQ(shown(), pressed);
    mouse("up", 41, 31);
    EXPECT_EQ(shown(), normal);
    b->setState(3, true);
    EXPECT_EQ(shown(), colourOf(kDisabled));
    EXPECT_FALSE(isMenuCommandEnabled(frame, kBarCommand));
}

TEST_F(ButtonTest, AStateSetDuringThePressIsKept) {
    zSpriteButton* b = makeButton(false);
    mouse("down", 45, 35);
    ASSERT_EQ(b->getState(), 2);
    // Replaces the state in the middle of a press. The later moves and the release must then not
    // bring back 2 or 1, and the click must not be posted.
    b->setState(3, true); // the game greys its buttons: a spin started from the keyboard
    mouse("move", 150, 90);
    EXPECT_EQ(b->getState(), 3);
    mouse("move", 45, 35);
    EXPECT_EQ(b->getState(), 3);
    mouse("up", 45, 35);
    EXPECT_EQ(b->getState(), 3);
    // The press is forgotten even though the button did not go back to its earlier state.
    EXPECT_EQ(b->getPressedState(), 0);
    pump();
    EXPECT_TRUE(frame->posted.empty());
    EXPECT_FALSE(isMenuCommandEnabled(frame, kBarCommand));
}

TEST_F(ButtonTest, StatesOutsideTheRangeAndWithoutPicturesAreSafe) {
    zSpriteButton* b = makeButton(false);
    // Valid states run from 1 to 4. The button is at 1 before each attempt and has to be at 1
    // after it.
    for (int bad : {5, -1, 99}) {
        b->setState(bad, true);
        EXPECT_EQ(b->getState(), 1) << bad;
    }
    // State 4 is within the range, but makeButton(false) gave no latched picture; 7 is no state at
    // all.
    EXPECT_FALSE(b->hasStateImage(4));
    EXPECT_FALSE(b->hasStateImage(7));
    b->setState(4, true); // no picture: nothing is drawn, nothing can be pressed
    scene->getContext()->update();
    EXPECT_FALSE(b->isVisible());
    mouse("down", 45, 35);
    EXPECT_EQ(b->getState(), 4);
    mouse("up", 45, 35);
    b->setState(1, true);
    EXPECT_TRUE(b->isVisible());
}

TEST_F(ButtonTest, ClickSoundsReachTheAudioDevice) {
    zSpriteButton* b = makeButton(false);
    // The array is passed without a length, so the -1 marks its end. Six ids come before it and
    // four are taken, as the return value shows.
    const int ids[] = {0, 1, 0, 1, 0, 1, -1};
    EXPECT_EQ(b->setSounds(zString(soundPath.c_str()), ids), 4);
    mouse("down", 45, 35);
    mouse("up", 45, 35);
    // Waits at most 30 steps of 10 on the test clock. Each step also runs the idle work, so that
    // sounds serviced from there can get on.
    for (int i = 0; i < 30 && backend.audioDevice().played().empty(); ++i) {
        backend.advance(10);
        pump();
        app.processIdle(0);
    }
    EXPECT_FALSE(backend.audioDevice().played().empty());
    // The message is posted before the sounds start, and a second click plays again.
    ASSERT_EQ(frame->posted.size(), 1u);
    b->setSound(zString(""), 0);
    // Remembers how much was played before the second click, as the first click's output stays in
    // the list.
    const auto before = backend.audioDevice().played().size();
    mouse("down", 45, 35);
    mouse("up", 45, 35);
    backend.advance(50);
    pump();
    app.processIdle(0);
    EXPECT_EQ(backend.audioDevice().played().size(), before); // no library: no sound
}

TEST_F(ButtonTest, ResourceBitmapsAreMarkedTransparentOnlyWhen15Bit) {
    // An RGB555 record next to the 8-bit ones.
    DibInfo info;
    info.width = 2;
    info.height = 1;
    info.bits = 16;
    // One row of two RGB555 pixels, red 0x7C00 and blue 0x001F. With a single row the bottom-left
    // pixel is the first, so the key must be 0x7C00.
    Held b15(fromBytes(dib(info, "", rows16({{0x7C00, 0x001F}}), false), false));
    const std::string path = dir.path() + "/mixed.obl";
    {
        // The 8-bit picture is written first and becomes record 0; the 15-bit one becomes record
        // 1.
        zObjStore store{zString(path.c_str())};
        Held b8(solid(2, 1, Red));
        store.write(*b8.get(), zString("eight"));
        store.write(*b15.get(), zString("fifteen"));
    }
    zObjFile lib{zString(path.c_str())};
    // The 15-bit record is keyed on its bottom-left pixel in colour mode 15 only; the 8-bit
    // one keeps what its record says in both modes.
    auto loaded = [&](int mode, int record) {
        // Set before loading, because the mode in force at that moment decides whether the picture
        // is keyed.
        setGameColorMode(mode);
        Held got(createResourceBitmap(&lib, record));
        EXPECT_NE(got.get(), nullptr);
        const bool keyed = got.get()->hasTransparency();
        // Only record 1 may be cast to z15Bit, and its key is read only when it has one. In the
        // other cases -1 stands in, so that the results can be compared as pairs.
        const int key = record == 1 && keyed
                            ? static_cast<z15Bit*>(got.get())->getTransparent().getRGB15()
                            : -1;
        return std::make_pair(keyed, key);
    };
    EXPECT_EQ(loaded(15, 1), std::make_pair(true, 0x7C00));
    EXPECT_EQ(loaded(8, 1), std::make_pair(false, -1));
    EXPECT_EQ(loaded(15, 0), loaded(8, 0));
    // The mode is global to the process, so it is put back to 15 after the last call that changed
    // it.
    setGameColorMode(15);
}
