// Credits and coins of zSlotMachine: the timed credit count of a buy-in or a cash out, the
// sound sequences that pace it, the cash out with its coins falling into the tray, and the
// cutting short of what runs when the player clicks.
//
// The credit count and the coin fall are sequences that send their ticks (4013, 4020) to the
// main window, which hands them back through HandleCommand. The count belongs to the machine;
// each coin tick is a one-shot timer that its window deletes when it ends, so the machine
// only ever stops it and lets it clear its pointer.
#include "zSlotMachine.h"

#include <algorithm>
#include <cstdlib>

#include "GameBitmaps.h"
#include "GameMenus.h"
#include "GameRandom.h"
#include "GameState.h"
#include "ObjectSounds.h"
#include "PlayerSettings.h"
#include "SoundOptions.h"
#include "zBitMap.h"
#include "zCoinSprite.h"
#include "zMachineInfo.h"
#include "zMainFrame.h"
#include "zObjFile.h"
#include "zRandom.h"
#include "zReel.h"
#include "zSequence.h"
#include "zSequenceDef.h"
#include "zSlotContext.h"
#include "zSlotMainWnd.h"
#include "zSndMixer.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"
#include "zStepHRTimeout.h"
#include "zStepLabel.h"
#include "zStepLoop.h"
#include "zStepNotify.h"
#include "zTimerEx.h"

namespace {

// The count sequence, and the messages of the credit count, the coin fall and the cash out's end.
constexpr int kCreditCountId = 4010;
constexpr int kCashOutDone = 4005;
constexpr int kTimerExId = -1;
const char* const kCountLabel = "creditstart";

// The coin sound of "common.obl", once per coin of a small count.
constexpr std::uint32_t kLoopedSound = 0x20;
constexpr int kMostCoinsCounted = 10;
constexpr int kCountMs = 1500;
constexpr std::int16_t kCashOutSoundDelay = 40;

// The coin fall: the pictures of "common.obl" by coin value, how many sprites show a large
// cash out, the priority of the first coin (each later one lies behind it), and the ticks.
constexpr int kCoinPictures[][2] = {{25, 62}, {100, 63}, {500, 64}};
constexpr int kCoinValueSprite = 0x4017;
constexpr int kMostCoinSprites = 10;
constexpr int kManyCoinSprites = 25;
constexpr int kFirstCoinPriority = 20;
constexpr int kFirstCoinTickMs = 70;
constexpr int kCoinTickMs = 30;

// Where the bottom of a coin's reference sprite lies now; false when it is not there.
bool referenceBottom(long id, int& bottom) {
    zSprite* reference = zSlotMachine::CabinetSprite(static_cast<int>(id));
    if (!reference)
        return false;
    bottom = reference->getPosition().y + reference->getSize().height;
    return true;
}

// A one-shot coin tick to the main window, forgotten through slot when it ends.
void armCoinTick(zTimerEx*& slot, int ms) {
    zMainFrame* window = gameState().mainWindow;
    zSlotContext* view = zSlotMachine::CabinetView();
    if (!window || !view)
        return;
    auto* timer = new zTimerEx(ms, window, zSlotMachine::kCoinTickMessage, false, 0,
                               view->getContext(), kTimerExId);
    slot = timer;
    timer->watch(&slot);
}

} // namespace

void zSlotMachine::CountUpCredits(std::int32_t from, std::int32_t to, std::int32_t milliseconds) {
    countFinished = 0;
    if (from == to)
        return;
    zSlotContext* view = CabinetView();
    if (view)
        view->enableButtons(false);
    const std::int64_t distance = std::abs(static_cast<std::int64_t>(to) - from);
    const std::int64_t interval = std::max<std::int64_t>(5, milliseconds / distance);
    std::int64_t step = milliseconds > 0 ? interval * distance / milliseconds : distance;
    step = std::max<std::int64_t>(1, step);
    countStep = static_cast<std::int32_t>(to < from ? -step : step);
    // The meter starts from where the count starts (a cash out's bet joins the credits).
    SetCredits(from);
    ShowCredits(from, true);
    const long ticks = static_cast<long>((static_cast<std::int64_t>(to) - from) / countStep);
    creditTarget = to;

    delete countUpSequence;
    countUpSequence = nullptr;
    zMainFrame* window = gameState().mainWindow;
    if (!view || !window)
        return;
    // No end message: the count ends with its definition's sound sequence.
    auto* count = new zSequence(view->getContext(), kCreditCountId, nullptr, 0);
    zSndMixer* mixer = gameState().mixer;
    if (mixer && isSoundEnabled(SoundKind::Other))
        count->append(new zStepHRTimeout(static_cast<int>(mixer->getLatency())));
    count->append(new zStepLabel(zString(kCountLabel)));
    count->append(new zStepHRTimeout(static_cast<int>(interval)));
    count->append(new zStepNotify(window, kCreditTickMessage, 0));
    count->append(new zStepLoop(ticks, zString(kCountLabel)));
    countUpSequence = count;
    count->start(zString(""));
}

bool zSlotMachine::PrepareSequence(zSpriteDef* definition) {
    if (!definition || !definition->soundSequence ||
        (definition->id != kCreditSoundId && definition->id != kCashOutButton))
        return true;
    const std::int32_t coins = cashingOut ? credits + bet : creditTarget;
    if (coins > kMostCoinsCounted) {
        // A large count is timed; a buy-in was made timed when the machine started.
        if (cashingOut) {
            definition->flags |= zSpriteDef::TimedSound;
            definition->flags &= ~kLoopedSound;
        }
        return true;
    }
    // One coin sound per coin.
    definition->flags |= kLoopedSound;
    definition->flags &= ~static_cast<std::uint32_t>(zSpriteDef::TimedSound);
    zSequenceDef& sound = *definition->soundSequence;
    sound.items[0] = kCoinSound;
    sound.items[1] = kEndOfItems;
    sound.count = coins;
    return true;
}

void zSlotMachine::DisableControls() {
    if (mainWindow)
        for (int id : kPlayCommands)
            enableMenuCommand(mainWindow, id, false);
    for (int id : {kOverlayButton, kCashOutButton, kBetOneButton, kSpinButton, kBetMaxButton})
        SetButtonState(id, zSpriteButton::Disabled);
}

void zSlotMachine::CashOut() {
    // Set first: the sound sequence is fitted to the coins being cashed out.
    cashingOut = 1;
    if (zSlotContext* view = CabinetView()) {
        zSequenceDef sound{};
        std::fill(std::begin(sound.items), std::end(sound.items), kEndOfItems);
        std::fill(std::begin(sound.buttons), std::end(sound.buttons), kEndOfItems);
        sound.items[0] = kCoinSound;
        const std::uint16_t buttons[] = {kLeverId, kCashOutButton, kBetOneButton, kBetMaxButton,
                                         kSpinButton};
        std::copy(std::begin(buttons), std::end(buttons), sound.buttons);
        sound.delay = kCashOutSoundDelay;
        sound.count = kCountMs;
        // The view keeps nothing of the definition once the sequence is made.
        zSpriteDef definition;
        definition.id = kCashOutButton;
        definition.soundSequence = &sound;
        definition.flags = zSpriteDef::FromCommonLibrary | zSpriteDef::TimedSound;
        view->playSoundSequence(&definition);
    }
    zReel::stopAll();
    setPlayerLong("LastMachine", -1);
    OnButtonClick(kCashOutButton);
    DisableControls();
}

void zSlotMachine::DropCoins() {
    busy = 1;
    cashOutCoins = GetCredits() + bet;
    if (coinSprites) {
        for (zSprite* coin : *coinSprites)
            delete coin;
        delete coinSprites;
    }
    coinSprites = new std::list<zSprite*>();

    int pictureIndex = -1;
    for (const auto& [value, index] : kCoinPictures)
        if (coinValue == value)
            pictureIndex = index;
    if (pictureIndex < 0)
        return;
    zSlotContext* view = CabinetView();
    zSpriteContext* context = view ? view->getContext() : nullptr;
    zObjFile* common = zSlotContext::commonLibrary();
    zMachineInfo* layout = view ? view->definitions() : nullptr;
    if (context && common && layout && pictureIndex < common->getNumObjects()) {
        zBitMap* picture = createResourceBitmap(common, pictureIndex);
        const zSize size = picture->getSize();
        const zRect& drop = layout->coinDropArea;
        const zRect& tray = layout->coinTrayArea;
        // The coins lie on the tray's floor half a coin above its bottom edge, so that the
        // tray's front lip hides their lower part.
        const int floorY = tray.bottom - size.height / 2;
        int bottom = tray.bottom;
        referenceBottom(zSlotContext::kCabinetId, bottom);
        zSprite* coinPicture = CabinetSprite(kCoinValueSprite);
        const int fallUnit = coinPicture ? coinPicture->getSize().height : size.height;
        const int reach = std::max(1, tray.width() / 3);
        const int x = (drop.left + drop.right) / 2 - size.width / 2;
        zRandom& random = gameRandom();
        const int coins = cashOutCoins <= kMostCoinSprites ? cashOutCoins : kManyCoinSprites;
        for (int k = 0; k < coins; ++k) {
            const int direction = random.rand(2) != 0 ? 2 : -2;
            const int stepX = direction * (random.rand(4) + 1);
            const int stepY = std::max(1, fallUnit / (random.rand(2) != 0 ? 6 : 4));
            const int distance = random.rand(reach);
            const int travel = stepX < 0 ? -distance : distance;
            coinSprites->push_back(new zCoinSprite(
                picture, kFirstCoinPriority - k, zSlotContext::kCoinId, x, drop.top, floorY,
                context, zSlotContext::kCabinetId, bottom, stepX, stepY, travel));
        }
        picture->free();
    }
    CountUpCredits(cashOutCoins, 0, kCountMs);
    armCoinTick(cashOutSequence, kFirstCoinTickMs);
}

void zSlotMachine::MoveCoins() {
    int bottom = 0;
    if (!coinSprites || coinSprites->empty() ||
        !referenceBottom(static_cast<zCoinSprite*>(coinSprites->front())->referenceId, bottom))
        return;
    zRandom& random = gameRandom();
    for (zSprite* coin : *coinSprites)
        static_cast<zCoinSprite*>(coin)->tick(random, bottom);
    // One redraw shows every coin's step.
    CabinetView()->getContext()->update();
}

void zSlotMachine::CoinTick() {
    // Only the running coin fall re-arms itself; a stray tick starts nothing.
    if (!cashOutSequence || cashOutFinished)
        return;
    MoveCoins();
    armCoinTick(cashOutSequence, kCoinTickMs);
}

void zSlotMachine::FinishCashOut() {
    if (cashOutFinished)
        return;
    cashOutFinished = 1;
    if (zTimerEx* timer = cashOutSequence) {
        // Forgotten first: a window that does not delete it cannot leave it pointing here.
        cashOutSequence = nullptr;
        timer->watch(nullptr);
        timer->stop();
    }
    int bottom = 0;
    if (coinSprites && !coinSprites->empty() &&
        referenceBottom(static_cast<zCoinSprite*>(coinSprites->front())->referenceId, bottom)) {
        for (zSprite* coin : *coinSprites)
            static_cast<zCoinSprite*>(coin)->rest(bottom);
        CabinetView()->getContext()->update();
    }
    countFinished = 1;
    ShowCredits(0, true);
    if (zMainFrame* window = gameState().mainWindow)
        window->sendUserMessage(kCashOutDone, 0, 0);
}

void zSlotMachine::CreditCountTick() {
    if (countFinished)
        return;
    IsButtonEnabled(kBetMaxButton);
    credits += countStep;
    ShowCredits(GetCredits(), true);
}

void zSlotMachine::FinishCreditCount() {
    // Only a running count ends here. The start's own credit sound, which the buy-in's
    // replaces, ends before any count: it must not put the buy-in on the meter early.
    if (!countUpSequence)
        return;
    delete countUpSequence;
    countUpSequence = nullptr;
    countFinished = 1;
    SetCredits(creditTarget);
    ShowCredits(GetCredits(), true);
}

bool zSlotMachine::SkipAnimations() {
    stopRunningSounds();
    if (zSequence* running = winSequence) {
        StopWinSound();
        // Its end message deletes it and pays the rest; what is still pending is paid here.
        running->stop();
        CollectWin();
    }
    zSlotContext* view = CabinetView();
    if (view)
        if (zSprite* rotator = CabinetSprite(kFeatureSpriteId)) {
            view->stopSpriteSequence(kFeatureBlinkId);
            if (zSpriteDef* def = view->findDefinition(kFeatureSpriteId))
                rotator->setPriority(def->frontPriority);
        }
    if (cashOutSequence) {
        countFinished = 1;
        ShowCredits(creditTarget, true);
        if (view)
            view->stopSoundSequence();
        FinishButtonAction(kCashOutButton);
        return false;
    }
    if (countUpSequence) {
        countFinished = 1;
        ShowCredits(creditTarget, true);
        zSequence* sound = view ? view->soundSequence() : nullptr;
        if (sound && sound->getId() == kCreditSoundId) {
            // A looped count's end notice finishes it as it stops; a timed one is finished
            // here, once.
            view->stopSoundSequence();
            if (countUpSequence)
                FinishButtonAction(kCreditSoundId);
            view->setSysCursor(zWindow::CUR_ARROW);
        }
    }
    return busy == 0;
}
