// The game's first start as a new player meets it, through the real host: no player file, the
// splash with its sound, a player made, a machine chosen and started, one spin, the game quit.
// The money is checked against the player's own ledger after every step.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayDriver.h"
#include "PlayerDatabase.h"
#include "zSlotMachine.h"

namespace {

TEST(FirstStart, ANewPlayerStartsAMachineAndSpinsOnce) {
    PlayDriver play;
    ASSERT_TRUE(play.firstStart("Ann"));
    play.checkMoney("the player made");

    // Machine 25 with quarters and 100 coins: the buy-in moves no money.
    ASSERT_TRUE(play.chooseMachine(25, 0, 100));
    EXPECT_EQ(play.meters().credits, 100);
    play.checkMoney("the buy-in counted up");
    EXPECT_EQ(play.readout(), "$5,000.00");

    // Bet One by its accelerator: a coin moves from the credits onto the bet.
    play.ctrl('1');
    ASSERT_TRUE(play.waitIdle());
    EXPECT_EQ(play.meters().bet, 1);
    EXPECT_EQ(play.meters().credits, 99);
    play.checkMoney("bet one");

    const PlayDriver::Spin spin = play.spin(PlayDriver::SpinBy::Button);
    ASSERT_TRUE(spin.ok);
    EXPECT_EQ(spin.bet, 1);
    play.checkMoney("one spin");
    EXPECT_EQ(play.money.bets, 25);

    // Quit by its accelerator: the game ends through its own end and keeps the player.
    play.ctrl('Q');
    EXPECT_EQ(play.waitForEnd(), 0);
    PlayerDatabase after(play.playerFile());
    std::string error;
    ASSERT_TRUE(after.load(error)) << error;
    PlayerInfo* ann = after.findPlayer(zString("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->bankroll, play.money.bankroll());
}

} // namespace
