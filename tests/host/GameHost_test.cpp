// The host's start-up and end in-process: the game plug-in loaded from the output folder (or
// a copy of it), real input through the headless backend, the player file in a temporary
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfigDir.h"
#include "GameHost.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "PlayerDatabase.h"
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
    // A copy of the output folder made of links, with the named file left out (or replaced
    // by the given bytes). The plug-in is copied: the loader names a linked module by the
    // file it links to, and the game finds its data beside that name.
    std::string copyWithout(const std::string& left, const char* bytes = nullptr) const {
        const fs::path out = PELLAN_OUT_DIR;
        const fs::path copy = fs::path(config.dir().path()) / "copy";
        fs::create_directories(copy);
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            const fs::path rel = fs::relative(entry.path(), out);
            if (entry.is_directory()) {
                fs::create_directories(copy / rel);
                continue;
            }
            if (rel == left) {
                if (bytes)
                    std::ofstream(copy / rel, std::ios::binary) << bytes;
                continue;
            }
            if (rel == GameHost::kPluginFile)
                fs::copy_file(entry.path(), copy / rel);
            else
                fs::create_symlink(entry.path(), copy / rel);
        }
        return copy.string();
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

} // namespace
