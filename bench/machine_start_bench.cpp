// OK in the machine selection to the new cabinet's first frame, on the game's real main window
// over the host's player services, headless: Ctrl+L opens the selection over the machine that
// plays (the one selected), a key moves to the machine's line, Return presses OK, and the time
// runs from the moment the Return key reaches the program (the backend hands it over) to the
// first screen the backend is given once the new machine stands with its reels loaded. Against it,
// in the same run, decoding that machine's object library alone: the library opened and every
// record read out and decoded, nothing else. Argument: the machine's id.
//
// A sample of ten machines spread over the catalogue is measured; MACHINE_START_ALL=1 measures
// all fifty.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "GameColorMode.h"
#include "MachineCatalogue.h"
#include "MachineListRows.h"
#include "OpenMachineDlg.h"
#include "plat/headless.h"
#include "plat/msg.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "PlayerDatabase.h"
#include "PlayerSettings.h"
#include "RuntimeObject.h"
#include "TempDir.h"
#include "zApp.h"
#include "zMachineInfo.h"
#include "zObjFile.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSoundPlayer.h"
#include "zString.h"
#include "zTimerManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// The headless backend, noting when OK's key is handed to the program and when the first
// screen with the new cabinet is presented after it.
class TimingBackend : public plat::HeadlessBackend {
public:
    bool pollInput(plat::InputEvent& out) override {
        const bool got = HeadlessBackend::pollInput(out);
        if (got && out.kind == plat::InputKind::KeyDown && out.vk == plat::Key::Return && !ok)
            ok = Clock::now();
        return got;
    }
    void present(const plat::Rect& r, const std::uint32_t* pixels, int stride) override {
        HeadlessBackend::present(r, pixels, stride);
        // The selection ends before the machine that was playing goes; its screens until then
        // show the old cabinet.
        if (ok && !frame && window && !openMachineDlg() && window->machineId() == target &&
            window->machine() && window->machine()->ReelsLoaded())
            frame = Clock::now();
    }

    zSlotMainWnd* window = nullptr;
    int target = 0;
    std::optional<Clock::time_point> ok, frame;
};

// The game's main window with player "Ann" playing machine id, the game's data tree as the
// working folder, the player file and registry in a temporary folder.
class Game {
public:
    explicit Game(int id) {
        ::setenv("TAVRIN_CONFIG_DIR", config_.path().c_str(), 1);
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(MACHINE_START_DATA_DIR);
        backend.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 16});
        plat::installBackend(&backend);
        plat::resetQueue();
        app_ = std::make_unique<zApp>(zString("Tavrin Slots"));
        app_->setCurrentApp();
        db_ = std::make_unique<PlayerDatabase>(config_ / "players.dat");
        std::string error;
        if (!db_->load(error))
            return;
        game_ = CreateRuntimeObject(db_.get(), 0, nullptr);
        window = dynamic_cast<zSlotMainWnd*>(game_);
        if (!window)
            return;
        handle_ = window->getPeer();
        // The start-up chain (splash, player choice, selection) waits behind its first message:
        // the player is started here as the choice would start her.
        constexpr std::uint32_t splash = plat::Msg::App + zSlotMainWnd::kSplashMessage;
        plat::Message m;
        while (plat::peekMessage(
            m, plat::Peek::Remove,
            plat::Filter{reinterpret_cast<plat::Window>(handle_), splash, splash})) {
        }
        PlayerInfo* ann = db_->createPlayer(zString("Ann"), 21);
        window->sendUserMessage(zSlotMainWnd::kPlayerStartMessage, 0, reinterpret_cast<long>(ann));
        setPlayerLong("option.highpay2", 1);
        setPlayerLong("skip highpay warn", 1);
        // The machine resumes as at a start: quarters, 100 coins.
        setPlayerLong("LastMachine", id);
        setPlayerLong("zMachine.STAKES_COMBO", 0);
        setPlayerLong("zMachineDlg.LastBuyin", 100);
        window->selectMachine();
        settle();
    }
    ~Game() {
        if (window && zWindow::findWindow(handle_) == window)
            delete game_;
        run();
        db_.reset();
        zSoundPlayer::get().shutdown();
        zTimerManager::instance().shutdown();
        plat::resetWindows();
        plat::resetQueue();
        plat::installBackend(nullptr);
        app_.reset();
        std::filesystem::current_path(oldDir_);
        ::unsetenv("TAVRIN_CONFIG_DIR");
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool playing(int id) const {
        return window && window->machine() && window->machineId() == id &&
               window->machine()->ReelsLoaded();
    }
    // What waits handled as the program's loop handles it, the screen then shown.
    void run() {
        if (app_)
            app_->handleWaitingMessages();
    }
    // The clock on until the machine's buy-in has counted up and nothing runs.
    void settle() {
        for (int i = 0; i < 2000; ++i) {
            backend.advance(10);
            run();
            app_->processIdle(0);
            zSlotMachine* m = window ? window->machine() : nullptr;
            if (!m || (!m->spinning && !m->countUpSequence && !m->betOnePending && i > 50))
                break;
        }
        run();
    }
    // Ctrl+L; once the selection is up (the machine that plays selected in the whole list),
    // Up or Down to machine id's line and OK by Return. True when that machine then plays
    // and its first frame was seen.
    bool select(int id) {
        backend.ok.reset();
        backend.frame.reset();
        backend.window = window;
        backend.target = id;
        const int steps = lineOf(id) - lineOf(window->machineId());
        const plat::Ticks t = backend.now();
        backend.injectKeyAt(t, nullptr, plat::Key::Control, true);
        backend.injectKeyAt(t, nullptr, 'L', true);
        backend.injectKeyAt(t, nullptr, 'L', false);
        backend.injectKeyAt(t, nullptr, plat::Key::Control, false);
        for (int i = 0; i < std::abs(steps); ++i) {
            const std::uint32_t vk = steps > 0 ? plat::Key::Down : plat::Key::Up;
            backend.injectKeyAt(t + 50, nullptr, vk, true);
            backend.injectKeyAt(t + 50, nullptr, vk, false);
        }
        backend.injectKeyAt(t + 50, nullptr, plat::Key::Return, true);
        backend.injectKeyAt(t + 50, nullptr, plat::Key::Return, false);
        for (int i = 0; i < 200 && !backend.frame; ++i) {
            backend.advance(10);
            run();
        }
        return backend.ok && backend.frame && playing(id);
    }
    // The line of machine id in the whole list: a line a row, and an empty line before each
    // header but the first.
    static int lineOf(int id) {
        int line = 0;
        for (int row = 0; row < kMachineListRows; ++row, ++line) {
            if (machineListRow(row).id == id)
                return line;
            line += !machineListRow(row).isMachine() && row != 0;
        }
        return -1;
    }
    static int rowOf(int id) {
        for (int row = 0; row < kMachineListRows; ++row)
            if (machineListRow(row).id == id)
                return row;
        return -1;
    }
    // The machine on the next line after id's (the one before it for the last).
    static int neighbourOf(int id) {
        const int at = rowOf(id);
        for (int row = at + 1; row < kMachineListRows; ++row)
            if (machineListRow(row).isMachine())
                return machineListRow(row).id;
        for (int row = at - 1; row >= 0; --row)
            if (machineListRow(row).isMachine())
                return machineListRow(row).id;
        return id;
    }

    TimingBackend backend;
    zSlotMainWnd* window = nullptr;

private:
    TempDir config_;
    std::filesystem::path oldDir_;
    std::unique_ptr<zApp> app_;
    std::unique_ptr<PlayerDatabase> db_;
    RuntimeObject* game_ = nullptr;
    SYSTEM_INFO_STRUCT* handle_ = nullptr;
};

void BM_OkToCabinetFrame(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    Game game(id);
    if (!game.playing(id)) {
        state.SkipWithError("the machine did not start");
        return;
    }
    // Each time from its neighbour in the list: OK with the machine that plays would change
    // nothing and only close the selection.
    const int other = Game::neighbourOf(id);
    for (auto _ : state) {
        if (!game.select(other)) {
            state.SkipWithError("the neighbouring machine did not start");
            return;
        }
        game.settle();
        if (!game.select(id)) {
            state.SkipWithError("OK did not bring up the machine's cabinet");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(*game.backend.frame - *game.backend.ok).count());
        game.settle();
    }
}

// The machine's own object library, opened and decoded record by record.
void BM_DecodeMachineLibrary(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    Game game(id);
    const zMachineInfo* info = game.playing(id) ? game.window->machine()->info : nullptr;
    if (!info || !info->libraryName) {
        state.SkipWithError("the machine did not start");
        return;
    }
    const zString path = dataFilePath(info->libraryName);
    for (auto _ : state) {
        const auto start = Clock::now();
        zObjFile library(path);
        const int count = library.getNumObjects();
        int decoded = 0;
        for (int i = 0; i < count; ++i) {
            zObjFile::zObjType type = zObjFile::OBJ_NONE;
            int size = 0;
            if (void* block = library.getObject(i, type, size)) {
                benchmark::DoNotOptimize(block);
                zApp::free(block);
                ++decoded;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (decoded != count) {
            state.SkipWithError("a record of the library did not decode");
            return;
        }
    }
}

const bool registered = [] {
    const char* all = std::getenv("MACHINE_START_ALL");
    const bool every = all && std::string(all) == "1";
    for (int id = 1; id <= kMachineCount; id += every ? 1 : 5) {
        benchmark::RegisterBenchmark("BM_OkToCabinetFrame", BM_OkToCabinetFrame)
            ->Arg(id)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DecodeMachineLibrary", BM_DecodeMachineLibrary)
            ->Arg(id)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
