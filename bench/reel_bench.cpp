// One 30 ms frame of the three reels spinning on a machine's 1024 x 690 cabinet, as the reel
// timer's message runs it: each reel's tick (moving its strip and drawing its window), the
// cabinet view's context update and the copy to the window. Against it, in the same run, a
// memcpy of the whole cabinet frame at the colour mode's depth. Argument: colour mode 8 or 15.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameColorMode.h"
#include "GameRandom.h"
#include "GameState.h"
#include "MachineCatalogue.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zMachineInfo.h"
#include "zMainFrame.h"
#include "zModule.h"
#include "zPalette.h"
#include "zRandom.h"
#include "zReel.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSpriteContext.h"
#include "zSpriteControl.h"
#include "zString.h"
#include "zTimer.h"

namespace {

constexpr int kW = 1024, kH = 690;
constexpr int kMachine = 7;

template <typename Body>
void withSpinningReels(benchmark::State& state, int mode, Body body) {
    plat::HeadlessBackend backend;
    backend.setScreen(plat::ScreenInfo{1280, 1024, plat::Rect{0, 0, 1280, 1024}, 32});
    plat::installBackend(&backend);
    plat::resetQueue();
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(REEL_BENCH_DATA_DIR);
    {
        zApp app{zString("Bench")};
        app.setCurrentApp();
        // The game's data lies beside the plug-in.
        zModule slot{zString(REEL_BENCH_DATA_DIR "/Slot.so"), true};
        zSpriteControl::registerClass(nullptr);
        setGameColorMode(mode);
        zRandom random(7);
        setGameRandom(&random);
        auto* frame = new zMainFrame(&app, &slot, zRect(0, 0, 1100, 800), 0, zString("B"), 0);
        frame->setVisible(true);
        gameState().mainWindow = frame;
        {
            zPalette palette(dataFilePath("slots.pal"));
            std::unique_ptr<zSlotMachine> machine(createMachine(kMachine, nullptr));
            gameState().machine = machine.get();
            auto* view = new zSlotContext(frame, 100, zRect(0, 0, kW, kH), zSize(kW, kH), &palette);
            if (!view->loadMachine(*machine->info) || !machine->LoadMachineImages()) {
                state.SkipWithError("the machine did not load");
            } else {
                machine->StartReels();
                // Past the wind-up: all three spin at full speed.
                for (int i = 0; i < 14; ++i) {
                    backend.advance(zReel::kTickMs);
                    zReel::tickAll();
                }
                body(state, backend, *view);
                zReel::stopAll();
            }
            machine.reset();
            gameState().machine = nullptr;
            delete view;
        }
        gameState().mainWindow = nullptr;
        delete frame;
        setGameRandom(nullptr);
        setGameColorMode(15);
    }
    std::filesystem::current_path(oldDir);
    plat::resetQueue();
    plat::resetWindows();
    plat::installBackend(nullptr);
}

void BM_ReelFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    withSpinningReels(state, mode,
                      [](benchmark::State& st, plat::HeadlessBackend& backend, zSlotContext& view) {
                          for (auto _ : st) {
                              backend.advance(zReel::kTickMs);
                              for (int r = 0; r < zReel::kReels; ++r)
                                  // Never long enough to stop: the reels go on spinning.
                                  zReel::reel(r)->startTime = zTimer::getCurTime();
                              zReel::tickAll();
                              view.getContext()->update();
                              benchmark::ClobberMemory();
                          }
                          if (zReel::reel(0)->state != zReel::Spinning)
                              st.SkipWithError("the reels stopped");
                      });
}
BENCHMARK(BM_ReelFrame)->Arg(8)->Arg(15)->Unit(benchmark::kMicrosecond);

void BM_CabinetFrameMemcpy(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kW) * kH * (state.range(0) == 8 ? 1 : 2);
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    unsigned char* out = to.data();
    const unsigned char* in = from.data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(out);
        std::memcpy(out, in, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CabinetFrameMemcpy)->Arg(8)->Arg(15)->Unit(benchmark::kMicrosecond);

} // namespace
