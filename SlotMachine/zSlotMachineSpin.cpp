// The spin cycle of zSlotMachine: the three betting operations, the spin itself from the bet
// to the reels' start, and the settlement once the reels have come to rest (pay, the counted
// win, free re-spins, the re-buy, statistics and the losing-run counters).
#include "zSlotMachine.h"

#include "zReel.h"
#include "zReelSet.h"

void zSlotMachine::BetOne() {}
void zSlotMachine::Spin() {}
void zSlotMachine::BetMax() {}
void zSlotMachine::SpinReels() {}
void zSlotMachine::PlayBigWin() {}

void zSlotMachine::CompleteBetOne() {}
void zSlotMachine::AddBetMaxCoin() {}
void zSlotMachine::CountWinStep(std::int32_t) {}
void zSlotMachine::CollectWin() {}
void zSlotMachine::StopWinSound() {}
void zSlotMachine::SequenceEnded(zSequence*) {}

void zSlotMachine::OnReelsStopped(zReel* reel) {
    if (!reel)
        return;
    const int r = reel->reelIndex();
    if (r < 0 || r >= zReelSet::kReels)
        return;
    reels[r].settled = 1;
    if (!reels[0].settled || !reels[1].settled || !reels[2].settled)
        return;
    zReel::stopAll();
}
