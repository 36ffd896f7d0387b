// The player file's record form, its settings buffer and the money arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "AllocationWatch.h"
#include "PlayerHost.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "SessionTotals.h"

namespace {

// Makes a record header that claims n settings bytes without having them, for reading files whose
// length field lies.
std::string header(std::int16_t id, std::int16_t kind, std::uint32_t lost, std::uint32_t won,
                   std::uint32_t n) {
    PlayerRecord r;
    r.playerId = id;
    r.gameKind = kind;
    r.kindFlag = 1;
    r.seconds = 7;
    r.lost = lost;
    r.won = won;
    std::string out;
    // Without settings this gives the bare 22 bytes. The length field starts at 18, after id, kind
    // and flag of 2 bytes each and seconds, lost and won of 4 each, and is stored low byte first.
    r.encode(out);
    // Patch the length field without a buffer behind it.
    for (int i = 0; i < 4; ++i)
        out[18 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

// The values have differing bytes so that a swapped order shows: 0x0102 becomes 02 01, and 300,
// which is 0x012C, becomes 2C 01 00 00. The total is 22 + 5 = 27 bytes.
TEST(PlayerRecord, EncodesTheDocumentedLayoutAndReadsItBack) {
    PlayerRecord r;
    r.playerId = 0x0102;
    r.gameKind = 15;
    r.kindFlag = 1;
    r.seconds = 0x0A0B0C0D;
    r.lost = 300;
    r.won = 0;
    ASSERT_TRUE(r.setSettings("\0\0\0\1Z", 5));
    std::string bytes;
    r.encode(bytes);
    const std::string expected("\x02\x01\x0F\x00\x01\x00\x0D\x0C\x0B\x0A\x2C\x01\x00\x00"
                               "\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x01Z",
                               27);
    EXPECT_EQ(bytes, expected);

    std::size_t pos = 0;
    PlayerRecord* back = PlayerManager::readRecord(bytes, pos);
    ASSERT_NE(back, nullptr);
    // The position is moved past the record, ready for the next one.
    EXPECT_EQ(pos, bytes.size());
    std::string again;
    back->encode(again);
    EXPECT_EQ(again, bytes);
    delete back;
}

// The claimed length must be checked against the bytes left before a buffer is made for it: 6
// claimed with 5 there, almost 4 GB claimed with 5 there, and a header one byte short of 22.
TEST(PlayerRecord, ALengthPastTheEndReadsNothingAndAllocatesNothing) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"length just past the end", header(1, 15, 0, 0, 6) + "12345"},
        {"length near 4 GB", header(1, 15, 0, 0, 0xFFFFFFF0u) + "12345"},
        {"header cut short", header(1, 15, 0, 0, 0).substr(0, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t pos = 0;
        std::size_t largest = 0;
        {
            AllocationWatch watch;
            EXPECT_EQ(PlayerManager::readRecord(c.bytes, pos), nullptr);
            // Taken while the watch is alive, and compared only after it has ended.
            largest = watch.largestSoFar();
        }
        // A failed read leaves the position at the record's start.
        EXPECT_EQ(pos, 0u);
        if (AllocationWatch::available())
            EXPECT_EQ(largest, 0u);
    }
    // A file that ends inside its second record gives the first and says it stopped early.
    std::vector<PlayerRecord*> records;
    // The second header claims 100 bytes but only the 5 of "short" follow.
    std::string file = header(1, 15, 0, 0, 0) + header(2, 15, 0, 0, 100) + "short";
    EXPECT_FALSE(PlayerManager::readRecords(file, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->playerId, 1);
    delete records[0];
}

// freeSettings has to clear both pointer and length, because the second call and the destructor
// rely on them to see that the buffer is gone.
TEST(PlayerRecord, FreeingSettingsTwiceAndThenDestroyingIsSafe) {
    auto* r = new PlayerRecord;
    ASSERT_NE(r->allocateSettings(16), nullptr);
    EXPECT_EQ(r->settingsLength, 16u);
    r->freeSettings();
    EXPECT_EQ(r->settings, nullptr);
    EXPECT_EQ(r->settingsLength, 0u);
    r->freeSettings();
    delete r; // the destructor finds nothing left to free
}

// The first four settings bytes, high byte first, must equal the number of bytes after them. In
// five bytes a prefix of 1 fits and 2 does not. Four zero bytes are refused although the count
// would match, and 0xFFFFFFFF + 4 would wrap to 3.
TEST(PlayerRecord, SettingsBodyNeedsMoreThanFourBytesAndAMatchingPrefix) {
    struct Case {
        std::string settings;
        bool ok;
    };
    const Case cases[] = {
        {std::string(), false},
        {std::string("\0\0\0\0", 4), false},
        {std::string("\0\0\0\1X", 5), true},
        {std::string("\0\0\0\2X", 5), false},
        {std::string("\xFF\xFF\xFF\xFFX", 5), false}, // prefix + 4 wraps in 32 bits
    };
    for (const Case& c : cases) {
        PlayerRecord r;
        r.setSettings(c.settings.data(), static_cast<std::uint32_t>(c.settings.size()));
        const unsigned char* body = nullptr;
        std::uint32_t length = 0;
        EXPECT_EQ(r.settingsBody(body, length), c.ok) << c.settings.size();
        if (c.ok)
            EXPECT_EQ(length, c.settings.size() - 4);
    }
}

// book adds the signed changes, nets the two totals and returns what the cap cut off. 200 won less
// 500 gives 300 lost. 1999000000 + 1000000 passes the cap of 1999500000 by 500000, which is the
// result returned.
TEST(SessionTotals, BookingNetsAndCaps) {
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::uint32_t lost, won;
        std::int32_t lostDelta, wonDelta;
        std::uint32_t wantLost, wantWon, wantCut;
    };
    const Case cases[] = {
        {0, 200, 0, -500, 300, 0, 0},
        {300, 0, 0, 1000, 0, 700, 0},
        {0, 0, 2500, 2500, 0, 0, 0},                        // a buy-in: equal lost and won
        {0, 1999000000, 0, 1000000, 0, 1999500000, 500000}, // the cap
        {0, 0, 0, kMax32, 0, 1999500000, 147983647u},
        {0, 0, 0, kMin32, 2147483648u, 0, 0},
        {4000000000u, 0, kMax32, 0, 0xFFFFFFFFu, 0, 0}, // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        SessionTotals t;
        t.lost = c.lost;
        t.won = c.won;
        EXPECT_EQ(t.book(c.lostDelta, c.wonDelta), c.wantCut);
        EXPECT_EQ(t.lost, c.wantLost);
        EXPECT_EQ(t.won, c.wantWon);
    }
}

// 4000000000 + 1000000000 does not fit 32 bits and stops at 4294967295. A loss of that same amount
// then leaves zero on both sides, so the excess was dropped and not remembered.
TEST(PlayerRecord, AddedResultsNetAndSaturate) {
    PlayerRecord held;
    held.lost = 0;
    held.won = 4000000000u;
    held.seconds = 4000000000u;
    PlayerRecord more;
    more.won = 1000000000u;
    more.seconds = 1000000000u;
    held.addResult(more);
    EXPECT_EQ(held.won, 0xFFFFFFFFu);
    EXPECT_EQ(held.seconds, 0xFFFFFFFFu);
    PlayerRecord loss;
    loss.lost = 0xFFFFFFFFu;
    held.addResult(loss);
    EXPECT_EQ(held.lost, 0u);
    EXPECT_EQ(held.won, 0u);
}

TEST(PlayerInfo, BankrollSumsInSixtyFourBitsAndSaturates) {
    PlayerInfo p;
    p.baseBankroll = 500000;
    p.records = new std::vector<PlayerRecord*>;
    // Two wins of 4000000000 on a base of 500000 make 8000500000, far above the 32-bit limit, so
    // the sum needs the wider type and is clamped only at the end. The losses below do the same
    // downwards.
    for (int i = 0; i < 2; ++i) {
        auto* r = new PlayerRecord;
        r->gameKind = static_cast<std::int16_t>(i + 1);
        r->won = 4000000000u;
        p.records->push_back(r);
    }
    p.recomputeBankroll();
    EXPECT_EQ(p.bankroll, std::numeric_limits<std::int32_t>::max());
    for (PlayerRecord* r : *p.records) {
        r->won = 0;
        r->lost = 4000000000u;
    }
    p.recomputeBankroll();
    EXPECT_EQ(p.bankroll, std::numeric_limits<std::int32_t>::min());
    (*p.records)[0]->lost = 200;
    (*p.records)[1]->lost = 0;
    (*p.records)[1]->won = 700;
    p.recomputeBankroll();
    // Back in range the result is exact, 500000 - 200 + 700, with nothing left from the clamped
    // results before.
    EXPECT_EQ(p.bankroll, 500500);
}
