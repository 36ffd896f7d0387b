// A win on the game's own main window, on a real (virtual) X display with the windowed backend
// and the real clock: a screenshot while a win counts up on the paid meter, and one of the
// big-win sign lit above the reels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ConfigDir.h"
#include "GameState.h"
#include "PlayerDatabase.h"
#include "PlayerSettings.h"
#include "PufrMachines.h"
#include "RuntimeObject.h"
#include "SdlScreenTest.h"
#include "zApp.h"
#include "zGlyphSprite.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSprite.h"
#include "zSpriteContext.h"

namespace {

constexpr int deskW = 1280;
constexpr int deskH = 960;
const char* const title = "Machine win test";

// The host's player services over a player file of the test's.
class Host : public PlayerHost {
public:
    explicit Host(PlayerDatabase& db) : db_(db) {}
    void deletePlayer(const zString& name) override { db_.deletePlayer(name); }
    PlayerInfo* findPlayer(const zString& name) override { return db_.findPlayer(name); }
    PlayerInfo* currentPlayer() override { return db_.currentPlayer(); }
    PlayerManager* playerManager() override { return db_.playerManager(); }
    const std::vector<PlayerInfo*>& players() override { return db_.players(); }
    bool onGameStart() override { return db_.onGameStart(); }
    void onGameEnd() override { db_.onGameEnd(); }
    PlayerInfo* createPlayer(const zString& name, int kind) override {
        return db_.createPlayer(name, kind);
    }
    void selectPlayer(PlayerInfo* player) override { db_.selectPlayer(player); }
    void onSessionEnd(zWindow* w, int code, const SessionTotals& totals) override {
        db_.onSessionEnd(w, code, totals);
    }
    void storeRecord(const PlayerRecord& record) override { db_.storeRecord(record); }

private:
    PlayerDatabase& db_;
};

// Machine 25 whose next settlement pays what the test says.
class Paying : public PUFR2CM {
public:
    explicit Paying(zSlotMainWnd* w) : PUFR2CM(w) {}
    std::int32_t CalcPay() override {
        const std::int32_t pay = next;
        next = 0;
        return pay;
    }
    std::int32_t next = 0;
};

class MachineWinOnScreen : public SdlScreenTest {
protected:
    MachineWinOnScreen() : SdlScreenTest(title, deskW, deskH) {}

    void SetUp() override {
        SdlScreenTest::SetUp();
        if (!ready())
            return;
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(DATA_TREE_DIR);
        app_.setCurrentApp();
        db_ = std::make_unique<PlayerDatabase>(config_.dir() / "players.dat");
        std::string error;
        ASSERT_TRUE(db_->load(error)) << error;
        host_ = std::make_unique<Host>(*db_);
        game_ = CreateRuntimeObject(host_.get(), 0, nullptr);
        window_ = dynamic_cast<zSlotMainWnd*>(game_);
        ASSERT_NE(window_, nullptr);
        // The start-up chain (splash, player choice, selection) is the test's to play.
        plat::Message msg;
        constexpr std::uint32_t splash = 0x8000 + zSlotMainWnd::kSplashMessage;
        while (plat::peekMessage(
            msg, plat::Peek::Remove,
            plat::Filter{reinterpret_cast<plat::Window>(window_->getPeer()), splash, splash})) {
        }
        PlayerInfo* p = db_->createPlayer(zString("Ann"), 21);
        window_->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(p));
        setPlayerLong("option.highpay2", 1);
        setPlayerLong("skip highpay warn", 1);
        window_->setBounds(zRect(40, 40, 40 + 1100, 40 + 800));
        runFor(200);
    }
    void TearDown() override {
        if (window_ && zWindow::findWindow(window_->getPeer()) == window_)
            delete game_;
        runFor(50);
        host_.reset();
        db_.reset();
        if (!oldDir_.empty())
            std::filesystem::current_path(oldDir_);
        SdlScreenTest::TearDown();
    }

    // The message loop with its idle passes, for ms of real time or until done.
    bool runFor(int ms, const std::function<bool()>& done = {}) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done && done())
                return true;
            plat::Message m;
            while (plat::peekMessage(m, plat::Peek::Remove)) {
                plat::translateMessage(m);
                plat::dispatchMessage(m);
            }
            app_.processIdle(0);
            plat::yield();
        }
        return done && done();
    }
    zSprite* sprite(int id) const { return window_->cabinetView()->getContext()->findSprite(id); }
    long meter(int id) const {
        auto* m = dynamic_cast<zGlyphSprite*>(sprite(id));
        return m && m->isVisible() ? std::strtol(m->getText().c_str(), nullptr, 10) : -1;
    }
    // Puts machine 25 in the window as the selection does, bets one coin and spins; answers
    // once the reels have settled with the given pay.
    Paying* spinFor(std::int32_t pay) {
        if (!machine_) {
            machine_ = new Paying(window_);
            window_->setMachine(machine_, 25);
            window_->installMachine(200, 25);
            EXPECT_EQ(window_->machine(), machine_);
            EXPECT_TRUE(runFor(5000, [&] { return !machine_->countUpSequence; }));
            runFor(300);
        }
        machine_->next = pay;
        window_->onCommand(4001, 0);
        runFor(600);
        window_->onCommand(4003, 0);
        EXPECT_TRUE(runFor(2000, [&] { return machine_->spinning != 0; }));
        EXPECT_TRUE(runFor(12000, [&] { return machine_->spinning == 0; }));
        return machine_;
    }

    ConfigDir config_;
    zApp app_{zString("Tavrin Slots")};
    std::filesystem::path oldDir_;
    std::unique_ptr<PlayerDatabase> db_;
    std::unique_ptr<Host> host_;
    RuntimeObject* game_ = nullptr;
    zSlotMainWnd* window_ = nullptr;
    Paying* machine_ = nullptr;
};

TEST_F(MachineWinOnScreen, AWinCountingUpAndTheBigWinSign) {
    if (!ready())
        return;
    // 79 coins count in 26 steps of 3, a coin sound apart.
    Paying* m = spinFor(79);
    ASSERT_TRUE(m->winSequence);
    ASSERT_TRUE(runFor(3000, [&] { return m->paid >= 36; }));
    const long partWay = meter(zSlotMachine::kPaidMeter);
    auto counting = grab("machine-win-counting");
    ASSERT_TRUE(counting);
    EXPECT_GT(partWay, 0);
    EXPECT_LT(partWay, 79);
    EXPECT_EQ(partWay % 3, 0) << "the count moves 3 coins a step";
    ASSERT_TRUE(runFor(4000, [&] { return !m->winSequence; }));
    runFor(200);
    EXPECT_EQ(meter(zSlotMachine::kPaidMeter), 79);

    // 500 coins light the sign.
    m = spinFor(500);
    zSprite* sign = sprite(0x4050);
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(runFor(1000, [&] { return sign->isVisible(); }));
    auto lit = grab("machine-big-win-sign");
    ASSERT_TRUE(lit);
    const zRect b = sign->getBounds();
    ASSERT_TRUE(runFor(1000, [&] { return !sign->isVisible(); }));
    auto dark = grab("machine-big-win-dark");
    ASSERT_TRUE(dark);
    // The sign's place on the screen changes when it goes out.
    const zPoint topLeft =
        window_->cabinetView()->getContext()->translate2Window(zPoint(b.left, b.top));
    const plat::Point at =
        plat::clientToScreen(reinterpret_cast<plat::Window>(window_->cabinetView()->getPeer()),
                             {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y)});
    int differ = 0, total = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const int px = at.x + x, py = at.y + y;
            if (px >= lit->width() || py >= lit->height())
                continue;
            ++total;
            differ += lit->pixel(px, py) != dark->pixel(px, py);
        }
    ASSERT_GT(total, 0);
    EXPECT_GT(differ, total / 4) << differ << " of " << total << " pixels";
    ASSERT_TRUE(runFor(12000, [&] { return !m->bigWinSequence; }));
}

} // namespace
