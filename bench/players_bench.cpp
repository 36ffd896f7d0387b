// A booking's rewrite of the player file against the bare cost of replacing a file of the same
// bytes (write, fsync, rename) in the same run: the ratio is what the player services add.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "PlayerDatabase.h"
#include "PlayerRecord.h"

namespace {

constexpr int kPlayers = 100;

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/pellan-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            std::abort();
        path_ = pattern;
    }
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

PlayerRecord sessionRecord() {
    PlayerRecord r;
    r.gameKind = 15;
    r.kindFlag = 1;
    r.won = 25;
    // About the size of a player's serialised settings.
    r.setSettings(std::string(300, 's').data(), 300);
    return r;
}

// A database of kPlayers players, each with a record of the game; the last one is current.
void fill(PlayerDatabase& db) {
    std::string error;
    if (!db.load(error))
        std::abort();
    for (int i = 0; i < kPlayers; ++i) {
        db.createPlayer(zString(("Player " + std::to_string(i)).c_str()), 21);
        db.storeRecord(sessionRecord());
    }
}

void BM_PlayerBooking(benchmark::State& state) {
    Folder folder;
    PlayerDatabase db(folder.path() + "/players.dat");
    fill(db);
    const PlayerRecord record = sessionRecord();
    for (auto _ : state)
        db.storeRecord(record);
    if (db.writeFailing())
        state.SkipWithError("the player file could not be written");
}
BENCHMARK(BM_PlayerBooking)->Unit(benchmark::kMicrosecond);

void BM_PlayerBareReplace(benchmark::State& state) {
    Folder folder;
    std::string bytes;
    {
        PlayerDatabase db(folder.path() + "/players.dat");
        fill(db);
        db.storeRecord(sessionRecord());
    }
    std::FILE* f = std::fopen((folder.path() + "/players.dat").c_str(), "rb");
    char buf[4096];
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.append(buf, n);
    if (f)
        std::fclose(f);
    const std::string target = folder.path() + "/bare.dat";
    const std::string temp = target + ".tmp";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
            state.SkipWithError("the bare file could not be written");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_PlayerBareReplace)->Unit(benchmark::kMicrosecond);

} // namespace
