// Credits and coins of zSlotMachine: the timed credit count of a buy-in or a cash out, the
// sound sequences that pace it, the cash out with its coins falling into the tray, and the
// cutting short of what runs when the player clicks.
#include "zSlotMachine.h"

void zSlotMachine::CountUpCredits(std::int32_t, std::int32_t, std::int32_t) {}
bool zSlotMachine::PrepareSequence(zSpriteDef*) {
    return true;
}
void zSlotMachine::CashOut() {}
void zSlotMachine::DropCoins() {}
void zSlotMachine::MoveCoins() {}
bool zSlotMachine::SkipAnimations() {
    return true;
}

void zSlotMachine::CreditCountTick() {}
void zSlotMachine::CoinTick() {}
void zSlotMachine::FinishCreditCount() {}
void zSlotMachine::FinishCashOut() {}
