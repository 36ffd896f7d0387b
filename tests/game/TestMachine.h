#pragma once
// A machine of the catalogue with the spin cycle's ends played by the test (tests only): a
// spin draws the stops and starts the reels; a settled spin is paid through the machine's own
// CalcPay (which counts a hold down) and, when a feature is pending, re-spun through the
// cabinet view's re-spin timer 300 ms later, as the spin cycle does.
#include <cstdint>

#include "GameState.h"
#include "zReel.h"
#include "zSlotContext.h"
#include "zTimer.h"

template <class Machine>
class TestMachine : public Machine {
public:
    explicit TestMachine(zSlotMainWnd* mainWindow = nullptr) : Machine(mainWindow) {
        this->lastBet = 1;
    }
    ~TestMachine() override {
        delete this->respinTimer;
        this->respinTimer = nullptr;
    }

    void SpinReels() override {
        ++spins;
        this->SpinReelEngine();
        this->StartReels();
    }
    // Only the reels' part of the settlement: the machine's own would also count the win.
    void OnReelsStopped(zReel* reel) override {
        this->reels[reel->reelIndex()].settled = 1;
        for (const auto& r : this->reels)
            if (!r.settled)
                return;
        zReel::stopAll();
        ++settlements;
        settledAt = zTimer::getCurTime();
        this->win = this->CalcPay();
        if (this->FeaturePending())
            this->respinTimer = new zTimer(300, gameState().cabinetView, 0, false);
    }

    int spins = 0;
    int settlements = 0;
    std::uint32_t settledAt = 0;
};
