// The host's start-up and end in-process: the game plug-in loaded from the output folder (or
// a copy of it), real input through the headless backend, the player file in a temporary
// folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ConfigDir.h"
#include "CreationWatch.h"
#include "GameHost.h"
#include "KilledWriter.h"
#include "OutputCopy.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/registry.h"
#include "plat/window.h"
#include "PlayerDatabase.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "zSoundPlayer.h"
#include "zWindow.h"

namespace fs = std::filesystem;

namespace {

const char* const kNeeded[] = {
    "Slot.so",
    "slots/machines.bin",
    "slots/8bit/slots.pal",
    "slots/16bit/slots.pal",
    "slots/8bit/common.obl",
    "slots/16bit/common.obl",
};

class Host : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 16});
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        zSoundPlayer::get().shutdown();
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    GameHost::Options options(const std::string& folder = PELLAN_OUT_DIR) const {
        GameHost::Options o;
        o.folder = folder;
        o.playerFile = config.dir() / "players.dat";
        return o;
    }
    // A copy of the output folder with the named file left out (or replaced by the given
    // bytes).
    std::string copyWithout(const std::string& left, const char* bytes = nullptr) const {
        return copyOutput(PELLAN_OUT_DIR, fs::path(config.dir().path()) / "copy", left,
                          bytes ? std::optional<std::string>(bytes) : std::nullopt);
    }
    // A key pressed once the virtual clock has moved on by ms: the dialog up by then takes it.
    void keyLater(std::uint32_t vk, std::uint32_t ms) {
        const plat::Ticks at = backend.now() + ms;
        backend.injectKeyAt(at, nullptr, vk, true);
        backend.injectKeyAt(at, nullptr, vk, false);
    }

    ConfigDir config;
    plat::HeadlessBackend backend;
};

TEST_F(Host, EachMissingFileIsNamedAndTheStartFails) {
    EXPECT_TRUE(GameHost::missingFiles(PELLAN_OUT_DIR).empty());
    for (const char* name : kNeeded) {
        SCOPED_TRACE(name);
        const std::string folder = copyWithout(name);
        const std::vector<std::string> missing = GameHost::missingFiles(folder);
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0], folder + "/" + name);
        GameHost host(options(folder));
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.start(), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(folder + "/" + name), std::string::npos) << err;
        EXPECT_EQ(host.run(), 1);
        fs::remove_all(folder);
    }
}

// The first start opens the splash and then the new-player dialog over the window: a key
// closes the splash, Escape leaves the player choice, and the game ends.
TEST_F(Host, LeavingTheFirstPlayerChoiceStoresThePlayersAndEndsWithZero) {
    {
        GameHost host(options());
        ASSERT_EQ(host.start(), -1);
        ASSERT_NE(host.mainWindow(), nullptr);
        keyLater(plat::Key::Escape, 100);
        keyLater(plat::Key::Escape, 1000);
        EXPECT_EQ(host.run(), 0);
        EXPECT_EQ(host.mainWindow(), nullptr);
        EXPECT_TRUE(host.players()->gameEnded());
    }
    // The splash's sound left the library's sound player with its window, which a second
    // start in this process would take for another running game.
    zSoundPlayer::get().shutdown();
    // The player file holds the reserved player; a restart finds it and makes none.
    ASSERT_TRUE(fs::exists(config.dir() / "players.dat"));
    GameHost again(options());
    ASSERT_EQ(again.start(), -1);
    ASSERT_EQ(again.players()->players().size(), 1u);
    EXPECT_EQ(again.players()->players()[0]->name, zString("__tAVriNsLot__"));
    EXPECT_EQ(again.players()->players()[0]->bankroll, 500000);
}

// A quit request arrives while the new-player dialog runs its own loop (the splash has ended
// with its sound): the dialog ends, and with no machine the game closes as it does when left,
// storing the players.
TEST_F(Host, AQuitRequestDuringTheStartUpClosesTheGameWithZero) {
    GameHost host(options());
    ASSERT_EQ(host.start(), -1);
    ASSERT_NE(host.mainWindow(), nullptr);
    plat::InputEvent quit;
    quit.kind = plat::InputKind::Quit;
    backend.inject(quit, backend.now() + 10000);
    EXPECT_EQ(host.run(), 0);
    EXPECT_EQ(host.mainWindow(), nullptr);
    EXPECT_TRUE(host.players()->gameEnded());
}

TEST_F(Host, AGameThatCannotStartShowsItsFatalBoxAndEndsWithOne) {
    // Present, so the host's check passes, but no object library.
    const std::string folder = copyWithout("slots/16bit/common.obl", "not a library");
    {
        GameHost host(options(folder));
        testing::internal::CaptureStderr();
        const int started = host.start();
        const int code = started < 0 ? host.run() : started;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        // The headless backend shows a box as its title and text on stderr.
        EXPECT_NE(err.find("[Fatal Error]"), std::string::npos) << err;
        EXPECT_NE(err.find("Cannot start Tavrin Slots: Does not appear to be an object file"),
                  std::string::npos)
            << err;
        EXPECT_EQ(host.mainWindow(), nullptr) << "the library deleted it after the shutdown";
    }
    fs::remove_all(folder);
}

TEST_F(Host, AnUnreadablePlayerFileStopsTheStart) {
    fs::create_directories(config.dir() / "players.dat"); // a folder where the file goes
    GameHost host(options());
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.start(), 1);
    EXPECT_EQ(host.run(), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot read the player file"), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot write"), std::string::npos)
        << "an unread file is never written over";
    EXPECT_EQ(host.game(), nullptr);
}

TEST_F(Host, ADamagedPlayerFileIsSetAsideWithABoxAndTheGameStarts) {
    {
        PlayerDatabase db(config.dir() / "players.dat");
        std::string error;
        ASSERT_TRUE(db.load(error));
        db.createPlayer(zString("Ann"), 21);
    }
    // Cut inside the last record.
    const fs::path file = config.dir() / "players.dat";
    fs::resize_file(file, fs::file_size(file) - 3);
    GameHost host(options());
    testing::internal::CaptureStderr();
    ASSERT_EQ(host.start(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[Tavrin Slots]"), std::string::npos) << err;
    EXPECT_NE(err.find(host.players()->damageNote()), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
}

// The game killed at random moments of its end (the session's record, the last writes of the
// player file, the window placement in the registry): half the moments spread over the end's
// time as measured in this run, half just after one of the writes has made its temporary (the
// writes are a small share of the end, which a busy machine stretches). After every kill the player
// file and the registry read whole, and the next start (each round's game, in a process of its own)
// starts cleanly with every player's money as booked and removes the temporaries the kill left.
TEST_F(Host, AGameKilledAnywhereInItsEndRestartsOnWholeFiles) {
    constexpr int kPlayers = 300;
    const fs::path file = config.dir() / "players.dat";
    std::vector<std::int32_t> bankrolls;
    {
        PlayerDatabase db(file);
        std::string error;
        ASSERT_TRUE(db.load(error));
        for (int i = 0; i < kPlayers; ++i) {
            db.createPlayer(zString(("P" + std::to_string(i)).c_str()), 21);
            PlayerRecord r;
            r.gameKind = 15;
            r.kindFlag = 1;
            r.won = static_cast<std::uint32_t>(i);
            const std::string settings(8000, 's');
            r.setSettings(settings.data(), static_cast<std::uint32_t>(settings.size()));
            db.storeRecord(r);
            bankrolls.push_back(db.currentPlayer()->bankroll);
        }
    }
    // The end as a player reaches it: a key closes the splash, Escape leaves the player
    // choice, then the host's last steps.
    auto closeGame = [this](GameHost& host) {
        keyLater(plat::Key::Escape, 100);
        keyLater(plat::Key::Escape, 1000);
        return host.run() == 0;
    };
    std::chrono::microseconds end;
    {
        GameHost host(options());
        ASSERT_EQ(host.start(), -1);
        end = timePerWrite(1, [&](std::uint32_t) { return closeGame(host); });
    }
    // The splash's sound left the sound player's window, which the next start would take for
    // another running game.
    zSoundPlayer::get().shutdown();
    bankrolls.push_back(500000); // the reserved player, made by that first start

    // A start as the player's next one: clean, and everyone's money as booked.
    auto startsCleanly = [&](GameHost& host) {
        if (host.start() != -1)
            ::_exit(5);
        if (!host.players()->damageNote().empty())
            ::_exit(6);
        const std::vector<PlayerInfo*>& players = host.players()->players();
        if (players.size() != bankrolls.size())
            ::_exit(7);
        for (std::size_t i = 0; i < players.size(); ++i)
            if (players[i]->bankroll != bankrolls[i])
                ::_exit(8);
        return true;
    };
    const char* const why = "5: no start, 6: damage found, 7: players lost, 8: money changed";
    auto leftBy = [&](pid_t pid) {
        const std::string tail = ".tmp" + std::to_string(pid);
        return fs::exists(file.string() + tail) || fs::exists(config.dir() / ("user.reg" + tail));
    };

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, end.count());
    std::uniform_int_distribution<long> intoWrite(0, 2000);
    CreationWatch created(config.dir().path());
    ASSERT_TRUE(created.ready());
    int midWrite = 0;
    const int kills = 30;
    pid_t previous = -1;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        GameHost* host = nullptr;
        const bool atAWrite = kill % 2 == 1;
        const std::chrono::microseconds delay(atAWrite ? intoWrite(random) : moment(random));
        const KilledWrites run = killWriterWhen(
            [&](pid_t child) {
                if (atAWrite) {
                    created.drain();
                    created.waitFor(".tmp" + std::to_string(child), std::chrono::seconds(20));
                }
                std::this_thread::sleep_for(delay);
            },
            [&] {
                host = new GameHost(options());
                return startsCleanly(*host);
            },
            [&](std::uint32_t n) {
                if (n > 1)
                    ::pause(); // ended: wait for the kill
                return closeGame(*host);
            });
        ASSERT_TRUE(run.ready && run.killed) << "exit " << run.exitCode << " (" << why << ")";
        if (previous > 0)
            EXPECT_FALSE(leftBy(previous)) << "the start left the last kill's temporary";
        previous = run.pid;

        std::string bytes;
        bool missing = false;
        ASSERT_TRUE(PlayerManager::readFile(file, bytes, missing));
        std::vector<PlayerRecord*> records;
        EXPECT_TRUE(PlayerManager::readRecords(bytes, records));
        for (PlayerRecord* r : records)
            delete r;
        std::ifstream in(config.dir() / "user.reg", std::ios::binary);
        const std::string reg((std::istreambuf_iterator<char>(in)), {});
        plat::RegData data;
        EXPECT_TRUE(plat::parseRegistry(reg, data)) << reg;
        midWrite += leftBy(run.pid);
        for (const auto& e : fs::directory_iterator(config.dir().path()))
            EXPECT_EQ(e.path().filename().string().find(".bad"), std::string::npos) << e.path();
    }
    // The start after the last kill.
    const pid_t again = ::fork();
    ASSERT_GE(again, 0);
    if (again == 0) {
        GameHost next(options());
        ::_exit(startsCleanly(next) ? 0 : 9);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(again, &status, 0), again);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << why;
    EXPECT_FALSE(leftBy(previous));

    EXPECT_GT(midWrite, 0) << "no kill came inside a write";
    std::printf("%d kills over an end of %ld us: %d amid a write (a temporary left)\n", kills,
                static_cast<long>(end.count()), midWrite);
}

} // namespace
