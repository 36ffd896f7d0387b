// A cash out on a real (virtual) X display with the windowed backend and the real clock:
// machine 25 bought in with 11 dollar coins cashes out, and a screenshot is taken while its
// coins land in the tray.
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
#include "plat/window.h"
#include "PlayerSettings.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zCoinSprite.h"
#include "zMachineInfo.h"
#include "zMainFrame.h"
#include "zPalette.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSequence.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSpriteContext.h"
#include "zSpriteControl.h"

namespace {

constexpr int deskW = 1120;
constexpr int deskH = 800;
const char* const title = "Coins test";

// The main window's part in the machine's messages: what the machine's sequences send it goes
// back to the machine, and a finished sequence is deleted.
struct CabinetFrame : zMainFrame {
    explicit CabinetFrame(zApp* app)
        : zMainFrame(app, nullptr, zRect(0, 0, 1090, 780), 0x3F, zString(title), 0) {}
    bool onUserMessage(short id, int wParam, long lParam, int& result) override {
        if (id == zSlotMachine::kSequenceFinishedMessage) {
            delete reinterpret_cast<zSequence*>(lParam);
            return true;
        }
        if (id == 4005) {
            ++cashOutsEnded;
            return true;
        }
        zSlotMachine* m = gameState().machine;
        result = m && m->HandleCommand(id, static_cast<unsigned long>(wParam), lParam) ? 1 : 0;
        return true;
    }
    int cashOutsEnded = 0;
};

class CoinsOnScreen : public SdlScreenTest {
protected:
    CoinsOnScreen() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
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
        playerSettings().clear();
        if (!oldDir_.empty())
            std::filesystem::current_path(oldDir_);
        SdlScreenTest::TearDown();
    }

    // The message loop with its idle passes, for ms of real time or until done.
    void runFor(int ms, const std::function<bool()>& done = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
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
    plat::Point onScreen(int x, int y) const {
        zPoint w = view_->getContext()->translate2Window(zPoint(x, y));
        return plat::clientToScreen(reinterpret_cast<plat::Window>(view_->getPeer()),
                                    {static_cast<int>(w.x), static_cast<int>(w.y)});
    }

    zApp app_{zString("CoinsTest")};
    zRandom random_{4020};
    std::filesystem::path oldDir_;
    CabinetFrame* frame_ = nullptr;
    zSlotContext* view_ = nullptr;
    std::unique_ptr<zPalette> palette_;
    std::unique_ptr<zSlotMachine> machine_;
};

TEST_F(CoinsOnScreen, CoinsLandInTheTray) {
    setGameColorMode(15);
    zSpriteControl::registerClass(nullptr);
    frame_ = new CabinetFrame(&app_);
    frame_->setVisible(true);
    gameState().mainWindow = frame_;
    palette_ = std::make_unique<zPalette>(dataFilePath("slots.pal"));
    machine_.reset(createMachine(25, nullptr));
    gameState().machine = machine_.get();
    view_ = new zSlotContext(frame_, 100, zRect(0, 0, 1024, 690), zSize(1024, 690), palette_.get());
    gameState().cabinetView = view_;
    // The payout choice is settled: a finished buy-in opens no dialog.
    setPlayerLong("option.highpay2", 1);
    machine_->coinValue = 100;
    machine_->creditTarget = 11;
    ASSERT_TRUE(machine_->StartMachine());
    machine_->HandleCommand(zSlotMachine::kBuyinMessage, 1, 0);
    runFor(5000, [&] { return !machine_->countUpSequence; });
    ASSERT_EQ(machine_->GetCredits(), 11);

    const zRect tray = machine_->info->coinTrayArea;
    plat::flush();
    runFor(150);
    auto empty = grab("coins-tray-empty");
    ASSERT_TRUE(empty);

    ASSERT_TRUE(machine_->HandleCommand(4004, 0, 0));
    ASSERT_EQ(machine_->coinSprites->size(), 25u);
    // Shot when the first coins lie on the floor and others still fall.
    auto onFloor = [&] {
        int lying = 0;
        for (zSprite* s : *machine_->coinSprites) {
            auto* coin = static_cast<zCoinSprite*>(s);
            lying += coin->getBounds().bottom == tray.bottom - coin->height / 2;
        }
        return lying >= 5;
    };
    runFor(3000, onFloor);
    ASSERT_TRUE(onFloor());
    auto landing = grab("coins-landing-in-tray");
    ASSERT_TRUE(landing);

    // The tray shows coins now: a few coins' worth of its pixels changed.
    int changed = 0;
    for (int y = tray.top; y < tray.bottom; ++y)
        for (int x = tray.left; x < tray.right; ++x) {
            plat::Point p = onScreen(x, y);
            changed += !near(landing->rgbAt(p.x, p.y), empty->rgbAt(p.x, p.y));
        }
    // A lying coin shows about 13 of its 18 rows above the tray's lip.
    EXPECT_GT(changed, 400);

    runFor(3000, [&] { return frame_->cashOutsEnded > 0; });
    EXPECT_EQ(frame_->cashOutsEnded, 1);
    auto rested = grab("coins-at-rest-in-tray");
    ASSERT_TRUE(rested);
}

} // namespace
