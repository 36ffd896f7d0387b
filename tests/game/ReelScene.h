#pragma once
// A machine of the catalogue on the cabinet view in the game's main frame, on the headless
// backend with the virtual clock: the data tree the build writes (the tests run in it), the
// palette of the colour mode, the reels the machine makes, a mixer on the fake audio device,
// and time run as the message loop would run it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "GameColorMode.h"
#include "GameFixture.h"
#include "GameMenus.h"
#include "GameRandom.h"
#include "GameState.h"
#include "MachineCatalogue.h"
#include "PlayerSettings.h"
#include "zBitMap.h"
#include "zError.h"
#include "zMachineInfo.h"
#include "zPalette.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zReel.h"
#include "zReelSymbol.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSndMixer.h"
#include "zSpriteControl.h"
#include "zTimer.h"

class ReelScene : public GameTest {
protected:
    static constexpr int kCabinetWidth = 1024;
    static constexpr int kCabinetHeight = 690;

    void SetUp() override {
        GameTest::SetUp();
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(DATA_TREE_DIR);
        zSpriteControl::registerClass(nullptr);
        // The game's data lies beside the plug-in.
        makeFrame(true, &slotModule);
        frame->setVisible(true);
        checkMenuCommand(frame, kSoundCommand, true);
        playerSettings().clear();
        GameState& game = gameState();
        game.mainWindow = frame;
        game.appActive = true;
        mixer = new zSndMixer();
        game.mixer = mixer;
        game.runningSounds = &sounds;
        setGameRandom(&random);
    }
    void TearDown() override {
        unload();
        setGameRandom(nullptr);
        GameState& game = gameState();
        game.runningSounds = nullptr;
        game.mixer = nullptr;
        mixer->destroy();
        mixer = nullptr;
        game.mainWindow = nullptr;
        playerSettings().clear();
        setGameColorMode(15);
        std::filesystem::current_path(oldDir_);
        GameTest::TearDown();
    }

    // Machine id in colour mode 8 or 15 on a fresh view, with its reels; made is the machine
    // (null: the catalogue's own class).
    // The cabinet's load makes the reels; without reels the test does not insist on them and
    // calls LoadMachineImages itself, which replaces them.
    void load(int id, int mode, zSlotMachine* made = nullptr, bool reels = true) {
        try {
            loadOrThrow(id, mode, made, reels);
        } catch (const zError& e) {
            FAIL() << "machine " << id << ": " << e.getMessage().c_str() << " " << e.getValue();
        }
    }
    void loadOrThrow(int id, int mode, zSlotMachine* made, bool reels) {
        setGameColorMode(mode);
        palette = std::make_unique<zPalette>(dataFilePath("slots.pal"));
        machine.reset(made ? made : createMachine(id, nullptr));
        ASSERT_TRUE(machine);
        gameState().machine = machine.get();
        view = new zSlotContext(frame, 100, zRect(0, 0, kCabinetWidth, kCabinetHeight),
                                zSize(kCabinetWidth, kCabinetHeight), palette.get());
        ASSERT_TRUE(view->loadMachine(*machine->info));
        if (!reels)
            return;
        for (int r = 0; r < zReel::kReels; ++r)
            ASSERT_NE(zReel::reel(r), nullptr);
    }
    void unload() {
        // The machine takes its sprites off the view; then the view goes.
        machine.reset();
        gameState().machine = nullptr;
        delete view;
        view = nullptr;
        palette.reset();
    }

    // Moves the clock on by ms in steps, each followed by what the loop does while it waits:
    // messages and timers, then an idle pass (which times the reel timer's steps).
    void run(std::uint32_t ms, std::uint32_t step = 10) {
        for (std::uint32_t t = 0; t < ms; t += step) {
            backend.advance(std::min(step, ms - t));
            pump();
            app.processIdle(0);
            pump();
        }
    }
    // Runs until done() or the limit; false when the limit came first.
    bool runUntil(const std::function<bool()>& done, std::uint32_t limitMs,
                  std::uint32_t step = 10) {
        for (std::uint32_t t = 0; t < limitMs; t += step) {
            if (done())
                return true;
            run(step, step);
        }
        return done();
    }
    bool allSettled() const {
        for (const auto& r : machine->reels)
            if (!r.settled)
                return false;
        return true;
    }
    // A spin as the spin cycle makes it: the engine draws the stops, the reels start.
    void spin() {
        machine->SpinReelEngine();
        machine->StartReels();
    }
    static std::uint32_t now() { return zTimer::getCurTime(); }

    // The symbol picture of a stop, or null.
    static const zBitMap* pictureOf(const zReelSymbol* stop) {
        const auto& images = zReel::symbolImages();
        if (stop->image < 0 || static_cast<std::size_t>(stop->image) >= images.size())
            return nullptr;
        return images[static_cast<std::size_t>(stop->image)];
    }

    // Whether the reel window's centre row shows the stop's picture: every opaque pixel of the
    // picture centred on the row is that pixel in the reel's image (within the window).
    ::testing::AssertionResult centreShows(zReel& reel, const zReelSymbol* stop) const {
        const zBitMap* picture = pictureOf(stop);
        if (!picture)
            return ::testing::AssertionFailure() << "the stop has no picture";
        // 8-bit pictures are read as RGB555 through the game's palette, which they all use.
        for (const zBitMap* b : {picture, static_cast<const zBitMap*>(reel.image)})
            if (b->getBitmapType() != zBitMap::BT_15BIT)
                const_cast<zBitMap*>(b)->setMapping(palette.get(), zColor());
        const zSize size = picture->getSize();
        const int originY = reel.area.top - 2;
        const int top = zReel::centreY() - zReel::pictureHeight() / 2 - originY;
        const int firstRow = std::max(top, reel.area.top - originY);
        const int lastRow = std::min(top + size.height, reel.area.bottom - originY);
        const int width = std::min<int>(size.width, reel.area.width());
        unsigned short* want = picture->getStdImage(zRect(0, 0, size.width, size.height), false);
        unsigned short* got = reel.image->getStdImage(zRect(0, firstRow, width, lastRow), false);
        int wrong = 0;
        int compared = 0;
        for (int y = firstRow; y < lastRow; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned short w = want[(y - top) * size.width + x];
                if (w & 0x8000)
                    continue; // transparent in the picture
                ++compared;
                if (got[(y - firstRow) * width + x] != w)
                    ++wrong;
            }
        zApp::free(want);
        zApp::free(got);
        if (compared == 0)
            return ::testing::AssertionFailure() << "nothing of the picture to compare";
        if (wrong)
            return ::testing::AssertionFailure()
                   << wrong << " of " << compared << " pixels differ from image " << stop->image;
        return ::testing::AssertionSuccess();
    }

    zModule slotModule{zString(DATA_TREE_DIR "/Slot.so"), true};
    zRandom random{12345};
    zSndMixer* mixer = nullptr; // ended by destroy
    std::vector<int> sounds;
    std::unique_ptr<zPalette> palette;
    std::unique_ptr<zSlotMachine> machine;
    zSlotContext* view = nullptr;

private:
    std::filesystem::path oldDir_;
};
