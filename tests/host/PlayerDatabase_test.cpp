// The host's player services over a real player file in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ConfigDir.h"
#include "KilledWriter.h"
#include "plat/file_replace.h"
#include "PlayerDatabase.h"
#include "PlayerFilePath.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"

namespace fs = std::filesystem;

namespace {

// The record carries no player id: storeRecord files it under the current player, and tests that
// hand records straight to the manager's store set playerId themselves. The fixed 10 seconds let a
// merge show as a sum, 20 after two stores.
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

// Builds the text from pointer and length, since settings are counted bytes with no closing zero
// to rely on.
std::string settingsOf(const PlayerRecord& r) {
    return std::string(reinterpret_cast<const char*>(r.settings), r.settingsLength);
}

// (id, kind) of every record in a file, in order.
std::vector<std::pair<int, int>> recordsIn(const std::string& bytes) {
    std::vector<PlayerRecord*> records;
    // EXPECT rather than ASSERT, because a failed ASSERT returns no value and so cannot be used in
    // a function that returns a vector. A file that ends inside a record fails here too.
    EXPECT_TRUE(PlayerManager::readRecords(bytes, records));
    std::vector<std::pair<int, int>> out;
    for (PlayerRecord* r : records) {
        out.emplace_back(r->playerId, r->gameKind);
        // readRecords hands over heap records that the caller must delete.
        delete r;
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so no player file carries over between tests.
// path() asks the host's own lookup for the file, while file() goes through the temporary folder;
// both must reach the same file, because tests write damage through the folder and load it through
// path().
class PlayerDatabaseTest : public ::testing::Test {
protected:
    std::string path() const { return playerFilePath(); }
    std::string file() const { return config_.dir().read("players.dat"); }

    ConfigDir config_;
};

} // namespace

// Two databases in turn stand for two runs of the game. The first must be destroyed before the
// second loads, since its destructor writes the base bankroll that was edited directly.
TEST_F(PlayerDatabaseTest, PlayersAndRecordsComeBackInOrderFromTheFile) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        PlayerInfo* ann = db.createPlayer(zString("Ann"), 21);
        ASSERT_NE(ann, nullptr);
        // Creating a player also selects it, which is why the storeRecord calls below need no
        // selectPlayer.
        EXPECT_EQ(db.currentPlayer(), ann);
        EXPECT_EQ(ann->baseBankroll, 500000);
        EXPECT_EQ(ann->bankroll, 500000);
        db.storeRecord(record(15, 0, 700, "s1"));
        db.storeRecord(record(3, 200, 0));
        ASSERT_NE(db.createPlayer(zString("Bob"), 21), nullptr);
        db.storeRecord(record(15, 50, 0));
        // The bankroll is the base plus won less lost over the player's records: 500000 + 700 -
        // 200. Bob's loss of 50, stored just before, leaves it alone.
        EXPECT_EQ(ann->bankroll, 500500);
        // The game edits the base bankroll directly; the end writes it.
        ann->baseBankroll = 1000;
    }
    struct stat st;
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // Only the owner may read or write the player file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    PlayerDatabase again(path());
    std::string error;
    ASSERT_TRUE(again.load(error)) << error;
    ASSERT_EQ(again.players().size(), 2u);
    PlayerInfo* ann = again.players()[0];
    EXPECT_EQ(std::string(ann->name.c_str()), "Ann");
    EXPECT_EQ(ann->baseBankroll, 1000);
    // The bankroll is worked out again from the new base on loading: 1000 + 700 - 200.
    EXPECT_EQ(ann->bankroll, 1500);
    ASSERT_NE(ann->recordOfKind(15), nullptr);
    EXPECT_EQ(settingsOf(*ann->recordOfKind(15)), "s1");
    EXPECT_EQ(std::string(again.players()[1]->name.c_str()), "Bob");
    EXPECT_EQ(again.players()[1]->bankroll, 499950);
    // Loading selects nobody, so a player must be selected or created before records can be filed
    // under one.
    EXPECT_EQ(again.currentPlayer(), nullptr);
}

// Three stores of the same kind go into one record. Seconds add up, money is added and then netted
// so that lost or won ends at zero, and the settings are replaced by the latest ones.
TEST_F(PlayerDatabaseTest, StoreRecordMergesAdditivelyAndTakesTheNewSettings) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    PlayerInfo* p = db.createPlayer(zString("Ann"), 21);
    db.storeRecord(record(15, 0, 700, "old"));
    // A leave stores a zero-money record over the held one: the money must stay.
    db.storeRecord(record(15, 0, 0, "new"));
    // Later stores merge into this same object, so the pointer is read again after the third store
    // without a new lookup.
    PlayerRecord* held = p->recordOfKind(15);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->won, 700u);
    EXPECT_EQ(held->seconds, 20u);
    EXPECT_EQ(settingsOf(*held), "new");
    db.storeRecord(record(15, 1000, 0));
    // Won 700 against a new loss of 1000 nets to 300 lost and 0 won, which takes the bankroll from
    // 500000 to 499700.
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
    // Creating Bob made him current; Ann is selected again so that the player being deleted is the
    // current one.
    db.selectPlayer(ann);
    db.deletePlayer(zString("Ann"));
    EXPECT_EQ(db.currentPlayer(), nullptr);
    EXPECT_EQ(db.findPlayer(zString("Ann")), nullptr);
    EXPECT_EQ(std::string(ann->name.c_str()), "Ann"); // still allocated
    // Each player has a record of kind 0 besides those of the games played. Bob has played
    // nothing, so his is the one record left, and Ann's kinds 0 and 15 are both gone.
    EXPECT_EQ(recordsIn(file()), (std::vector<std::pair<int, int>>{{bob->id, 0}}));
    // Ids are not reused, also after a restart.
    PlayerDatabase again(path());
    ASSERT_TRUE(again.load(error));
    EXPECT_GT(again.createPlayer(zString("Cy"), 21)->id, bob->id);
}

// The manager's store works on the file itself. A null list removes all records of the given
// player, kind 0 included, while the other player's records keep their order.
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
    // Netted within the given record: 100 won less 40 lost leaves 60. The 5 won that the file held
    // for this kind is replaced, not added.
    EXPECT_EQ(given[0]->won, 60u);
    delete given[0];
}

// A record whose player has no kind 0 record belongs to nobody who can be listed. It must still be
// carried through each rewrite, and its id must not be given to a new player, who would otherwise
// take over the stray's money.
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
    // Records without a player are written after those of the known players.
    EXPECT_EQ(recordsIn(file()),
              (std::vector<std::pair<int, int>>{{p->id, 0}, {p->id, 15}, {40, 15}}));
}

// Stores go on in memory while the file cannot be written, and a later flush writes the sum of
// them all.
TEST_F(PlayerDatabaseTest, AnUncreatableTemporaryChangesNothingAndIsRetried) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    db.createPlayer(zString("Ann"), 21);
    db.storeRecord(record(15, 0, 100));
    const std::string before = file();

    // A folder where the temporary would go makes it uncreatable.
    const std::string temp = plat::replacementFileFor(path());
    // The path is asked from the replacing code itself, so the folder sits exactly where the next
    // write wants its temporary.
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    ::testing::internal::CaptureStderr();
    db.storeRecord(record(15, 0, 50));
    db.storeRecord(record(15, 0, 50));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(db.writeFailing());
    EXPECT_EQ(file(), before);
    // Reported once, however often it fails.
    EXPECT_NE(said.find("cannot write"), std::string::npos);
    // The first and the last match being at the same place means that the message occurs once; the
    // check above rules out that both are simply not found.
    EXPECT_EQ(said.find("cannot write"), said.rfind("cannot write"));
    // The game's own rewrite of the file (one with records left to write) fails the same way.
    std::vector<PlayerRecord*> given{new PlayerRecord(record(15, 0, 1))};
    given[0]->playerId = db.currentPlayer()->id;
    EXPECT_FALSE(db.playerManager()->store(db.currentPlayer()->id, &given));
    delete given[0];
    EXPECT_EQ(file(), before);

    ASSERT_EQ(::rmdir(temp.c_str()), 0);
    EXPECT_TRUE(db.flush());
    // Opened while the first database is still alive, so what it reads was written by flush and
    // not by a destructor.
    PlayerDatabase again(path());
    ASSERT_TRUE(again.load(error));
    // 500000 + 100 + 50 + 50: both stores that failed to reach the file are in it. The single won
    // of the refused manager store is not.
    EXPECT_EQ(again.players()[0]->bankroll, 500200);
}

// The damage is repaired twice. The first round leaves players.dat.bad behind, so the second has
// to pick the next free name, players.dat.bad.1, and not overwrite the earlier copy.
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
        // Four bytes are too few for a record's 22-byte header, so reading stops after the last
        // whole record. The explicit length keeps the zero bytes, at which a plain literal would
        // end.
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
        // The rewritten file holds exactly the whole records, without the four extra bytes.
        EXPECT_EQ(file(), good);
        ASSERT_EQ(db.players().size(), 1u);
        EXPECT_EQ(db.players()[0]->bankroll, 500100);
    }
}

// Here the file is damaged after a good load, so it is the manager's store, reading the file anew
// for its rewrite, that meets the damage and must keep the old bytes before replacing them.
TEST_F(PlayerDatabaseTest, AStoreOverADamagedFileKeepsItAsideAndCopiesWhatWasRead) {
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    const int ann = db.createPlayer(zString("Ann"), 21)->id;
    const int bob = db.createPlayer(zString("Bob"), 21)->id;
    // Goes to Bob, who was created last and is therefore current.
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
    // The message names the path, so the player can tell which file is in the way.
    EXPECT_NE(error.find(path()), std::string::npos);
}

// Works without the fixture because it changes the environment variables that decide the path. The
// order is TAVRIN_CONFIG_DIR, then XDG_DATA_HOME, then .local/share under HOME, and the last two
// add a folder of the game's own.
TEST(PlayerFilePath, FollowsTheConfigFolderThenTheDataHome) {
    const char* oldConfig = std::getenv("TAVRIN_CONFIG_DIR");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    // The values are copied at once, because setenv and unsetenv may invalidate the pointers
    // getenv returned.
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
    // The argument is the file's path; the folders above it are created, here two levels, and the
    // file itself is not. The game's folder is open to its owner alone.
    ASSERT_TRUE(makePlayerFolder(nested));
    struct stat st;
    ASSERT_EQ(::stat((dir / "a/tavrin-slots").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The variable is already unset by now, so only an earlier value needs putting back.
    if (oldConfig)
        ::setenv("TAVRIN_CONFIG_DIR", keepConfig.c_str(), 1);
    if (oldData)
        ::setenv("XDG_DATA_HOME", keepData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// A damaged file of each kind: kept aside byte for byte, the player told what goes on, and
// the next start finds a whole file (or none) and says nothing.
TEST_F(PlayerDatabaseTest, EachKindOfDamagedFileIsKeptAsideAndThePlayerIsTold) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        db.createPlayer(zString("Ann"), 21);
        db.storeRecord(record(15, 0, 100));
    }
    const std::string good = file();
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    struct Case {
        const char* what;
        std::string bytes;
        // Decides the rest of the expectations: with 1 the file is written anew and equals the
        // good one, with 0 there must be no file.
        std::size_t players; // read before the damage
        const char* told;
    };
    // The cuts fall inside the 22-byte header: 3 bytes of a further record after the whole ones,
    // or the first 10 bytes of the very first. An empty file has a message of its own, as no cut
    // record explains it.
    const Case cases[] = {
        {"cut inside a record after the last whole one", good + std::string("\x05\x00\x0F", 3),
         1, "and the players read before the damage go on"},
        {"cut inside its first record", good.substr(0, 10), 0,
         "no player could be read from it; it was kept as"},
        {"random bytes", noise, 0, "no player could be read from it; it was kept as"},
        {"empty", "", 0, "The player file was empty; it was kept as"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config_.dir().write("players.dat", c.bytes);
        {
            // This database is closed before the next start below, so whatever its destructor does
            // to the file is covered as well.
            PlayerDatabase db(path());
            std::string error;
            ::testing::internal::CaptureStderr();
            ASSERT_TRUE(db.load(error)) << error;
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(db.damageNote().find(c.told), std::string::npos) << db.damageNote();
            EXPECT_NE(db.damageNote().find(path() + ".bad"), std::string::npos);
            EXPECT_NE(said.find(path() + ".bad"), std::string::npos) << said;
            EXPECT_EQ(config_.dir().read("players.dat.bad"), c.bytes);
            EXPECT_TRUE(fs::exists(path() + ".bad"));
            ASSERT_EQ(db.players().size(), c.players);
            if (c.players)
                EXPECT_EQ(db.players()[0]->bankroll, 500100);
            // What was read is stored at once; with nothing read there is nothing to store.
            EXPECT_EQ(fs::exists(path()), c.players > 0);
            if (c.players)
                EXPECT_EQ(file(), good);
        }
        PlayerDatabase again(path());
        std::string error;
        ASSERT_TRUE(again.load(error));
        EXPECT_EQ(again.damageNote(), "");
        EXPECT_EQ(again.players().size(), c.players);
        // Frees the name for the next case; otherwise that one would be kept as .bad.1 and the
        // checks for .bad would read the old copy.
        fs::remove(path() + ".bad");
    }
}

// No players are stored as no file, so that a file of no bytes is always damage.
TEST_F(PlayerDatabaseTest, NoPlayersLeaveNoFile) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
    }
    EXPECT_FALSE(fs::exists(path()));
    PlayerDatabase db(path());
    std::string error;
    // A missing file is no error: the load succeeds with no players.
    ASSERT_TRUE(db.load(error));
    db.createPlayer(zString("Ann"), 21);
    ASSERT_TRUE(fs::exists(path()));
    db.deletePlayer(zString("Ann"));
    EXPECT_FALSE(fs::exists(path()));
    // Removing the file counts as a successful write, so no failure is left pending.
    EXPECT_FALSE(db.writeFailing());
}

// When the fresh copy of a damaged file cannot be written, the start stops with the reason and
// the damaged file stays where it was, unchanged: a later write must not replace it unseen.
TEST_F(PlayerDatabaseTest, ADamagedFileThatCannotBeReplacedStopsTheStartAndStays) {
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        db.createPlayer(zString("Ann"), 21);
    }
    const std::string damaged = file() + std::string("\x05\x00", 2);
    config_.dir().write("players.dat", damaged);
    const std::string temp = plat::replacementFileFor(path());
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    {
        PlayerDatabase db(path());
        std::string error;
        ::testing::internal::CaptureStderr();
        // The fresh copy has to be written before the damaged file is moved. With its temporary
        // blocked, the load gives up while the damaged file is still under its own name and no
        // .bad exists.
        EXPECT_FALSE(db.load(error));
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(path()), std::string::npos) << error;
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(file(), damaged);
        EXPECT_FALSE(fs::exists(path() + ".bad"));
        // With the folder gone a write would be possible again, so the failing flush below shows
        // that the database itself refuses after a failed load.
        ASSERT_EQ(::rmdir(temp.c_str()), 0);
        // Its end writes nothing over it either.
        EXPECT_FALSE(db.flush());
    }
    // Checked once more after the destructor has run.
    EXPECT_EQ(file(), damaged);
}

// A game killed amid a write leaves its temporary; the next start removes it.
TEST_F(PlayerDatabaseTest, TheTemporaryOfAKilledGameGoesAtTheNextStart) {
    // A child that exits at once and is waited for yields a process id that belongs to no running
    // process. _exit skips the exit handlers and buffered output inherited from the test program.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The temporary's name ends in the id of the process writing it, which lets a start tell a
    // dead game's leftover by its name.
    const std::string temp = path() + ".tmp" + std::to_string(gone);
    config_.dir().write("players.dat.tmp" + std::to_string(gone), "half a file");
    PlayerDatabase db(path());
    std::string error;
    ASSERT_TRUE(db.load(error));
    EXPECT_FALSE(fs::exists(temp));
}

// A game killed at random moments of its stores, the moments spread over a few stores' time
// as measured in this run: every kill leaves a file that reads whole, in which the player's
// money is that of the last finished store or of the one in flight (never more), everyone
// else's is untouched, and the next start leaves no temporary behind.
TEST_F(PlayerDatabaseTest, AGameKilledAnywhereInItsStoresLeavesTheOldOrTheNewFile) {
    // With 200 bytes of settings each, the players' game records alone take 100 * 222 = 22200
    // bytes, so a store has a real stretch of writing in which a kill can land.
    constexpr int kPlayers = 100;
    std::vector<std::int32_t> bankrolls(kPlayers);
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        for (int i = 0; i < kPlayers; ++i) {
            db.createPlayer(zString(("P" + std::to_string(i)).c_str()), 21);
            db.storeRecord(record(15, 0, static_cast<std::uint32_t>(i), std::string(200, 'x')));
        }
    }
    std::chrono::microseconds perStore;
    {
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        db.selectPlayer(db.players()[0]);
        // Measured on a file of the same size as the one used below, so that the kill moments suit
        // the machine and its load.
        perStore = timePerWrite(20, [&](std::uint32_t) {
            db.storeRecord(record(15, 0, 1, std::string(200, 'x')));
            return !db.writeFailing();
        });
    }

    std::mt19937 random(std::random_device{}());
    // If a store takes 500 us, for example, kills fall anywhere from 0 to 3000 us, which covers
    // about six stores.
    std::uniform_int_distribution<long> moment(0, 6 * perStore.count());
    int midWrite = 0;
    int landed = 0;
    const int kills = 200;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        {
            // The start before this round: whole, nothing left over, and everyone's money.
            PlayerDatabase db(path());
            // This scope must end before the writer starts, so that the destructor's own write
            // cannot mix with the writer's.
            std::string error;
            ASSERT_TRUE(db.load(error)) << error;
            ASSERT_EQ(db.damageNote(), "");
            ASSERT_EQ(db.players().size(), static_cast<std::size_t>(kPlayers));
            for (int i = 0; i < kPlayers; ++i)
                bankrolls[i] = db.players()[i]->bankroll;
            for (const auto& e : fs::directory_iterator(config_.dir().path()))
                ASSERT_EQ(e.path().filename(), "players.dat");
        }
        // 200 kills over 100 players give each player two turns.
        const int player = kill % kPlayers;
        // Declared outside both steps because the set-up creates the database and the write step
        // goes on using it.
        PlayerDatabase* child = nullptr;
        const KilledWrites run = killWriterAfter(
            std::chrono::microseconds(moment(random)),
            [&] {
                child = new PlayerDatabase(path());
                std::string error;
                if (!child->load(error))
                    return false;
                child->selectPlayer(child->players()[player]);
                return true;
            },
            [&](std::uint32_t) {
                // Each store wins exactly 1, so the rise in the bankroll counts the stores that
                // reached the file.
                child->storeRecord(record(15, 0, 1, std::string(200, 'x')));
                return !child->writeFailing();
            });
        ASSERT_TRUE(run.ready && run.killed);

        std::vector<PlayerRecord*> records;
        // The raw file is read before any database opens it, since a load would repair damage and
        // hide it.
        EXPECT_TRUE(PlayerManager::readRecords(file(), records));
        for (PlayerRecord* r : records)
            delete r;
        // Must come before the load below, which removes the temporary of a dead process.
        midWrite += fs::exists(path() + ".tmp" + std::to_string(run.pid));
        PlayerDatabase db(path());
        std::string error;
        ASSERT_TRUE(db.load(error));
        ASSERT_EQ(db.players().size(), static_cast<std::size_t>(kPlayers));
        for (int i = 0; i < kPlayers; ++i) {
            const std::int32_t now = db.players()[i]->bankroll;
            const std::int32_t done = i == player ? static_cast<std::int32_t>(run.done) : 0;
            // From 500007 with 3 stores reported done, 500010 or 500011 is right. The extra 1 is a
            // store that had replaced the file when the kill came but had not yet been counted.
            ASSERT_TRUE(now == bankrolls[i] + done ||
                        (i == player && now == bankrolls[i] + done + 1))
                << "player " << i << ": " << now << " after " << bankrolls[i] << " and " << done
                << " stores";
            landed += i == player && now == bankrolls[i] + done + 1;
        }
    }
    // Without a single kill inside a write, the run would have proved nothing about half-written
    // files.
    EXPECT_GT(midWrite, 0) << "no kill came inside a write";
    std::printf("%d kills (%ld us a store): %d amid a write (a temporary left), %d after the "
                "store in flight had landed\n",
                kills, static_cast<long>(perStore.count()), midWrite, landed);
}
