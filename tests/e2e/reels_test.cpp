// The reels of machine 28 on a real (virtual) X display with the windowed backend and the
// real clock: a screenshot while they spin, and one after reel 3 has been nudged from its
// over stop onto the bar below it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "GameColorMode.h"
#include "GameRandom.h"
#include "GameState.h"
#include "MachineCatalogue.h"
#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zMainFrame.h"
#include "zPalette.h"
#include "zRandom.h"
#include "zReel.h"
#include "zReelSymbol.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSpriteContext.h"
#include "zSpriteControl.h"

namespace {

// Sets each reel on a chosen stop, starts them and drives the message loop while screenshots are
// compared with the expected pictures. The fixture owns the frame, view, palette and machine, but
// gameState() also holds raw pointers to the frame and the machine, so TearDown clears those as it
// destroys the objects. Messages and idle passes run inside runFor, shoot runs it once more before
// grabbing the screen, and onScreen gives the screen points at which a shot is read.
constexpr int deskW = 1120;
constexpr int deskH = 800;
const char* const title = "Reels test";

// Repeats a channel's top three bits below its five, so the full range is reached: 31 becomes 248
// | 7 = 255 and 16 becomes 128 | 4 = 132. Bit 15 is ignored.
std::uint32_t xrgbOf555(unsigned short v) {
    auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
    return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

class ReelsOnScreen : public SdlScreenTest {
protected:
    ReelsOnScreen() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
        // The working directory belongs to the whole process. oldDir_ stays empty if SetUp
        // returned early, which tells TearDown that there is nothing to restore.
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(DATA_TREE_DIR);
        app_.setCurrentApp();
        setGameRandom(&random_);
    }
    void TearDown() override {
        machine_.reset();
        gameState().machine = nullptr;
        delete view_;
        gameState().mainWindow = nullptr;
        delete frame_;
        setGameRandom(nullptr);
        if (!oldDir_.empty())
            std::filesystem::current_path(oldDir_);
        SdlScreenTest::TearDown();
    }

    // The message loop with its idle passes, for ms of real time or until done.
    void runFor(int ms, const std::function<bool()>& done = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The deadline and done are looked at once a round, after the queue has been emptied and
        // one idle pass made. An empty done means the full time, and a timeout is not reported to
        // the caller.
        while (std::chrono::steady_clock::now() < end && !(done && done())) {
            plat::Message m;
            while (plat::peekMessage(m)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
            app_.processIdle(0);
            plat::yield();
        }
    }
    std::unique_ptr<plat::Pixmap> shoot(const std::string& name) {
        plat::flush();
        // The loop keeps running here, so moving reels are shot about 150 ms further on than at
        // the call.
        runFor(150);
        return grab(name);
    }
    // A point of the cabinet on the screen (the backend shows the desktop at scale 1).
    plat::Point onScreen(int x, int y) const {
        zPoint w = view_->getContext()->translate2Window(zPoint(x, y));
        return plat::clientToScreen(reinterpret_cast<plat::Window>(view_->getPeer()),
                                    {static_cast<int>(w.x), static_cast<int>(w.y)});
    }

    zApp app_{zString("ReelsTest")};
    zRandom random_{2828};
    std::filesystem::path oldDir_;
    zMainFrame* frame_ = nullptr;
    zSlotContext* view_ = nullptr;
    // The view gets a raw pointer to this palette. TearDown deletes the view first, and the
    // palette goes later with the fixture.
    std::unique_ptr<zPalette> palette_;
    std::unique_ptr<zSlotMachine> machine_;
};

TEST_F(ReelsOnScreen, SpinAndANudgeOntoABarOnMachine28) {
    setGameColorMode(15);
    zSpriteControl::registerClass(nullptr);
    frame_ =
        new zMainFrame(&app_, nullptr, zRect(0, 0, 1090, 780), 0x3F, zString("Tavrin Slots"), 0);
    frame_->setVisible(true);
    gameState().mainWindow = frame_;
    palette_ = std::make_unique<zPalette>(dataFilePath("slots.pal"));
    machine_.reset(createMachine(28, nullptr));
    gameState().machine = machine_.get();
    view_ = new zSlotContext(frame_, 100, zRect(0, 0, 1024, 690), zSize(1024, 690), palette_.get());
    ASSERT_TRUE(view_->loadMachine(*machine_->info));
    ASSERT_TRUE(machine_->LoadMachineImages());

    // Reels 1 and 2 on resting stops that nudge nothing; reel 3 on its over stop.
    zReelSymbol* stops[3] = {};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 22 && !stops[r]; ++i) {
            // NudgeDirection takes only a reel number, so each candidate must be set on its reel
            // before it can be asked about. The inner loop ends at the first match.
            zReelSymbol* s = machine_->reelSet.stopAt(r, i);
            machine_->reelSet.setStop(r, s);
            const bool nudges = machine_->NudgeDirection(r) != 0;
            if (r < 2 ? (!nudges && machine_->IsRestingStop(s) && s->image >= 0) : nudges)
                stops[r] = s;
        }
    ASSERT_TRUE(stops[0] && stops[1] && stops[2]);
    for (int r = 0; r < 3; ++r)
        machine_->reelSet.setStop(r, stops[r]);
    machine_->StartReels();
    // The search took a nudge in either direction, but the check against below() further on holds
    // only for this one.
    ASSERT_EQ(machine_->reels[2].nudgeCode, zReel::kNudgeUp);

    runFor(700);
    ASSERT_EQ(zReel::reel(0)->state, zReel::Spinning);
    auto spinning = shoot("reels-mid-spin");
    ASSERT_TRUE(spinning);
    // Mid-spin the reel windows hold pictures, not only the white strip.
    int coloured = 0;
    for (int y = 346; y < 422; y += 2)
        for (int x = 408; x < 616; x += 2) {
            plat::Point p = onScreen(x, y);
            coloured += !near(spinning->rgbAt(p.x, p.y) & 0xFFFFFF, 0xFFFFFF);
        }
    // The grid has 38 rows of 104 points, 3952 in all, so about one in twenty must differ from
    // white.
    EXPECT_GT(coloured, 200);

    runFor(12000, [&] {
        for (const auto& r : machine_->reels)
            if (!r.settled)
                return false;
        return true;
    });
    zReel& third = *zReel::reel(2);
    ASSERT_TRUE(machine_->reels[2].settled);
    zReelSymbol* bar = third.below(stops[2]);
    ASSERT_EQ(third.centre, bar);
    EXPECT_EQ(bar->symbol, stops[2]->symbol);
    auto nudged = shoot("reels-after-nudge");
    ASSERT_TRUE(nudged);
    // The bar's picture stands on reel 3's centre row.
    const zBitMap* picture = zReel::symbolImages()[static_cast<std::size_t>(bar->image)];
    ASSERT_NE(picture, nullptr);
    const zSize size = picture->getSize();
    const int top = zReel::centreY() - zReel::pictureHeight() / 2;
    unsigned short* want = picture->getStdImage(zRect(0, 0, size.width, size.height), false);
    int compared = 0, same = 0;
    for (int y = std::max(top, 345); y < std::min(top + size.height, 423); ++y)
        for (int x = 0; x < std::min(size.width, 58); ++x) {
            const unsigned short v = want[(y - top) * size.width + x];
            // Pixels with the top bit set are not compared, so the screen may show anything there.
            if (v & 0x8000)
                continue;
            ++compared;
            plat::Point p = onScreen(559 + x, y);
            same += near(nudged->rgbAt(p.x, p.y) & 0xFFFFFF, xrgbOf555(v));
        }
    // Released before the ASSERT below, which would leave the test on failure.
    zApp::free(want);
    ASSERT_GT(compared, 0);
    EXPECT_GE(same, compared * 95 / 100) << same << " of " << compared;
}

} // namespace
