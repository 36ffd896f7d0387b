#include "zSlotContext.h"

#include "GameColorMode.h"
#include "GameState.h"
#include "zBitMap.h"
#include "zObjFile.h"
#include "zSprite.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"

#include "zMachineInfo.h"

zSlotContext::zSlotContext(zWindow* mainWindow, int id, const zRect& bounds,
                           const zSize& displaySize, const zPalette* palette)
    : zSpriteControl(mainWindow, id, bounds, displaySize, palette, gameColorMode()) {
    for (zBitMap*& glyph : gameState().digitImages)
        glyph = nullptr;
}

zSlotContext::~zSlotContext() {
    unloadMachine();
    for (zBitMap*& glyph : gameState().digitImages) {
        if (glyph)
            glyph->free();
        glyph = nullptr;
    }
    if (gameState().cabinetView == this)
        gameState().cabinetView = nullptr;
}

void zSlotContext::onSize(ShowState state, const zSize& clientSize) {
    zSpriteControl::onSize(state, clientSize);
}

bool zSlotContext::onMouseDown(int button, int keys, const zPoint& at) {
    return zSpriteControl::onMouseDown(button, keys, at);
}

bool zSlotContext::onMouseUp(int button, int keys, const zPoint& at) {
    return zSpriteControl::onMouseUp(button, keys, at);
}

bool zSlotContext::onMouseMove(int keys, const zPoint& at) {
    return zSpriteControl::onMouseMove(keys, at);
}

bool zSlotContext::onUserMessage(short id, int wParam, long lParam, int& result) {
    return zSpriteControl::onUserMessage(id, wParam, lParam, result);
}

zSprite* zSlotContext::findDefAt(const zPoint&, std::uint32_t) {
    return nullptr;
}

void zSlotContext::unloadMachine() {
    gameState().cabinetView = this;
}

void zSlotContext::removeSprite(long id) {
    delete getContext()->findSprite(id);
}

void zSlotContext::playImageSequence(zSpriteDef*) {}
void zSlotContext::playDefSound(int) {}
void zSlotContext::playSoundSequence(zSpriteDef*) {}
void zSlotContext::enableButtonList(const std::uint16_t*, bool) {}
void zSlotContext::enableButtons(bool) {}

bool zSlotContext::loadMachine(const zMachineInfo&) {
    return false;
}

bool zSlotContext::onReelStop(zReel*, int) {
    return false;
}

void zSlotContext::onReelsStopped(zReel*) {}
void zSlotContext::stopSpriteSequence(int) {}
void zSlotContext::stopSoundSequence() {}

zSpriteDef* zSlotContext::findDefinition(int id) const {
    if (!m_definitions || !m_definitions->spriteDefs)
        return nullptr;
    for (zSpriteDef** d = m_definitions->spriteDefs; *d; ++d)
        if ((*d)->id == id)
            return *d;
    return nullptr;
}

void zSlotContext::setButtonState(zSpriteDef*, int) {}
void zSlotContext::showBankroll(bool) {}
void zSlotContext::timerPopped(zTimer&) {}

zObjFile* zSlotContext::commonLibrary() {
    return gameState().commonLibrary;
}

zString zSlotContext::formatThousands(std::uint64_t) {
    return zString("");
}

zString zSlotContext::bankrollText(std::int64_t) {
    return zString("");
}
