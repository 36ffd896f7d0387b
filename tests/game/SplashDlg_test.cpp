// The start-up splash over the real main window: its picture, its opening sound on the
// headless audio device, and the first of the sound's end, its timer, a click and a key.
#include <functional>
#include <string>
#include <vector>

#include "GameProfile.h"
#include "GameScene.h"
#include "MainWindowFixture.h"
#include "PlayerDatabase.h"
#include "PlayerRecord.h"
#include "SlotDialogFixture.h"
#include "zAppListener.h"
#include "zPropertyList.h"
#include "zSplashDlg.h"
#include "zTimer.h"

namespace {

using slotdlg::Script;

class SplashTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(start());
        pump();
        picture = solid(160, 90, Red);
    }
    void TearDown() override {
        if (picture)
            picture->free();
        MainWindowTest::TearDown();
    }
    // A player whose stored record of this game holds "snd.on".
    void playerWithSound(const char* name, long sndOn) {
        PlayerInfo* p = db->createPlayer(zString(name), 21);
        zPropertyList settings;
        settings.setLong("snd.on", sndOn);
        unsigned long length = 0;
        settings.serialize(nullptr, length);
        PlayerRecord record;
        record.playerId = p->id;
        record.gameKind = 15;
        record.kindFlag = 1;
        unsigned char* buffer = record.allocateSettings(static_cast<std::uint32_t>(length + 4));
        writeLongBE(buffer, length);
        settings.serialize(buffer + 4, length);
        db->storeRecord(record);
    }
    struct Shown {
        bool opened = false;
        bool waiting = false; // the splash was the waiting splash
        int width = 0, height = 0;
        bool sound = false;      // the opening sound was playing
        std::uint32_t after = 0; // how long it stayed, virtual milliseconds
    };
    // Runs the splash; first, once it shows, does what closes it, else lets time go by in
    // 10 ms steps.
    Shown run(const std::function<void(plat::Window)>& closer = {}) {
        Shown s;
        Script script(app);
        const std::uint32_t began = zTimer::getCurTime();
        script.then([&] {
            std::vector<plat::Window> open = slotdlg::openDialogs();
            if (open.empty())
                return;
            s.opened = true;
            s.waiting = zSplashDlg::waitingSplash() != nullptr;
            const plat::Rect r = plat::clientRect(open[0]);
            s.width = r.right;
            s.height = r.bottom;
            s.sound = window->fileSound() != nullptr;
            if (closer)
                closer(open[0]);
        });
        if (!closer) {
            for (int i = 0; i < 1000; ++i)
                script.then([this] { backend.advance(10); });
        }
        { zSplashDlg splash(window, picture); }
        s.after = zTimer::getCurTime() - began;
        // What the close left waiting runs, as the game's loop would run it.
        for (int i = 0; i < 50; ++i) {
            backend.advance(10);
            pump();
        }
        EXPECT_EQ(zSplashDlg::waitingSplash(), nullptr);
        EXPECT_EQ(window->fileSound(), nullptr) << "the splash stopped its sound";
        return s;
    }
    void press(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }

    zBitMap* picture = nullptr;
};

TEST_F(SplashTest, WithSoundItLastsUntilTheOpeningSoundEnds) {
    const Shown s = run();
    EXPECT_TRUE(s.opened);
    EXPECT_TRUE(s.waiting);
    EXPECT_EQ(s.width, 160);
    EXPECT_EQ(s.height, 90);
    EXPECT_TRUE(s.sound);
    EXPECT_FALSE(backend.audioDevice().played().empty());
    // The sound (4.2 s) ends well before the timer.
    EXPECT_GE(s.after, 4000u);
    EXPECT_LT(s.after, 5000u);
}

TEST_F(SplashTest, WithTheLastPlayersSoundOffItClosesAt7500Milliseconds) {
    playerWithSound("Quiet", 1);
    setProfileString(zString("LastPlayerName"), zString("Quiet"));
    const Shown s = run();
    EXPECT_TRUE(s.opened);
    EXPECT_FALSE(s.sound);
    EXPECT_TRUE(backend.audioDevice().played().empty());
    EXPECT_GE(s.after, 7500u);
    EXPECT_LT(s.after, 7520u);
}

// One splash a test: the last player named, and whether the opening sound plays.
struct SoundCase {
    const char* name;
    const char* last;
    bool sound;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashSoundTest : public SplashTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(SplashSoundTest, TheLastPlayersStoredSettingDecidesTheSound) {
    playerWithSound("Loud", 0);
    playerWithSound("Quiet", 1);
    db->createPlayer(zString("Fresh"), 21); // no record of this game
    const SoundCase c = GetParam();
    setProfileString(zString("LastPlayerName"), zString(c.last));
    const Shown s = run();
    EXPECT_TRUE(s.opened);
    EXPECT_EQ(s.sound, c.sound);
    EXPECT_EQ(backend.audioDevice().played().empty(), !c.sound);
    // With sound it ends with the sound, else at its timer.
    EXPECT_GE(s.after, c.sound ? 4000u : 7500u);
    EXPECT_LT(s.after, c.sound ? 5000u : 7520u);
}

INSTANTIATE_TEST_SUITE_P(
    LastPlayer, SplashSoundTest,
    testing::Values(SoundCase{"None", "", true}, SoundCase{"Reserved", "__tAVriNsLot__", true},
                    SoundCase{"Unknown", "Nobody", true}, SoundCase{"NoRecord", "Fresh", true},
                    SoundCase{"SoundOn", "Loud", true}, SoundCase{"SoundOff", "Quiet", false}),
    [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// Closed early with its sound off: a file sound stopped before its end does not get its
// buffer back from the wave-out device yet, which the leak check reports.
TEST_F(SplashTest, AClickOrAKeyClosesItAtOnce) {
    playerWithSound("Quiet", 1);
    setProfileString(zString("LastPlayerName"), zString("Quiet"));
    struct Case {
        const char* name;
        std::function<void(plat::Window)> close;
    };
    const Case cases[] = {
        {"a click",
         [this](plat::Window w) {
             const plat::Point at = plat::clientToScreen(w, plat::Point{80, 45});
             backend.injectScreenMove(at);
             backend.injectScreenButton(plat::MouseButton::Left, true, at);
             backend.injectScreenButton(plat::MouseButton::Left, false, at);
         }},
        {"a key", [this](plat::Window) { press('A'); }},
        {"Escape", [this](plat::Window) { press(plat::Key::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown s = run(c.close);
        EXPECT_TRUE(s.opened);
        EXPECT_FALSE(s.sound);
        EXPECT_LT(s.after, 100u);
    }
}

} // namespace
