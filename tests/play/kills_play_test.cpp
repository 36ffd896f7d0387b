// The game killed with SIGKILL at moments of play, and started again on what it left.
//
// A child process plays the real game through PlayDriver (a first start, a machine chosen,
// spins, a cash out, the game left) in small steps of the virtual clock, and is killed at a moment
// of one of five kinds: amid a spin, amid a win's count-up, amid a cash out, while the player
// file is written, while the registry is written. The play is the same in every child (one
// seed, the virtual clock, the game and the player taking turns), so a reference run of it in
// the same test, played to the end, says what each step booked, what was going on in it and
// how long it took; a kill is aimed at a step of its kind by the child's progress, and at a
// write by the appearance of the write's temporary.
//
// After each kill: the player file and the registry read cleanly, and the bankroll the file
// holds is one the play booked, no earlier than the one booked when the child last reported a
// step done (at most the step in flight is lost, nothing is booked twice). Then a start of the
// game on those files, in a process of its own, finds no damage and that same bankroll, resumes
// a machine with no more credits than the bankroll holds, and removes the killed game's
// temporaries; nothing is set aside as damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "CreationWatch.h"
#include "GameHost.h"
#include "KilledWriter.h"
#include "plat/file_replace.h"
#include "plat/input.h"
#include "plat/registry.h"
#include "PlayDriver.h"
#include "PlayerDatabase.h"
#include "PlayerHost.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"
#include "zSlotMachine.h"
#include "zSplashDlg.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The play: a new player "Ann", machine 25 at quarters with 20 coins and extra-high payouts
// (the seed's second spin wins, and the win counts up), the fastest reels, two spins, a cash
// out, Exit Slots. Short, because every kill plays it again up to its moment.
constexpr std::uint32_t kSeed = 11;
constexpr int kMachine = 25;
constexpr int kBuyin = 20;
constexpr std::uint32_t kStepMs = 10;

constexpr std::int64_t kNoPlayer = -1; // no player "Ann" booked yet

// What ran at the end of a step.
enum : std::uint8_t { kSpinning = 1, kCounting = 2, kCashingOut = 4 };
// The files written during a step.
enum : std::uint8_t { kPlayerFileWritten = 1, kRegistryWritten = 2 };

enum class Moment { Spin, CountUp, CashOut, PlayerFile, Registry };
constexpr int kMomentKinds = 5;
const char* const kMomentNames[kMomentKinds] = {"mid-spin", "mid count-up", "mid cash-out",
                                                "player file write", "registry write"};

struct StepRecord {
    std::int64_t endUs = 0;            // since the first step began
    std::int64_t bankroll = kNoPlayer; // booked once the step was done
    std::uint8_t state = 0;            // kSpinning | kCounting | kCashingOut at its end
    std::uint8_t wrote = 0;            // kPlayerFileWritten | kRegistryWritten
};

constexpr std::size_t kMaxSteps = 30000;

// Shared between the test and its children (an anonymous shared mapping made before they are
// forked).
struct Shared {
    std::atomic<std::uint32_t> steps{0}; // the steps the child has done
    std::atomic<bool> finished{false};   // the reference has played to the end
    std::atomic<std::uint32_t> recorded{0};
    char folder[1024] = {}; // the child's game folder
    // What the start after a kill found.
    struct Restart {
        char folder[1024] = {};
        bool started = false;
        char damageNote[512] = {};
        bool annFound = false;
        std::int64_t bankroll = 0;
        bool machine = false; // a machine was resumed
        std::int64_t coinValue = 0;
        std::int64_t buyin = 0; // the credits it was started with
    } restart;
    StepRecord ref[kMaxSteps];
};

struct Unmap {
    void operator()(Shared* s) const {
        s->~Shared();
        ::munmap(s, sizeof(Shared));
    }
};

std::unique_ptr<Shared, Unmap> mapShared() {
    void* p =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return std::unique_ptr<Shared, Unmap>(p == MAP_FAILED ? nullptr : new (p) Shared);
}

template <std::size_t N>
void copyText(char (&to)[N], const std::string& from) {
    std::snprintf(to, sizeof to, "%s", from.c_str());
}

// A child ends here: what it printed reaches the log, and a failure of the checks it made is
// its exit code.
[[noreturn]] void endChild(int code) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (code == 0 && info && info->result()->Failed())
        code = 10;
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

// The play, one step at a time: an input followed by a step of the clock, or a step of the
// clock while the play waits for something.
class Play {
public:
    explicit Play(PlayDriver& d) : d_(d) { script(); }

    // The next step; false when the play is over (the game has ended).
    bool step() {
        while (d_.running() && at_ < actions_.size()) {
            Action& a = actions_[at_];
            if (a.input) {
                a.input();
                d_.run(kStepMs);
                ++at_;
                return true;
            }
            if (d_.read(a.until)) {
                ++at_;
                continue;
            }
            if (++a.waited * kStepMs > a.limitMs) {
                std::string open;
                for (const std::string& t : d_.dialogs())
                    open += " \"" + t + "\"";
                ADD_FAILURE() << "the play waited in vain for " << a.what << "; dialogs:" << open
                              << "; state " << int(d_.read([this] { return state(); }));
                endChild(20);
            }
            d_.run(kStepMs);
            return true;
        }
        return false;
    }

    // What runs on the machine now, as the step's state (game thread).
    std::uint8_t state() const {
        zSlotMachine* m = d_.machine();
        if (!m)
            return 0;
        std::uint8_t s = 0;
        if (m->spinning)
            s |= kSpinning;
        // A win counted up onto the meters, or the credits of a buy-in counting up (a cash
        // out counts them down with its coins).
        if (m->winSequence || (m->countUpSequence && !m->cashOutSequence))
            s |= kCounting;
        if (m->cashOutSequence)
            s |= kCashingOut;
        return s;
    }
    std::int64_t booked() const {
        PlayerInfo* p = d_.player();
        return p && std::string(p->name.c_str()) == "Ann" ? p->bankroll : kNoPlayer;
    }

private:
    struct Action {
        std::function<void()> input; // an input, or
        std::function<bool()> until; // a wait for this (game thread)
        std::uint32_t limitMs = 0;
        std::string what;
        std::uint32_t waited = 0;
    };
    void input(std::function<void()> f) { actions_.push_back({std::move(f), {}, 0, "", 0}); }
    void until(std::string what, std::function<bool()> cond, std::uint32_t limitMs = 60000) {
        actions_.push_back({{}, std::move(cond), limitMs, std::move(what), 0});
    }
    void dialog(const std::string& title) {
        until(title, [title] { return PlayDriver::dialogTitled(title) != nullptr; });
    }
    void spinSettles() {
        until(
            "the reels turning", [this] { return d_.machine() && d_.machine()->spinning; }, 5000);
        until(
            "the spin at rest", [this] { return d_.atRest(); }, 120000);
    }

    void script() {
        until("the splash", [] { return zSplashDlg::waitingSplash() != nullptr; });
        input([this] { d_.key(plat::Key::Escape); });
        dialog("New Player");
        for (char c : std::string("Ann"))
            input([this, c] { d_.type(std::string(1, c)); });
        input([this] { d_.key(plat::Key::Return); });
        dialog("Select Machine");
        input([this] {
            if (!d_.chooseMachine(kMachine, 0, kBuyin, PlayDriver::Payouts::ExtraHigh))
                endChild(21);
        });
        // The fastest reels, in the preferences.
        input([this] { d_.ctrl('O'); });
        dialog("Tavrin Slots Options");
        input([this] { d_.alt('F'); });
        input([this] { d_.key(plat::Key::Return); });
        // With the high payouts on, their warning follows.
        dialog("Payouts Warning");
        input([this] { d_.key(plat::Key::Return); });
        until("the preferences closed",
              [] { return PlayDriver::dialogTitled("Tavrin Slots Options") == nullptr; });
        // Two spins: Bet Max (it spins by itself once its coins are on), then a coin by Bet One
        // and the Spin button.
        input([this] { d_.key(plat::Key::Space); });
        spinSettles();
        input([this] { d_.ctrl('1'); });
        until("the coin on the bet", [this] { return d_.atRest(); });
        input([this] { d_.clickSprite(zSlotMachine::kSpinButton); });
        spinSettles();
        input([this] { d_.ctrl('C'); });
        until(
            "the coins dropping", [this] { return d_.machine() && d_.machine()->cashOutSequence; },
            5000);
        // The coins in the tray, the selection opens; Exit Slots ends the game. The end is one
        // step, to the host's last write: the game's thread runs it on its own once its loop
        // is over.
        dialog("Select Machine");
        input([this] {
            d_.alt('X');
            d_.waitForEnd();
        });
    }

    PlayDriver& d_;
    std::vector<Action> actions_;
    std::size_t at_ = 0;
};

// The child's side: the game started on a folder of its own, and the play.
struct Child {
    PlayDriver* driver = nullptr;
    Play* play = nullptr;
};

bool startPlaying(Child& c, Shared& shared) {
    c.driver = new PlayDriver; // a child never ends but by the kill: nothing is freed
    copyText(shared.folder, fs::path(c.driver->playerFile()).parent_path().string());
    if (!c.driver->start(kSeed))
        endChild(22);
    c.play = new Play(*c.driver);
    return true;
}

bool hasName(const fs::path& folder, const std::string& part) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().find(part) != std::string::npos)
            return true;
    return false;
}

std::string tmpOf(const char* file, pid_t pid) {
    return std::string(file) + ".tmp" + std::to_string(pid);
}

// The bankroll of "Ann" in a player file, read as a start reads it (from a copy: a database
// may write its file); kNoPlayer without the file or the player. False when it does not read
// cleanly.
bool bankrollIn(const fs::path& file, const fs::path& scratch, std::int64_t& bankroll,
                std::string& why) {
    bankroll = kNoPlayer;
    if (!fs::exists(file))
        return true;
    std::string bytes;
    bool missing = false;
    if (!PlayerManager::readFile(file, bytes, missing)) {
        why = "the player file cannot be read";
        return false;
    }
    std::vector<PlayerRecord*> records;
    const bool whole = PlayerManager::readRecords(bytes, records);
    for (PlayerRecord* r : records)
        delete r;
    if (!whole) {
        why = "the player file does not read as whole records";
        return false;
    }
    fs::create_directories(scratch);
    const fs::path copy = scratch / "players.dat";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    PlayerDatabase db(copy.string());
    std::string error;
    if (!db.load(error) || !db.damageNote().empty()) {
        why = "the player file loads with: " + error + db.damageNote();
        return false;
    }
    if (PlayerInfo* ann = db.findPlayer(zString("Ann")))
        bankroll = ann->bankroll;
    return true;
}

bool registryParses(const fs::path& folder, std::string& why) {
    const fs::path file = folder / "user.reg";
    if (!fs::exists(file))
        return true;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    plat::RegData data;
    if (plat::parseRegistry(bytes, data))
        return true;
    why = "the registry does not parse";
    return false;
}

// The next start of the game on the files a kill left (copied into the new game's own folder,
// names and all): what it finds goes into shared.restart.
void restartOn(const fs::path& left, Shared& shared) {
    Shared::Restart& r = shared.restart;
    auto* d = new PlayDriver;
    const fs::path folder = fs::path(d->playerFile()).parent_path();
    copyText(r.folder, folder.string());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(left, ec))
        if (e.is_regular_file())
            fs::copy_file(e.path(), folder / e.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    if (!d->start(kSeed + 1))
        endChild(30);
    r.started = true;
    copyText(r.damageNote, d->read([d] { return d->host()->players()->damageNote(); }));
    auto ann = [d](std::int64_t& out) {
        return d->read([d, &out] {
            PlayerInfo* p = d->host()->players()->findPlayer(zString("Ann"));
            out = p ? p->bankroll : kNoPlayer;
            return p != nullptr;
        });
    };
    r.annFound = ann(r.bankroll);
    if (!d->waitFor(
            "the splash", [] { return zSplashDlg::waitingSplash() != nullptr; }, 10000))
        endChild(31);
    d->key(plat::Key::Escape);
    if (!d->waitFor("a player dialog", [] {
            return PlayDriver::dialogTitled("New Player") ||
                   PlayDriver::dialogTitled("Choose Player");
        }))
        endChild(32);
    if (d->dialogUp("New Player"))
        d->type("Ann");
    d->key(plat::Key::Return);
    // The machine played last comes back by itself, or the selection opens.
    if (!d->waitFor("a machine or the selection", [d] {
            return d->machine() != nullptr || PlayDriver::dialogTitled("Select Machine");
        }))
        endChild(33);
    d->read([d, &r] {
        if (zSlotMachine* m = d->machine()) {
            r.machine = true;
            r.coinValue = m->coinValue;
            r.buyin = m->creditTarget;
        }
    });
    // A kill before Ann was first stored leaves no Ann: the restart makes her anew, with a new
    // player's money.
    const std::int64_t expected = r.annFound ? r.bankroll : PlayDriver::kStartingMoney;
    std::int64_t now = 0;
    ann(now);
    if (now != expected) {
        ADD_FAILURE() << "the restart moved the bankroll from " << expected << " to " << now;
        endChild(34);
    }
    endChild(0);
}

int runChild(const std::function<void()>& body) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        body();
        endChild(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The child has ended by itself (it stays to be waited for).
bool childEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

// Waits (real time, in short naps) until ready holds; false when the child ended first or
// after limit.
bool waitUntil(pid_t child, const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (!ready()) {
        if (Clock::now() > end || childEnded(child))
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

class KillsInPlay : public testing::TestWithParam<int> {
public:
    // 200 kills in all, in shards that run side by side.
    static constexpr int kShards = 20;
    static constexpr int kKillsPerShard = 10;
};

TEST_P(KillsInPlay, EachRestartFindsWholeFilesAndTheMoneyAsBooked) {
    const std::unique_ptr<Shared, Unmap> shared = mapShared();
    ASSERT_NE(shared, nullptr);

    // The reference: the play to its end, each step recorded.
    Child child;
    Clock::time_point begun;
    std::unique_ptr<CreationWatch> playerWrites, registryWrites;
    const KilledWrites ref = killWriterWhen(
        [&](pid_t pid) {
            waitUntil(
                pid, [&] { return shared->finished.load(); }, std::chrono::seconds(900));
        },
        [&] {
            startPlaying(child, *shared);
            playerWrites = std::make_unique<CreationWatch>(shared->folder);
            registryWrites = std::make_unique<CreationWatch>(shared->folder);
            begun = Clock::now();
            return true;
        },
        [&](std::uint32_t n) {
            if (n > kMaxSteps)
                endChild(23);
            const bool more = child.play->step();
            StepRecord& s = shared->ref[n - 1];
            s.endUs =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count();
            if (child.driver->running()) {
                s.bankroll = child.driver->read([&] { return child.play->booked(); });
                s.state = child.driver->read([&] { return child.play->state(); });
            } else {
                // The game has ended: what it booked last is in its file.
                std::string why;
                if (!bankrollIn(child.driver->playerFile(), fs::path(shared->folder) / "readback",
                                s.bankroll, why)) {
                    ADD_FAILURE() << why;
                    endChild(24);
                }
            }
            const std::string pid = std::to_string(::getpid());
            s.wrote = (playerWrites->waitFor("players.dat.tmp" + pid, std::chrono::milliseconds(0))
                           ? kPlayerFileWritten
                           : 0) |
                      (registryWrites->waitFor("user.reg.tmp" + pid, std::chrono::milliseconds(0))
                           ? kRegistryWritten
                           : 0);
            shared->recorded = n;
            if (!more) {
                shared->finished = true;
                ::pause();
            }
            return true;
        });
    ASSERT_TRUE(ref.ready && ref.killed) << "the reference ended by itself with " << ref.exitCode;
    ASSERT_TRUE(shared->finished) << "the reference did not play to its end";
    const std::uint32_t steps = shared->recorded;
    fs::remove_all(shared->folder);
    std::vector<StepRecord> record(shared->ref, shared->ref + steps);
    ASSERT_GT(steps, 2u);
    std::printf("reference: %u steps in %.1f s\n", steps, record.back().endUs / 1e6);

    // Booked after step k (k = 0: before the play), and what step k had going on: the state at
    // its start and at its end.
    auto bookedAfter = [&](std::uint32_t k) {
        return k == 0 ? kNoPlayer : record[std::min(k, steps) - 1].bankroll;
    };
    auto stateOf = [&](std::uint32_t k) -> std::uint8_t {
        if (k == 0 || k > steps)
            return 0;
        return record[k - 1].state | (k > 1 ? record[k - 2].state : 0);
    };
    auto wroteIn = [&](std::uint32_t k) -> std::uint8_t {
        return k == 0 || k > steps ? 0 : record[k - 1].wrote;
    };
    auto lengthOf = [&](std::uint32_t k) {
        return record[k - 1].endUs - (k > 1 ? record[k - 2].endUs : 0);
    };
    // The steps a kill of each kind aims at. A write is aimed at from two steps before its own,
    // where the file is not being written.
    std::vector<std::uint32_t> aims[kMomentKinds];
    for (std::uint32_t k = 1; k <= steps; ++k) {
        if (stateOf(k) & kSpinning)
            aims[int(Moment::Spin)].push_back(k);
        if (stateOf(k) & kCounting)
            aims[int(Moment::CountUp)].push_back(k);
        if (stateOf(k) & kCashingOut)
            aims[int(Moment::CashOut)].push_back(k);
        if (k > 2 && !(wroteIn(k - 1) & kPlayerFileWritten) && (wroteIn(k) & kPlayerFileWritten))
            aims[int(Moment::PlayerFile)].push_back(k);
        if (k > 2 && !(wroteIn(k - 1) & kRegistryWritten) && (wroteIn(k) & kRegistryWritten))
            aims[int(Moment::Registry)].push_back(k);
    }
    for (int kind = 0; kind < kMomentKinds; ++kind)
        ASSERT_FALSE(aims[kind].empty()) << "the play has no moment " << kMomentNames[kind];

    // A write's length, as the same disk takes it now, for the moment after a temporary appears.
    const fs::path scratch =
        fs::path(shared->folder).parent_path() / ("kills-scratch-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string sample(4096, 'x');
    const auto writeUs = timePerWrite(20, [&](std::uint32_t) {
                             return plat::replaceFile((scratch / "sample").string(), sample);
                         }).count();

    const int shard = GetParam();
    std::mt19937 random(std::random_device{}());
    int aimed[kMomentKinds] = {};
    int hit[kMomentKinds] = {};
    int resumed = 0;
    for (int j = 0; j < kKillsPerShard; ++j) {
        const int kind = (shard * kKillsPerShard + j) % kMomentKinds;
        const std::vector<std::uint32_t>& at = aims[kind];
        const std::uint32_t target =
            at[std::uniform_int_distribution<std::size_t>(0, at.size() - 1)(random)];
        const bool write = kind == int(Moment::PlayerFile) || kind == int(Moment::Registry);
        // Into its step by a share of the step's length; after a temporary has appeared, at
        // once every second time, else by a share of a write's length (measured above). Which
        // side of the rename the kill lands is the machine's timing: it is counted, not aimed.
        const std::int64_t span =
            write ? ((j / kMomentKinds) % 2 == 0 ? 0 : writeUs) : lengthOf(target);
        const std::int64_t after = std::uniform_int_distribution<std::int64_t>(0, span)(random);
        SCOPED_TRACE(std::string("kill ") + std::to_string(j) + " aimed " + kMomentNames[kind] +
                     " at step " + std::to_string(target) + " +" + std::to_string(after) + " us");
        ++aimed[kind];

        shared->steps = 0;
        shared->folder[0] = 0;
        shared->restart = Shared::Restart{};
        Child playing;
        bool seen = false;
        const KilledWrites run = killWriterWhen(
            [&](pid_t pid) {
                auto reached = [&](std::uint32_t k) {
                    return waitUntil(
                        pid, [&] { return shared->steps.load() >= k; }, std::chrono::seconds(600));
                };
                if (write) {
                    CreationWatch watch(shared->folder);
                    if (!reached(target - 2))
                        return;
                    watch.drain();
                    const std::string suffix =
                        tmpOf(kind == int(Moment::PlayerFile) ? "players.dat" : "user.reg", pid);
                    const auto end = Clock::now() + std::chrono::seconds(600);
                    while (!watch.waitFor(suffix, std::chrono::milliseconds(100)))
                        if (childEnded(pid) || Clock::now() > end)
                            return;
                    seen = true;
                } else if (!reached(target - 1)) {
                    return;
                }
                if (after > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(after));
            },
            [&] { return startPlaying(playing, *shared); },
            [&](std::uint32_t n) {
                if (!playing.play->step())
                    ::pause(); // played out: the kill comes
                shared->steps = n;
                return true;
            });
        ASSERT_TRUE(run.ready && run.killed) << "the play ended by itself with " << run.exitCode;
        const fs::path left = shared->folder;
        const std::uint32_t done = run.done;

        // What the kill came amid: the step after the last one reported, or a write whose
        // temporary it left. (A kill aimed at a write comes after the write began; whether
        // before its rename is the machine's timing.)
        if (write)
            EXPECT_TRUE(seen) << "the write the reference made in that step never began";
        const std::uint8_t state = stateOf(done + 1);
        const bool midPlayerWrite = fs::exists(left / tmpOf("players.dat", run.pid));
        const bool midRegistryWrite = fs::exists(left / tmpOf("user.reg", run.pid));
        hit[int(Moment::Spin)] += (state & kSpinning) != 0;
        hit[int(Moment::CountUp)] += (state & kCounting) != 0;
        hit[int(Moment::CashOut)] += (state & kCashingOut) != 0;
        hit[int(Moment::PlayerFile)] += midPlayerWrite;
        hit[int(Moment::Registry)] += midRegistryWrite;
        EXPECT_FALSE(midPlayerWrite && !(wroteIn(done + 1) & kPlayerFileWritten))
            << "a player file write where the reference had none: the play is not repeatable";
        EXPECT_FALSE(midRegistryWrite && !(wroteIn(done + 1) & kRegistryWritten))
            << "a registry write where the reference had none: the play is not repeatable";

        // The files as the kill left them.
        std::string why;
        std::int64_t bankroll = kNoPlayer;
        EXPECT_TRUE(bankrollIn(left / "players.dat", scratch, bankroll, why)) << why;
        EXPECT_TRUE(registryParses(left, why)) << why;
        const std::int64_t was = bookedAfter(done);
        const std::int64_t inFlight = bookedAfter(done + 1);
        EXPECT_TRUE(bankroll == was || bankroll == inFlight)
            << "the player file holds " << bankroll << " after " << done << " steps; booked " << was
            << " then, " << inFlight << " by the step in flight";

        // The next start, on those files.
        const int code = runChild([&] { restartOn(left, *shared); });
        const Shared::Restart& r = shared->restart;
        const fs::path again = r.folder;
        EXPECT_EQ(code, 0) << "the restart failed";
        EXPECT_TRUE(r.started);
        EXPECT_STREQ(r.damageNote, "");
        EXPECT_EQ(r.annFound ? r.bankroll : kNoPlayer, bankroll)
            << "the restart's bankroll against the file's";
        if (r.machine) {
            ++resumed;
            // The credits it resumed with are part of the bankroll, never money of their own.
            EXPECT_GT(r.coinValue, 0);
            EXPECT_LE(r.buyin * r.coinValue, r.bankroll)
                << r.buyin << " credits of " << r.coinValue << " cents resumed";
        }
        if (!again.empty()) {
            EXPECT_FALSE(hasName(again, ".tmp" + std::to_string(run.pid)))
                << "the killed game's temporary is still there after the restart";
            EXPECT_FALSE(hasName(again, ".bad")) << "a file was set aside as damaged";
            EXPECT_TRUE(registryParses(again, why)) << why;
            fs::remove_all(again);
        }
        EXPECT_FALSE(hasName(left, ".bad"));
        fs::remove_all(left);
        if (HasFailure())
            break;
    }
    fs::remove_all(scratch);
    std::printf("shard %d, %d kills (a write takes %lld us):", shard, kKillsPerShard,
                static_cast<long long>(writeUs));
    for (int kind = 0; kind < kMomentKinds; ++kind)
        std::printf(" %s %d aimed, %d hit;", kMomentNames[kind], aimed[kind], hit[kind]);
    std::printf(" %d restarts resumed a machine\n", resumed);
    EXPECT_GT(resumed, 0) << "no restart resumed a machine";
    // The moments of play come by the child's progress, and each kind is hit; a kill aimed at
    // a write lands before or after the write's rename as the machine's load has it, so those
    // hits are counted, not required.
    for (Moment m : {Moment::Spin, Moment::CountUp, Moment::CashOut})
        EXPECT_GT(hit[int(m)], 0) << "no kill came " << kMomentNames[int(m)];
}

INSTANTIATE_TEST_SUITE_P(Shards, KillsInPlay, testing::Range(0, KillsInPlay::kShards),
                         [](const auto& info) { return "shard" + std::to_string(info.param); });

} // namespace
