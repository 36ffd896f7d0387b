// Starting a player's statistics over: the session, the records and the counters.
#include <gtest/gtest.h>

#include "MainWindowStub.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "PlayerSettings.h"
#include "zPropertyList.h"

namespace {

using gametest::StubMainWindow;

// Seeds a player, a stub window's session totals and the stored counters, calls resetPlayerStats,
// then reads all three back. The stub's host supplies the current player and keeps what is handed
// to it for storing, so a test can check both that record and the player's own list. The bankroll
// ties them together: it is the base plus each record's won minus its lost, so a record that still
// counted would show there.
PlayerRecord* newRecord(std::int16_t kind, std::uint32_t lost, std::uint32_t won) {
    auto* r = new PlayerRecord;
    r->gameKind = kind;
    r->kindFlag = 1;
    r->lost = lost;
    r->won = won;
    return r;
}

// A missing key is reported here by name, and the test goes on to its other checks.
long setting(const char* key) {
    long v = -1;
    EXPECT_TRUE(getPlayerLong(key, v)) << key;
    return v;
}

class ResetPlayerStatsTest : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        // Moves the clock far from the start value of 5 set below, so a session start left alone
        // cannot pass for the current time.
        backend.advance(123456);
        playerSettings().clear();
        setPlayerLong("games played", 40);
        setPlayerLong("games won", 9);
        setPlayerLong("coins won", 311);
        // Not a statistic: it shows that the reset spares other settings.
        setPlayerLong("ReelSpeed", 2);
        player.id = 7;
        player.baseBankroll = 500000;
        window.host.current = &player;
        window.totals.seconds = 90;
        window.totals.lost = 1200;
        window.start = 5;
    }
    // The backend is a member of the fixture, so it is uninstalled before it is destroyed. The
    // settings outlive the fixture and are cleared for the next test.
    void TearDown() override {
        plat::resetQueue();
        plat::installBackend(nullptr);
        playerSettings().clear();
    }
    // Keeps list order; a null list and an empty one both give an empty result.
    std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> recordsOfPlayer() const {
        std::vector<std::tuple<int, std::uint32_t, std::uint32_t>> out;
        if (player.records)
            for (const PlayerRecord* r : *player.records)
                out.emplace_back(r->gameKind, r->lost, r->won);
        return out;
    }

    plat::HeadlessBackend backend;
    PlayerInfo player;
    StubMainWindow window;
};

TEST_F(ResetPlayerStatsTest, EveryRecordStaysButNoLongerCountsAndTheCountersStartOver) {
    player.records = new std::vector<PlayerRecord*>{
        newRecord(3, 0, 4000), newRecord(kSlotGameKind, 25000, 0), newRecord(9, 700, 0)};
    // The records were put in directly, so the bankroll is worked out here: 478300.
    player.recomputeBankroll();
    ASSERT_EQ(player.bankroll, 500000 + 4000 - 25000 - 700);

    resetPlayerStats(window);

    EXPECT_EQ(window.totals.lost, 0u);
    EXPECT_EQ(window.totals.won, 0u);
    EXPECT_EQ(window.totals.seconds, 0u);
    EXPECT_EQ(window.start, zTimer::getCurTime()) << "the session starts now";

    // The game's own record was taken out before the fresh one (the session's empty totals)
    // was stored, so its old loss does not come back through the host's merge.
    ASSERT_EQ(window.host.stored.size(), 1u);
    const PlayerRecord& stored = window.host.stored[0];
    EXPECT_EQ(stored.gameKind, kSlotGameKind);
    EXPECT_EQ(stored.playerId, 7);
    EXPECT_EQ(stored.lost, 0u);
    EXPECT_EQ(stored.won, 0u);

    using R = std::tuple<int, std::uint32_t, std::uint32_t>;
    // The game's record moves from the middle to the end, because it is removed and then added
    // afresh; the others keep their places with zeroed amounts.
    EXPECT_EQ(recordsOfPlayer(), (std::vector<R>{{3, 0, 0}, {9, 0, 0}, {kSlotGameKind, 0, 0}}));
    EXPECT_EQ(player.bankroll, 500000);

    EXPECT_EQ(setting("games played"), 0);
    EXPECT_EQ(setting("games won"), 0);
    EXPECT_EQ(setting("coins won"), 0);
    EXPECT_EQ(setting("ReelSpeed"), 2) << "only the statistics start over";
}

TEST_F(ResetPlayerStatsTest, APlayerWithoutRecordsGetsTheFreshOneAndTheBaseBankroll) {
    player.bankroll = 123; // stale: recomputed from the (absent) records
    resetPlayerStats(window);
    ASSERT_EQ(window.host.stored.size(), 1u);
    using R = std::tuple<int, std::uint32_t, std::uint32_t>;
    EXPECT_EQ(recordsOfPlayer(), (std::vector<R>{{kSlotGameKind, 0, 0}}));
    EXPECT_EQ(player.bankroll, 500000);
}

TEST_F(ResetPlayerStatsTest, TheOnlyRecordOfTheGameTakesItsListAlong) {
    player.records = new std::vector<PlayerRecord*>{newRecord(kSlotGameKind, 0, 900)};
    // A separate player shows the removal step alone: with its 900 win still counted, the bankroll
    // would be 1000, not 100.
    PlayerInfo probe;
    probe.baseBankroll = 100;
    probe.records = new std::vector<PlayerRecord*>{newRecord(kSlotGameKind, 0, 900)};
    dropRecordOfKind(probe, kSlotGameKind);
    EXPECT_EQ(probe.records, nullptr) << "an emptied list goes";
    EXPECT_EQ(probe.bankroll, 100);

    resetPlayerStats(window);
    EXPECT_EQ(player.bankroll, 500000);
    EXPECT_EQ(window.host.stored.size(), 1u);
}

TEST_F(ResetPlayerStatsTest, WithoutACurrentPlayerOnlyTheSessionAndCountersStartOver) {
    // The seeded player still exists but is not current, so nothing is stored.
    window.host.current = nullptr;
    resetPlayerStats(window);
    EXPECT_TRUE(window.host.stored.empty());
    EXPECT_EQ(window.totals.lost, 0u);
    EXPECT_EQ(setting("games played"), 0);
}

} // namespace
