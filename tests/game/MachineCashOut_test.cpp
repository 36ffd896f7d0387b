// Buy-ins and cash outs of a machine installed in the game's real main window, on the
// headless backend with the virtual clock: the coin sounds the buy-in plays, the coins of a
// cash out falling into the tray, the count down, the cutting short of both by a click, and
// a replaced machine whose coin fall must not reach the next.
//
// The end of a cash out asks the main window for the machine selection (4022, posted); the
// runs here take that request out of the queue and count it instead of opening the dialog.
#include <algorithm>
#include <memory>
#include <vector>

#include "MachineScene.h"
#include "plat/queue.h"
#include "PufrMachines.h"
#include "zCoinSprite.h"
#include "zDigSound.h"
#include "zMachineInfo.h"
#include "zObjFile.h"
#include "zSndMixer.h"
#include "zSpriteButton.h"
#include "zSpriteDef.h"
#include "zTimer.h"

namespace {

constexpr int kMachine = 25; // two coins, one line
constexpr std::uint32_t kSelectMachine = 0x8000 + 4022;
constexpr int kCoinTick = 4020;
constexpr int kCashOutCommand = 4004;

// Machine 25 noting every command and message it is handed.
struct RecordingMachine : PUFR2CM {
    explicit RecordingMachine(zSlotMainWnd* w) : PUFR2CM(w) {}
    bool HandleCommand(int id, unsigned long w, long l) override {
        handled.push_back(id);
        return PUFR2CM::HandleCommand(id, w, l);
    }
    std::vector<int> handled;
};

class CashOutTest : public MachineScene {
protected:
    // The clock moved on by ms as run() does, the machine selection's requests taken out of
    // the queue and counted.
    void runHoldingSelection(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += kStep) {
            backend.advance(std::min(kStep, ms - t));
            pumpHoldingSelection();
            app.processIdle(0);
            pumpHoldingSelection();
        }
    }
    // Until the cash out has asked for the machine selection; false at the limit.
    bool runUntilSelection(std::uint32_t limitMs = 10000) {
        for (std::uint32_t t = 0; t < limitMs && selections == 0; t += kStep)
            runHoldingSelection(kStep);
        return selections > 0;
    }
    void pumpHoldingSelection() {
        plat::Message m;
        while (plat::peekMessage(m, plat::Peek::Remove)) {
            if (m.message == kSelectMachine) {
                ++selections;
                continue;
            }
            plat::translateMessage(m);
            plat::dispatchMessage(m);
        }
    }
    // Deletes the window's machine as the machine selection does before it makes the next.
    void dropMachine() {
        zSlotMachine* old = machine();
        window->setMachine(nullptr, 0);
        delete old;
    }
    // Samples the fake audio device has played that are not silence.
    int heard() {
        int n = 0;
        const std::vector<std::uint8_t> bytes = backend.audioDevice().played();
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            n += static_cast<short>(bytes[i] | (bytes[i + 1] << 8)) != 0;
        return n;
    }
    std::vector<zCoinSprite*> coins() const {
        std::vector<zCoinSprite*> out;
        if (machine() && machine()->coinSprites)
            for (zSprite* s : *machine()->coinSprites)
                out.push_back(dynamic_cast<zCoinSprite*>(s));
        return out;
    }
    // Every coin lies whole in the tray, at its final priority.
    ::testing::AssertionResult coinsRestInTheTray() const {
        const zRect tray = machine()->info->coinTrayArea;
        int k = 0;
        for (zCoinSprite* coin : coins()) {
            const zRect b = coin ? coin->getBounds() : zRect();
            if (!coin || !coin->isVisible() ||
                coin->getClip() != zRect(0, 0, coin->width, coin->height))
                return ::testing::AssertionFailure() << "coin " << k << " is not whole";
            if (b.left < tray.left || b.right > tray.right || b.top < tray.top ||
                b.bottom > tray.bottom)
                return ::testing::AssertionFailure()
                       << "coin " << k << " at (" << b.left << ", " << b.top << ")-(" << b.right
                       << ", " << b.bottom << ") is outside the tray";
            if (coin->getPriority() != 20 - k)
                return ::testing::AssertionFailure()
                       << "coin " << k << " has priority " << coin->getPriority();
            ++k;
        }
        return ::testing::AssertionSuccess();
    }
    std::vector<zRect> coinBounds() const {
        std::vector<zRect> out;
        for (zCoinSprite* coin : coins())
            out.push_back(coin->getBounds());
        return out;
    }
    // A left click on the cabinet where no button is (the view cuts what runs short), its
    // messages handled as runHoldingSelection handles them.
    void clickTheCabinet() {
        const zPoint at = view()->getContext()->translate2Window(zPoint(200, 200));
        auto w = reinterpret_cast<plat::Window>(view()->getPeer());
        backend.injectMove(w, plat::Point{at.x, at.y});
        backend.injectButton(w, plat::MouseButton::Left, true, plat::Point{at.x, at.y});
        backend.injectButton(w, plat::MouseButton::Left, false, plat::Point{at.x, at.y});
        pumpHoldingSelection();
    }

    int selections = 0;
};

TEST_F(CashOutTest, BuyInsOfUpToTenCoinsPlayOneCoinSoundEach) {
    zDigSound coin(*zSlotContext::commonLibrary(), 103);
    const std::uint32_t length = coin.getLength();
    ASSERT_GT(length, 0u);
    struct Case {
        int buyin;
        int plays;               // coin sounds heard
        std::uint32_t endsAfter; // ms after the buy-in starts, past the mixer's latency
        bool timed;
    } cases[] = {
        {1, 1, length, false},
        {8, 8, 8 * length, false},
        // Beyond ten coins the count lasts 1500 ms, the coin sound repeated over it.
        {11, std::max<int>(1, static_cast<int>(1500 / length)), 1500, true},
    };
    int onePlay = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buy-in of " << c.buyin);
        if (machine())
            dropMachine();
        run(500); // whatever played is over
        backend.audioDevice().clearRecords();
        const std::uint32_t start = zTimer::getCurTime();
        ASSERT_NE(install(kMachine, c.buyin, 100), nullptr);
        std::vector<long> shown;
        while (machine()->countUpSequence && zTimer::getCurTime() - start < 5000) {
            run(kStep);
            if (shown.empty() || shown.back() != credits())
                shown.push_back(credits());
        }
        const std::uint32_t took = zTimer::getCurTime() - start;
        // The looped form waits for the mixer's latency first; the timed one is a timer.
        const std::uint32_t ends = c.endsAfter + (c.timed ? 0 : gameState().mixer->getLatency());
        EXPECT_GE(took, ends);
        EXPECT_LE(took, ends + 2 * kStep);
        // The meter counted up through every value to the buy-in.
        EXPECT_EQ(shown.back(), c.buyin);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(machine()->credits, c.buyin);
        run(1000);
        if (c.buyin == 1)
            onePlay = heard();
        ASSERT_GT(onePlay, 0);
        EXPECT_EQ(heard(), c.plays * onePlay);
    }
}

TEST_F(CashOutTest, CoinsFallIntoTheTrayAndTheCreditsCountDown) {
    struct Case {
        int buyin;
        int bet; // of the buy-in, on the bet meter when Cash Out is pressed
        std::size_t sprites;
    } cases[] = {
        {4, 0, 4}, {5, 1, 5}, {10, 0, 10}, {11, 0, 25}, {300, 2, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buyin << " coins");
        if (machine())
            dropMachine();
        selections = 0;
        ASSERT_NE(installAndSettle(kMachine, c.buyin, 100), nullptr);
        zSlotMachine& m = *machine();
        m.bet = c.bet;
        m.credits -= c.bet;
        const std::int64_t before = bankroll();
        ASSERT_TRUE(m.HandleCommand(kCashOutCommand, 0, 0));
        EXPECT_EQ(m.busy, 1);
        EXPECT_EQ(m.cashOutCoins, c.buyin);
        ASSERT_EQ(coins().size(), c.sprites);
        for (zCoinSprite* coin : coins()) {
            ASSERT_NE(coin, nullptr);
            EXPECT_EQ(coin->getId(), zSlotContext::kCoinId);
            EXPECT_FALSE(coin->isVisible()) << "still inside the slot";
        }
        long lastLastMachine = 0;
        EXPECT_TRUE(getPlayerLong("LastMachine", lastLastMachine) && lastLastMachine == -1);
        // Nothing may be pressed while the coins go.
        for (int id : {0x400B, 0x4008, 0x400A, 0x4009})
            EXPECT_FALSE(m.IsButtonEnabled(id)) << std::hex << id;
        auto* cashOut = dynamic_cast<zSpriteButton*>(view()->getContext()->findSprite(0x400B));
        ASSERT_NE(cashOut, nullptr);
        EXPECT_EQ(cashOut->getState(), 3);

        // The credit meter counts down while the coins fall.
        runHoldingSelection(700);
        EXPECT_GT(credits(), 0);
        EXPECT_LT(credits(), c.buyin);
        int out = 0;
        for (zCoinSprite* coin : coins())
            out += coin->isVisible();
        EXPECT_GT(out, 0);

        ASSERT_TRUE(runUntilSelection());
        EXPECT_EQ(machine(), &m);
        EXPECT_EQ(credits(), 0);
        EXPECT_EQ(m.cashOutSequence, nullptr);
        EXPECT_TRUE(coinsRestInTheTray());
        // The coins were in the bankroll all along: cashing out books nothing.
        EXPECT_EQ(bankroll(), before);
        // Nothing moves any more, and the selection is asked for once.
        const std::vector<zRect> rested = coinBounds();
        runHoldingSelection(1000);
        EXPECT_EQ(coinBounds(), rested);
        EXPECT_EQ(selections, 1);
    }
}

TEST_F(CashOutTest, AnOddCoinValueCashesOutWithoutCoinsOrCountDown) {
    ASSERT_NE(installAndSettle(kMachine, 10, 7), nullptr);
    zSlotMachine& m = *machine();
    ASSERT_TRUE(m.HandleCommand(kCashOutCommand, 0, 0));
    EXPECT_EQ(m.busy, 1);
    EXPECT_TRUE(coins().empty());
    EXPECT_EQ(view()->getContext()->findSprite(zSlotContext::kCoinId), nullptr);
    EXPECT_EQ(m.countUpSequence, nullptr);
    EXPECT_EQ(m.cashOutSequence, nullptr);
    runHoldingSelection(300);
    EXPECT_EQ(credits(), 10);
    // The cash out still ends with its sound, and the meter is cleared.
    ASSERT_TRUE(runUntilSelection());
    EXPECT_EQ(credits(), 0);
    runHoldingSelection(1000);
    EXPECT_EQ(selections, 1);
}

TEST_F(CashOutTest, AClickDuringTheBuyInFinishesTheCount) {
    // Eight coins count with a looped sound, a hundred with a timed one.
    for (int buyin : {8, 100}) {
        SCOPED_TRACE(testing::Message() << "buy-in of " << buyin);
        if (machine())
            dropMachine();
        ASSERT_NE(install(kMachine, buyin, 100), nullptr);
        zSlotMachine& m = *machine();
        run(400);
        ASSERT_NE(m.countUpSequence, nullptr);
        EXPECT_LT(credits(), buyin);
        clickTheCabinet();
        EXPECT_EQ(m.countUpSequence, nullptr);
        EXPECT_EQ(m.countFinished, 1);
        EXPECT_EQ(m.credits, buyin);
        EXPECT_EQ(credits(), buyin);
        EXPECT_EQ(view()->sequenceTimer(), nullptr);
        EXPECT_TRUE(m.IsButtonEnabled(0x4008));
        // Late ticks change nothing.
        run(2000);
        EXPECT_EQ(m.credits, buyin);
        EXPECT_EQ(credits(), buyin);
    }
}

TEST_F(CashOutTest, AClickDuringACashOutPutsTheCoinsInTheTray) {
    // Four coins count down with a looped sound, eleven with a timed one.
    for (int buyin : {4, 11}) {
        SCOPED_TRACE(testing::Message() << buyin << " coins");
        if (machine())
            dropMachine();
        selections = 0;
        ASSERT_NE(installAndSettle(kMachine, buyin, 100), nullptr);
        zSlotMachine& m = *machine();
        ASSERT_TRUE(m.HandleCommand(kCashOutCommand, 0, 0));
        runHoldingSelection(200);
        ASSERT_NE(m.cashOutSequence, nullptr);
        EXPECT_FALSE(m.SkipAnimations());
        pumpHoldingSelection();
        EXPECT_EQ(m.cashOutSequence, nullptr);
        EXPECT_EQ(credits(), 0);
        EXPECT_TRUE(coinsRestInTheTray());
        for (zCoinSprite* coin : coins())
            EXPECT_EQ(coin->done, 1);
        // A second click changes nothing: the cash out has ended once.
        clickTheCabinet();
        const std::vector<zRect> rested = coinBounds();
        runHoldingSelection(2000);
        EXPECT_EQ(coinBounds(), rested);
        EXPECT_EQ(selections, 1);
    }
}

TEST_F(CashOutTest, NoCoinTickOfAReplacedMachineReachesTheNext) {
    ASSERT_NE(installAndSettle(kMachine, 11, 100), nullptr);
    ASSERT_TRUE(machine()->HandleCommand(kCashOutCommand, 0, 0));
    runHoldingSelection(200);
    ASSERT_NE(machine()->cashOutSequence, nullptr);
    // The machine selection replaces the machine while its coins still fall.
    dropMachine();
    auto* next = new RecordingMachine(window);
    window->setMachine(next, kMachine);
    window->installMachine(20, 100);
    runHoldingSelection(2000);
    EXPECT_EQ(std::count(next->handled.begin(), next->handled.end(), kCoinTick), 0);
    EXPECT_EQ(next->cashOutSequence, nullptr);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(next->credits, 20);
}

} // namespace
