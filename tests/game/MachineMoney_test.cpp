// Money as the player sees it with a machine standing: the bankroll readout under the reels
// follows every booking, and the window does not close while the reels turn.
#include <cstdint>
#include <string>

#include "MachineScene.h"
#include "plat/window.h"
#include "zReel.h"

namespace {

struct ReadoutCase {
    const char* what;
    std::int32_t lostDelta, wonDelta;
    const char* shown; // from a bankroll of $1,000.00
};

class BankrollReadout : public MachineScene, public testing::WithParamInterface<ReadoutCase> {};

TEST_P(BankrollReadout, ShowsTheBankrollEachBookingLeaves) {
    const ReadoutCase& c = GetParam();
    ASSERT_NE(installAndSettle(25, 40, 25), nullptr);
    zGlyphSprite* readout = view()->bankrollReadout();
    ASSERT_NE(readout, nullptr);
    ASSERT_EQ(bankroll(), kBankroll) << "the buy-in books nothing";
    EXPECT_EQ(std::string(readout->getText().c_str()), "$1,000.00");

    window->bookMoney(c.lostDelta, c.wonDelta);
    EXPECT_EQ(std::string(readout->getText().c_str()), c.shown);
    EXPECT_EQ(bankroll(), kBankroll + std::int64_t{c.wonDelta} - c.lostDelta);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BankrollReadout,
    testing::Values(ReadoutCase{"a_bet", 0, -75, "$999.25"},
                    ReadoutCase{"a_win", 0, 123456, "$2,234.56"},
                    ReadoutCase{"the_top_up", 0, 500000, "$6,000.00"},
                    ReadoutCase{"below_nothing", 0, -100250, "$-2.50"},
                    ReadoutCase{"the_largest_loss", INT32_MAX, 0, "$-21,473,836.47"}),
    [](const testing::TestParamInfo<ReadoutCase>& i) { return std::string(i.param.what); });

// A player who takes over the machine (the players dialog leaves the old one and starts the
// new one) sees their own bankroll under the reels at once, not the last player's.
TEST_F(MachineScene, APlayerStartedAtTheMachineSeesTheirOwnBankroll) {
    ASSERT_NE(installAndSettle(25, 40, 25), nullptr);
    zGlyphSprite* readout = view()->bankrollReadout();
    ASSERT_NE(readout, nullptr);
    ASSERT_EQ(std::string(readout->getText().c_str()), "$1,000.00");
    PlayerInfo* bob = db->createPlayer(zString("Bob"), 21);
    bob->baseBankroll = 250025;
    bob->recomputeBankroll();
    db->selectPlayer(player);
    // As the choose-player dialog changes players.
    window->sendUserMessage(zSlotMainWnd::kPlayerLeaveMessage, 0, reinterpret_cast<long>(player));
    db->selectPlayer(bob);
    window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(bob));
    EXPECT_EQ(std::string(readout->getText().c_str()), "$2,500.25");
}

TEST_F(MachineScene, ClosingWhileTheReelsTurnIsRefusedAndGoesOnOnceTheyRest) {
    zSlotMachine* m = installAndSettle(25, 40, 25);
    ASSERT_NE(m, nullptr);
    m->HandleCommand(4001, 0, 0); // Bet One
    ASSERT_TRUE(runUntilIdle(5000));
    ASSERT_EQ(bet(), 1);
    m->HandleCommand(4003, 0, 0); // Spin
    run(400);
    ASSERT_TRUE(m->IsSpinning());
    ASSERT_NE(zReel::reel(0), nullptr);
    EXPECT_NE(zReel::reel(0)->state, zReel::Idle); // turning, winding up or bouncing

    const auto w = reinterpret_cast<plat::Window>(handle);
    plat::sendMessage(w, plat::Msg::Close, 0, 0);
    pump();
    EXPECT_TRUE(alive());
    EXPECT_FALSE(window->isClosing());
    EXPECT_EQ(window->machine(), m);

    // The spin settles as ever; then the close goes through.
    ASSERT_TRUE(runUntilIdle(20000));
    EXPECT_FALSE(m->IsSpinning());
    plat::sendMessage(w, plat::Msg::Close, 0, 0);
    pump();
    EXPECT_FALSE(alive());
}

} // namespace
