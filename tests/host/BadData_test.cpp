// The host program started as a player starts it (headless, from its folder, the player file
// and registry in a temporary folder) on bad data: damaged player files and missing or damaged
// data files. Each start either recovers and plays, telling the player what it did, or ends
// with a non-zero code and a line on stderr that says why; neither leaks nor corrupts.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ByteFixtures.h"
#include "ConfigDir.h"
#include "OutputCopy.h"
#include "PlayerDatabase.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "zString.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = PELLAN_OUT_DIR;
constexpr int kRunning = -1;

struct Outcome {
    int exit = 0; // kRunning: it got through its start and was still running
    std::string err;
};

// Runs folder/tavrin-slots headless with the player file and registry in config. The start is
// through once the game has cleared the machine dialog's placement in a fresh registry (after
// its palette, common library and cabinet view): the program is then stopped. Otherwise it
// must end by itself.
Outcome runGame(const std::string& folder, const fs::path& config) {
    const fs::path errFile = config / "stderr.txt";
    // So that the placement marks this start, not an earlier one.
    fs::remove(config / "user.reg");
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::setenv("TAVRIN_CONFIG_DIR", config.c_str(), 1);
        const std::string program = folder + "/tavrin-slots";
        ::execl(program.c_str(), program.c_str(), "--backend=headless", nullptr);
        ::_exit(127);
    }
    Outcome out;
    // A bound for a hang, not a measurement: a start takes a fraction of it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            out.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (readAll(config / "user.reg").find("zMachineDlg.left") != std::string::npos ||
            std::chrono::steady_clock::now() > limit) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            out.exit = kRunning;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    out.err = readAll(errFile);
    return out;
}

// A player file holding Ann ($5001) and the reserved player, as the game leaves it.
std::string playerFile(const fs::path& config) {
    {
        PlayerDatabase db(config / "players.dat");
        std::string error;
        EXPECT_TRUE(db.load(error));
        db.createPlayer(zString("Ann"), 21);
        PlayerRecord r;
        r.gameKind = 15;
        r.kindFlag = 1;
        r.won = 100;
        db.storeRecord(r);
        db.createPlayer(zString("__tAVriNsLot__"), 21);
    }
    return readAll(config / "players.dat");
}

void expectClean(const Outcome& run) {
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

} // namespace

// Damaged player files: set aside under a name that says so, the player told in a box (a line
// on stderr, headless), and the game plays on what could be read. The next start is quiet.
TEST(BadData, ADamagedPlayerFileIsKeptAsideAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& good)> bytes;
        const char* told;
        bool annKept;
    };
    const Case cases[] = {
        {"cut inside its last record",
         [](const std::string& good) { return good.substr(0, good.size() - 3); },
         "and the players read before the damage go on.", true},
        {"cut inside its first record", [](const std::string& good) { return good.substr(0, 9); },
         "no player could be read from it; it was kept as", false},
        {"random bytes", [](const std::string&) { return noise(4096, 1); },
         "no player could be read from it; it was kept as", false},
        {"empty", [](const std::string&) { return std::string(); },
         "The player file was empty; it was kept as", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigDir config;
        const fs::path dir = config.dir().path();
        const std::string good = playerFile(dir);
        const std::string damaged = c.bytes(good);
        config.dir().write("players.dat", damaged);

        const Outcome first = runGame(kOut, dir);
        EXPECT_EQ(first.exit, kRunning) << first.err;
        const std::string aside = (dir / "players.dat.bad").string();
        EXPECT_NE(first.err.find(std::string("[Tavrin Slots] ") + "The player file"),
                  std::string::npos)
            << first.err;
        EXPECT_NE(first.err.find(c.told), std::string::npos) << first.err;
        EXPECT_NE(first.err.find(aside), std::string::npos) << first.err;
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(readAll(aside), damaged);
        expectClean(first);

        // The new file is whole and holds what could be read, and the game's own player.
        PlayerDatabase db(dir / "players.dat");
        std::string error;
        ASSERT_TRUE(db.load(error)) << error;
        EXPECT_EQ(db.damageNote(), "");
        PlayerInfo* ann = db.findPlayer(zString("Ann"));
        EXPECT_EQ(ann != nullptr, c.annKept);
        if (ann)
            EXPECT_EQ(ann->bankroll, 500100);
        EXPECT_NE(db.findPlayer(zString("__tAVriNsLot__")), nullptr);

        const Outcome second = runGame(kOut, dir);
        EXPECT_EQ(second.exit, kRunning) << second.err;
        EXPECT_EQ(second.err.find("[Tavrin Slots]"), std::string::npos) << second.err;
        EXPECT_EQ(readAll(aside), damaged);
        EXPECT_FALSE(fs::exists(aside + ".1"));
    }
}

TEST(BadData, APlayerFileThatCannotBeReadEndsTheStartAndIsLeftAlone) {
    ConfigDir config;
    fs::create_directories(config.dir() / "players.dat"); // a folder in the file's place
    const Outcome run = runGame(kOut, config.dir().path());
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("tavrin-slots: The game cannot start: Cannot read the player file " +
                           config.dir() / "players.dat"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_directory(config.dir() / "players.dat"));
    expectClean(run);
}

// Missing or damaged data: the start ends with 1 and a line that names the trouble.
TEST(BadData, AMissingOrDamagedDataFileEndsTheStartWithTheReason) {
    const std::string obl = "slots/16bit/common.obl";
    const std::string pal = "slots/16bit/slots.pal";
    const std::string bin = "slots/machines.bin";
    const std::string oblBytes = readAll(kOut + "/" + obl);
    const std::string binBytes = readAll(kOut + "/" + bin);
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> bytes; // none: the file is missing
        std::vector<std::string> said;    // on stderr
    };
    const std::string fatal = "[Fatal Error] ";
    const std::string cannot = "Cannot start Tavrin Slots: ";
    const Case cases[] = {
        {"no common library", obl, std::nullopt, {"The game cannot start: missing file", obl}},
        {"a common library of random bytes",
         obl,
         noise(50000, 2),
         {fatal, cannot + "Does not appear to be an object file"}},
        {"a common library cut in half",
         obl,
         oblBytes.substr(0, oblBytes.size() / 2),
         {fatal, cannot}},
        {"a common library of no bytes", obl, std::string(), {fatal, cannot}},
        {"no palette", pal, std::nullopt, {"The game cannot start: missing file", pal}},
        {"a palette of no bytes", pal, std::string(), {fatal, cannot + "Bad palette file size"}},
        {"a palette cut short",
         pal,
         readAll(kOut + "/" + pal).substr(0, 500),
         {fatal, cannot + "Bad palette file size"}},
        {"no machine archive", bin, std::nullopt, {"The game cannot start: missing file", bin}},
        {"a machine archive cut in half",
         bin,
         binBytes.substr(0, binBytes.size() / 2),
         {"The game cannot start: the machine archive", bin, "is damaged"}},
        {"a machine archive of random bytes",
         bin,
         noise(binBytes.size(), 3),
         {"The game cannot start: the machine archive", bin, "is damaged"}},
        {"a machine archive of no bytes",
         bin,
         std::string(),
         {"The game cannot start: the machine archive", bin, "is damaged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigDir config;
        const std::string folder =
            copyOutput(kOut, fs::path(config.dir().path()) / "copy", c.file, c.bytes);
        const Outcome run = runGame(folder, config.dir().path());
        EXPECT_EQ(run.exit, 1) << run.err;
        for (const std::string& s : c.said)
            EXPECT_NE(run.err.find(s), std::string::npos) << s << " not in:\n" << run.err;
        expectClean(run);
    }
}
