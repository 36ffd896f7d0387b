// The host's player services over a real player file in a temporary folder.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ConfigDir.h"
#include "plat/file_replace.h"
#include "PlayerDatabase.h"
#include "PlayerFilePath.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"

namespace {

PlayerRecord record(std::int16_t kind, std::uint32_t lost, std::uint32_t won,
                    const std::string& settings = "") {
    PlayerRecord r;
    r.gameKind = kind;
    r.kindFlag = 1;
    r.seconds = 10;
    r.lost = lost;
    r.won = won;
    r.setSettings(settings.data(), static_cast<std::uint32_t>(settings.size()));
    return r;
}

std::string settingsOf(const PlayerRecord& r) {
    return std::string(reinterpret_cast<const char*>(r.settings), r.settingsLength);
}

// (id, kind) of every record in a file, in order.
std::vector<std::pair<int, int>> recordsIn(const std::string& bytes) {
    std::vector<PlayerRecord*> records;
    EXPECT_TRUE(PlayerManager::readRecords(bytes, records));
    std::vector<std::pair<int, int>> out;
    for (PlayerRecord* r : records) {
        out.emplace_back(r->playerId, r->gameKind);
        delete r;
    }
    return out;
}

class PlayerDatabaseTest : public ::testing::Test {
protected:
    std::string path() const { return playerFilePath(); }
    std::string file() const { return config_.dir().read("players.dat"); }

    ConfigDir config_;
};

} // namespace

TEST_F(PlayerDatabaseTest, PlayersAndRecordsComeBackInOrderFromTheFile) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        PlayerInfo* ann = db.createPlayer(zString("Ann"), 21);
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(db.currentPlayer(), ann);
        EXPECT_EQ(ann->baseBankroll, 500000);
        EXPECT_EQ(ann->bankroll, 500000);
        db.storeRecord(record(15, 0, 700, "s1"));
        db.storeRecord(record(3, 200, 0));
        ASSERT_NE(db.createPlayer(zString("Bob"), 21), nullptr);
        db.storeRecord(record(15, 50, 0));
        EXPECT_EQ(ann->bankroll, 500500);
        // The game edits the base bankroll directly; the end writes it.
        ann->baseBankroll = 1000;
    }
    struct stat st;
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    PlayerDatabase again(path());
    std::string error;
    ASSERT_TRUE(again.load(error)) << error;
    ASSERT_EQ(again.players().size(), 2u);
    PlayerInfo* ann = again.players()[0];
    EXPECT_EQ(std::string(ann->name.c_str()), "Ann");
    EXPECT_EQ(ann->baseBankroll, 1000);
    EXPECT_EQ(ann->bankroll, 1500);
    ASSERT_NE(ann->recordOfKind(15), nullptr);
    EXPECT_EQ(settingsOf(*ann->recordOfKind(15)), "s1");
    EXPECT_EQ(std::string(again.players()[1]->name.c_str()), "Bob");
    EXPECT_EQ(again.players()[1]->bankroll, 499950);
    EXPECT_EQ(again.currentPlayer(), nullptr);
}

TEST_F(PlayerDatabaseTest, StoreRecordMergesAdditivelyAndTakesTheNewSettings) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    PlayerInfo* p = db.createPlayer(zString("Ann"), 21);
    db.storeRecord(record(15, 0, 700, "old"));
    // A leave stores a zero-money record over the held one: the money must stay.
    db.storeRecord(record(15, 0, 0, "new"));
    PlayerRecord* held = p->recordOfKind(15);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->won, 700u);
    EXPECT_EQ(held->seconds, 20u);
    EXPECT_EQ(settingsOf(*held), "new");
    db.storeRecord(record(15, 1000, 0));
    EXPECT_EQ(held->lost, 300u);
    EXPECT_EQ(held->won, 0u);
    EXPECT_EQ(p->bankroll, 499700);
    EXPECT_EQ(p->records->size(), 1u);
}

TEST_F(PlayerDatabaseTest, DeleteKeepsTheEntryAliveAndLeavesNoneCurrent) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    PlayerInfo* ann = db.createPlayer(zString("Ann"), 21);
    db.storeRecord(record(15, 0, 5));
    PlayerInfo* bob = db.createPlayer(zString("Bob"), 21);
    db.selectPlayer(ann);
    db.deletePlayer(zString("Ann"));
    EXPECT_EQ(db.currentPlayer(), nullptr);
    EXPECT_EQ(db.findPlayer(zString("Ann")), nullptr);
    EXPECT_EQ(std::string(ann->name.c_str()), "Ann"); // still allocated
    EXPECT_EQ(recordsIn(file()), (std::vector<std::pair<int, int>>{{bob->id, 0}}));
    // Ids are not reused, also after a restart.
    PlayerDatabase again(path());
    ASSERT_TRUE(again.load(error));
    EXPECT_GT(again.createPlayer(zString("Cy"), 21)->id, bob->id);
}

TEST_F(PlayerDatabaseTest, StoreWithNoRecordsDropsEveryKindOfThatPlayerAndKeepsTheRest) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    const int ann = db.createPlayer(zString("Ann"), 21)->id;
    db.storeRecord(record(15, 0, 5));
    db.storeRecord(record(4, 0, 5));
    const int bob = db.createPlayer(zString("Bob"), 21)->id;
    db.storeRecord(record(15, 0, 5));
    db.storeRecord(record(9, 0, 5));
    db.selectPlayer(db.findPlayer(zString("Ann")));
    db.storeRecord(record(22, 0, 5));

    ASSERT_TRUE(db.playerManager()->store(static_cast<std::int16_t>(ann), nullptr));
    EXPECT_EQ(recordsIn(file()), (std::vector<std::pair<int, int>>{{bob, 0}, {bob, 15}, {bob, 9}}));

    // With records: only those kinds of the player go, and the given ones come last.
    std::vector<PlayerRecord*> given{new PlayerRecord(record(9, 40, 100))};
    given[0]->playerId = static_cast<std::int16_t>(bob);
    ASSERT_TRUE(db.playerManager()->store(static_cast<std::int16_t>(bob), &given));
    EXPECT_EQ(recordsIn(file()), (std::vector<std::pair<int, int>>{{bob, 0}, {bob, 15}, {bob, 9}}));
    // A known kind of a known player is netted on the way out.
    EXPECT_EQ(given[0]->lost, 0u);
    EXPECT_EQ(given[0]->won, 60u);
    delete given[0];
}

TEST_F(PlayerDatabaseTest, RecordsThatCannotBePlacedSurviveRewrites) {
    PlayerRecord stray = record(15, 1, 2, "stray");
    stray.playerId = 40;
    std::string bytes;
    stray.encode(bytes);
    config_.dir().write("players.dat", bytes);

    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    EXPECT_TRUE(db.players().empty());
    PlayerInfo* p = db.createPlayer(zString("Ann"), 21);
    EXPECT_GT(p->id, 40); // its id is taken by the stray record
    db.storeRecord(record(15, 0, 3));
    EXPECT_EQ(recordsIn(file()),
              (std::vector<std::pair<int, int>>{{p->id, 0}, {p->id, 15}, {40, 15}}));
}

TEST_F(PlayerDatabaseTest, AnUncreatableTemporaryChangesNothingAndIsRetried) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    db.createPlayer(zString("Ann"), 21);
    db.storeRecord(record(15, 0, 100));
    const std::string before = file();

    // A folder where the temporary would go makes it uncreatable.
    const std::string temp = plat::replacementFileFor(path());
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    ::testing::internal::CaptureStderr();
    db.storeRecord(record(15, 0, 50));
    db.storeRecord(record(15, 0, 50));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(db.writeFailing());
    EXPECT_EQ(file(), before);
    // Reported once, however often it fails.
    EXPECT_NE(said.find("cannot write"), std::string::npos);
    EXPECT_EQ(said.find("cannot write"), said.rfind("cannot write"));
    EXPECT_FALSE(db.playerManager()->store(db.currentPlayer()->id, nullptr));
    EXPECT_EQ(file(), before);

    ASSERT_EQ(::rmdir(temp.c_str()), 0);
    EXPECT_TRUE(db.flush());
    PlayerDatabase again(path());
    ASSERT_TRUE(again.load(error));
    EXPECT_EQ(again.players()[0]->bankroll, 500200);
}

TEST_F(PlayerDatabaseTest, ADamagedFileIsKeptAsideAndTheRestGoesOn) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        db.createPlayer(zString("Ann"), 21);
        db.storeRecord(record(15, 0, 100));
    }
    const std::string good = file();
    for (const char* aside : {"players.dat.bad", "players.dat.bad.1"}) {
        SCOPED_TRACE(aside);
        const std::string damaged = good + std::string("\x05\x00\x0F\x00", 4);
        config_.dir().write("players.dat", damaged);
        PlayerDatabase db(path());
        std::string error;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(db.load(error));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(aside), std::string::npos) << said;
        EXPECT_NE(db.damageNote().find(aside), std::string::npos);
        EXPECT_EQ(config_.dir().read(aside), damaged);
        EXPECT_EQ(file(), good);
        ASSERT_EQ(db.players().size(), 1u);
        EXPECT_EQ(db.players()[0]->bankroll, 500100);
    }
}

TEST_F(PlayerDatabaseTest, AStoreOverADamagedFileKeepsItAsideAndCopiesWhatWasRead) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    const int ann = db.createPlayer(zString("Ann"), 21)->id;
    const int bob = db.createPlayer(zString("Bob"), 21)->id;
    db.storeRecord(record(15, 0, 100));
    const std::string damaged = file() + std::string("\x05\x00", 2);
    config_.dir().write("players.dat", damaged);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(db.playerManager()->store(static_cast<std::int16_t>(ann), nullptr));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("players.dat.bad"), std::string::npos);
    EXPECT_EQ(config_.dir().read("players.dat.bad"), damaged);
    EXPECT_EQ(recordsIn(file()), (std::vector<std::pair<int, int>>{{bob, 0}, {bob, 15}}));
}

TEST_F(PlayerDatabaseTest, AFileThatCannotBeReadStopsTheStart) {
    ASSERT_EQ(::mkdir(path().c_str(), 0700), 0); // a folder in the file's place
    PlayerDatabase db(path());
    std::string error;
    EXPECT_FALSE(db.load(error));
    EXPECT_NE(error.find(path()), std::string::npos);
}

TEST(PlayerFilePath, FollowsTheConfigFolderThenTheDataHome) {
    const char* oldConfig = std::getenv("TAVRIN_CONFIG_DIR");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keepConfig = oldConfig ? oldConfig : "";
    const std::string keepData = oldData ? oldData : "";
    ::setenv("TAVRIN_CONFIG_DIR", "/c", 1);
    EXPECT_EQ(playerFilePath(), "/c/players.dat");
    ::unsetenv("TAVRIN_CONFIG_DIR");
    ::setenv("XDG_DATA_HOME", "/d", 1);
    EXPECT_EQ(playerFilePath(), "/d/tavrin-slots/players.dat");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(playerFilePath(),
              std::string(std::getenv("HOME")) + "/.local/share/tavrin-slots/players.dat");
    TempDir dir;
    const std::string nested = dir / "a/tavrin-slots/players.dat";
    ASSERT_TRUE(makePlayerFolder(nested));
    struct stat st;
    ASSERT_EQ(::stat((dir / "a/tavrin-slots").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (oldConfig)
        ::setenv("TAVRIN_CONFIG_DIR", keepConfig.c_str(), 1);
    if (oldData)
        ::setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// A game killed amid its stores leaves a whole file, the old one or a new one.
TEST_F(PlayerDatabaseTest, AKillAmidRepeatedStoresLeavesAWholeFile) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        for (int i = 0; i < 100; ++i)
            db.createPlayer(zString(("P" + std::to_string(i)).c_str()), 21);
    }
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PlayerDatabase db(path());
            std::string error;
            if (!db.load(error))
                ::_exit(3);
            db.selectPlayer(db.players()[run % 100]);
            char go = 1;
            if (::write(ready[1], &go, 1) != 1)
                ::_exit(4);
            for (;;)
                db.storeRecord(record(15, 0, 1, std::string(200, 'x')));
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(2000 + 1500 * run));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::vector<PlayerRecord*> records;
        EXPECT_TRUE(PlayerManager::readRecords(file(), records));
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        EXPECT_EQ(db.players().size(), 100u);
        EXPECT_TRUE(db.damageNote().empty());
        for (PlayerRecord* r : records)
            delete r;
        // The child's temporary, when it was killed before the rename.
        ::unlink((path() + ".tmp" + std::to_string(child)).c_str());
    }
}
