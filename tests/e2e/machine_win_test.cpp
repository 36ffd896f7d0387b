// A win on the game's own main window, on a real (virtual) X display with the windowed backend
// and the real clock: a screenshot while a win counts up on the paid meter, and one of the
// big-win sign lit above the reels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GameState.h"
#include "MainWindowOnScreen.h"
#include "PufrMachines.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSprite.h"
#include "zSpriteContext.h"

namespace {

constexpr int deskW = 1280;
constexpr int deskH = 960;
const char* const title = "Machine win test";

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

class MachineWinOnScreen : public MainWindowOnScreen {
protected:
    MachineWinOnScreen() : MainWindowOnScreen(title, deskW, deskH) {}

    // Puts machine 25 in the window as the selection does, bets one coin and spins; answers
    // once the reels have settled with the given pay.
    Paying* spinFor(std::int32_t pay) {
        if (!machine_) {
            machine_ = new Paying(window_);
            install(machine_, 25);
        }
        machine_->next = pay;
        window_->onCommand(4001, 0);
        runFor(600);
        window_->onCommand(4003, 0);
        EXPECT_TRUE(runFor(2000, [&] { return machine_->spinning != 0; }));
        EXPECT_TRUE(runFor(12000, [&] { return machine_->spinning == 0; }));
        return machine_;
    }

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
