// Reading one setting from a player's stored record before any settings are loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "StoredSetting.h"
#include "zPropertyList.h"

namespace {

// A kind's record whose settings are the 4-byte big-endian length and the list's serial form.
PlayerRecord* recordWith(std::int16_t kind, const zPropertyList& list) {
    unsigned long length = 0;
    list.serialize(nullptr, length);
    auto* r = new PlayerRecord;
    r->gameKind = kind;
    unsigned char* buffer = r->allocateSettings(static_cast<std::uint32_t>(length + 4));
    writeLongBE(buffer, length);
    list.serialize(buffer + 4, length);
    return r;
}

} // namespace

TEST(StoredSetting, ReadsTheGamesRecordAndLeavesTheCurrentSettingsAlone) {
    zPropertyList other;
    other.setLong("snd.on", 0);
    zPropertyList mine;
    mine.setLong("snd.on", 1);
    PlayerInfo player;
    player.records = new std::vector<PlayerRecord*>{recordWith(4, other), recordWith(15, mine)};
    setPlayerLong("snd.on", 7);

    long value = -1;
    ASSERT_TRUE(storedPlayerLong(&player, "snd.on", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(storedPlayerLong(&player, "ReelSpeed", value));
    long current = 0;
    ASSERT_TRUE(getPlayerLong("snd.on", current));
    EXPECT_EQ(current, 7);
    playerSettings().clear();

    // No player, no record of the game, or settings whose prefix does not match: nothing.
    EXPECT_FALSE(storedPlayerLong(nullptr, "snd.on", value));
    (*player.records)[1]->gameKind = 3;
    EXPECT_FALSE(storedPlayerLong(&player, "snd.on", value));
    (*player.records)[1]->gameKind = 15;
    (*player.records)[1]->settings[3] ^= 1;
    EXPECT_FALSE(storedPlayerLong(&player, "snd.on", value));
}
