// The cabinet of zSlotMachine: its sprites, buttons and meters as the view loads the
// machine, the machine's start, and finding and pressing its buttons.
#include "zSlotMachine.h"

#include "GameBitmaps.h"
#include "GameState.h"
#include "zBitMap.h"
#include "zObjFile.h"
#include "zSlotContext.h"

bool zSlotMachine::LoadDigitImages() {
    // Loaded once and kept: the meters and the bankroll readout share the table.
    constexpr int kFirstDigitRecord = 48; // '0'-'9', '$', '-', ',', '.' of "common.obl"
    zBitMap** digits = gameState().digitImages;
    if (digits[0])
        return true;
    zObjFile* common = zSlotContext::commonLibrary();
    if (!common)
        return false;
    for (int i = 0; i < GameState::kDigitGlyphs; ++i)
        digits[i] = createResourceBitmap(common, kFirstDigitRecord + i);
    return true;
}
int zSlotMachine::logoFrame(int) {
    return -1;
}
int zSlotMachine::ButtonAtPoint(const zPoint&) {
    return 0;
}
void zSlotMachine::CreateButtons() {}
void zSlotMachine::ToggleOverlay() {}
bool zSlotMachine::LoadCabinet() {
    return false;
}
bool zSlotMachine::StartMachine() {
    return false;
}
void zSlotMachine::ShowCredits(std::int32_t, bool) {}
void zSlotMachine::ShowBet(std::int32_t, bool) {}
void zSlotMachine::ShowPaid(std::int32_t, bool) {}
void zSlotMachine::ClickButton(int) {}
