#pragma once
// A machine of the catalogue installed in the game's real main window, for the tests of the
// cabinet, the spin cycle and the coins: the main window of MainWindowFixture.h over real
// player services, on the headless backend with its virtual clock, with the game's data tree
// as the working folder.
//
// Interface (kept stable: several test files build on it):
//   SetUp()                 the main window started (its start-up chain held back), player
//                           "Ann" started with a bankroll of kBankroll cents, the payout
//                           dialogs settled for good ("option.highpay2" 1, "skip highpay
//                           warn" 1) so that a finished buy-in opens none.
//   install(id, buyin, coinValue)
//                           makes machine id of the catalogue as the machine selection does
//                           and installs it through zSlotMainWnd::installMachine (coin value,
//                           buy-in, StartMachine, 4008); answers the machine, or null when
//                           the window dropped it (a failed start). Does not run the clock.
//   installAndSettle(id, buyin, coinValue)
//                           install, then runUntilIdle(): the buy-in has counted up.
//   machine()               the window's current machine, or null.
//   view()                  the cabinet view.
//   meterShown(id)          whether meter id (zSlotMachine::kCreditMeter, kBetMeter,
//                           kPaidMeter) exists and is visible.
//   meterNumber(id)         the number meter id shows; -1 when it is hidden, missing or
//                           shows no number.
//   credits(), bet(), paid() the three meters' numbers through meterNumber; paid() is 0
//                           while the paid meter is hidden (nothing paid shows no meter).
//   bankroll()              the current player's bankroll in cents.
//   run(ms)                 the clock moved on by ms, in 10 ms steps, each followed by what
//                           the message loop does: messages, timers, an idle pass.
//   idle()                  nothing of the machine runs: no spin, no pending Bet One, no
//                           running sound sequence of the view, no count sequence, no win,
//                           big-win or cash-out sequence,
//                           no re-spin timer, no picture sequence of the view.
//   runUntilIdle(limitMs)   run() until idle() (at least one step); false at the limit.
//   keyAt(ms, vk)           a key pressed and released ms from now (answers a message box
//                           or a dialog that runs its own loop meanwhile).
//   clickAt(point)          a left click of the mouse at a point of the view's window, as
//                           input through the backend; the messages it makes are handled.
//   clickSprite(id)         a left click at the centre of a cabinet sprite.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameState.h"
#include "MachineAtRest.h"
#include "MachineCatalogue.h"
#include "MainWindowFixture.h"
#include "plat/headless.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "zApp.h"
#include "zGlyphSprite.h"
#include "zSequence.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSprite.h"
#include "zSpriteContext.h"

class MachineScene : public MainWindowTest {
protected:
    static constexpr std::int32_t kBankroll = 100000; // cents

    void SetUp() override {
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(DATA_TREE_DIR);
        MainWindowTest::SetUp();
        ASSERT_TRUE(start());
        player = startPlayer("Ann");
        ASSERT_NE(player, nullptr);
        player->baseBankroll = kBankroll;
        player->recomputeBankroll();
        setPlayerLong("option.highpay2", 1);
        setPlayerLong("skip highpay warn", 1);
        pump();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        std::filesystem::current_path(oldDir_);
    }

    zSlotMachine* install(int id, int buyin, int coinValue) {
        zSlotMachine* made = createMachine(id, window);
        if (!made)
            return nullptr;
        window->setMachine(made, id);
        window->installMachine(buyin, coinValue);
        return machine();
    }
    zSlotMachine* installAndSettle(int id, int buyin, int coinValue) {
        zSlotMachine* m = install(id, buyin, coinValue);
        if (m)
            EXPECT_TRUE(runUntilIdle()) << "the buy-in of machine " << id << " did not end";
        return machine();
    }

    zSlotMachine* machine() const { return window ? window->machine() : nullptr; }
    zSlotContext* view() const { return window ? window->cabinetView() : nullptr; }

    zGlyphSprite* meter(int id) const {
        zSlotContext* v = view();
        return v ? dynamic_cast<zGlyphSprite*>(v->getContext()->findSprite(id)) : nullptr;
    }
    bool meterShown(int id) const {
        zGlyphSprite* m = meter(id);
        return m && m->isVisible();
    }
    long meterNumber(int id) const {
        zGlyphSprite* m = meter(id);
        if (!m || !m->isVisible())
            return -1;
        const std::string text = m->getText().c_str();
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::strtol(text.c_str(), nullptr, 10);
    }
    long credits() const { return meterNumber(zSlotMachine::kCreditMeter); }
    long bet() const { return meterNumber(zSlotMachine::kBetMeter); }
    long paid() const {
        return meterShown(zSlotMachine::kPaidMeter) ? meterNumber(zSlotMachine::kPaidMeter) : 0;
    }
    std::int64_t bankroll() const {
        PlayerInfo* p = host ? host->currentPlayer() : nullptr;
        return p ? p->bankroll : 0;
    }

    void run(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += kStep) {
            backend.advance(std::min(kStep, ms - t));
            pump();
            app.processIdle(0);
            pump();
        }
    }
    bool idle() const { return machineAtRest(machine(), view()); }
    bool runUntilIdle(std::uint32_t limitMs = 60000) {
        for (std::uint32_t t = 0; t < limitMs; t += kStep) {
            run(kStep);
            if (idle())
                return true;
        }
        return idle();
    }

    void keyAt(std::uint32_t ms, std::uint32_t vk) {
        const plat::Ticks at = backend.now() + ms;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }
    void clickAt(const zPoint& at) {
        auto w = reinterpret_cast<plat::Window>(view()->getPeer());
        backend.injectMove(w, plat::Point{at.x, at.y});
        backend.injectButton(w, plat::MouseButton::Left, true, plat::Point{at.x, at.y});
        backend.injectButton(w, plat::MouseButton::Left, false, plat::Point{at.x, at.y});
        pump();
    }
    void clickSprite(int id) {
        zSprite* s = view()->getContext()->findSprite(id);
        ASSERT_NE(s, nullptr) << "no sprite " << id;
        const zRect b = s->getBounds();
        clickAt(view()->getContext()->translate2Window(
            zPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2)));
    }

    static constexpr std::uint32_t kStep = 10;
    PlayerInfo* player = nullptr;

private:
    std::filesystem::path oldDir_;
};
