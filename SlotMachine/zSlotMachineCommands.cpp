// The commands and notices zSlotMachine answers: the main window's commands and user
// messages, which buttons may be pressed, a button's start and the end of its sound or
// picture sequence.
#include <algorithm>
#include <cstdint>

#include "AllMachinesRun.h"
#include "GameColorMode.h"
#include "GameMenus.h"
#include "GameState.h"
#include "ObjectSounds.h"
#include "PlayerSettings.h"
#include "zGlyphSprite.h"
#include "zPayoutsWarningDlg.h"
#include "zSelectPayoutsDlg.h"
#include "zSequence.h"
#include "zSequenceDef.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"

namespace {

// A definition's sound record played as a loop of its items, not over a fixed time.
constexpr std::uint32_t kLoopedSound = 0x20;
constexpr int kBuyinMilliseconds = 1500;
// The first slot is the definition's own sound and one more is the end mark, so at most 13 coin
// sounds fit.
constexpr int kSequenceItems = 15;

// What the main window is asked for in simulation mode.
constexpr short kSimulateMessage = 4040;

constexpr int kLeverSoundA = 109;
constexpr int kLeverSoundB = 110;

void enableMenu(zSlotMainWnd* window, int id, bool enable) {
    if (window)
        enableMenuCommand(window, id, enable);
}

} // namespace

// More than a query: it also sets the matching menu command and, for bet max, the button's
// picture. Callers such as CreditCountTick and CountWinStep ignore the result and call it for that
// refresh, so credits, bet, busy and spinning must be up to date first.
bool zSlotMachine::IsButtonEnabled(int spriteId) {
    const bool ok = !busy;
    bool enabled = false;
    switch (spriteId) {
    case kBetOneButton:
        enabled = ok && credits >= 1 && bet < maxBet && !spinning;
        enableMenu(mainWindow, kBetOneCommand, enabled);
        return enabled;
    case kBetMaxButton:
        // The coins already bet count too: with maxBet 3, bet 1 and credits 1 the sum is 2 and the
        // button is off; with credits 2 it is on. A full bet still passes, and pressing then spins
        // without adding a coin.
        enabled = ok && bet <= maxBet && !spinning && credits + bet >= maxBet;
        if (auto* button = dynamic_cast<zSpriteButton*>(CabinetSprite(kBetMaxButton)))
            button->setState(enabled ? zSpriteButton::Normal : zSpriteButton::Disabled, true);
        enableMenu(mainWindow, kBetMaxCommand, enabled);
        return enabled;
    case kSpinButton:
    case kLeverId:
        enabled = ok && bet >= 1 && !spinning;
        enableMenu(mainWindow, kSpinCommand, enabled);
        return enabled;
    case kCashOutButton:
        // The credits are not looked at, so a cash out of 0 coins is accepted; CountUpCredits then
        // returns at once.
        enabled = ok && !spinning;
        enableMenu(mainWindow, kCashOutCommand, enabled);
        return enabled;
    case kOverlayButton:
        return true;
    default:
        return false;
    }
}

bool zSlotMachine::OnSpriteNotify(int spriteId) {
    if (spriteId == kLeverId) {
        SpinReels();
        return true;
    }
    if (spriteId == kFeatureBlinkId) {
        zSlotContext* view = CabinetView();
        zSpriteDef* def = view ? view->findDefinition(kFeatureSpriteId) : nullptr;
        zSprite* sprite = CabinetSprite(kFeatureSpriteId);
        if (def && sprite) {
            if (sprite->getPriority() != def->frontPriority)
                sprite->setPriority(def->frontPriority);
            sprite->update();
        }
        return true;
    }
    return false;
}

// The lever locks the controls and sounds here, but the reels start only when OnSpriteNotify
// receives kLeverId.
bool zSlotMachine::OnImageSequence(int definitionId) {
    if (definitionId != kLeverId)
        return true;
    DisableControls();
    if (zSlotContext* view = CabinetView())
        view->enableButtons(false);
    playObjSound(dataFilePath("common.obl"), randomBit == 1 ? kLeverSoundB : kLeverSoundA, false);
    return true;
}

bool zSlotMachine::OnButtonClick(int spriteId) {
    // DropCoins sets busy, so once a cash out has begun further clicks are refused here.
    if (busy)
        return false;
    zSlotContext* view = CabinetView();
    switch (spriteId) {
    case kBetOneButton:
        if (view)
            view->enableButtons(false);
        // No coin moves yet: CompleteBetOne moves it when FinishButtonAction is called for this
        // button.
        break;
    case kBetMaxButton: {
        if (!view)
            break;
        view->enableButtons(false);
        // One coin sound per coin that goes onto the bet, after the definition's own first.
        zSpriteDef* max = view->findDefinition(kBetMaxButton);
        zSpriteDef* one = view->findDefinition(kBetOneButton);
        if (!max || !max->soundSequence)
            break;
        zSequenceDef& record = *max->soundSequence;
        // With maxBet 5, bet 2 and credits 10, n is min(3, 10, 13) = 3: slots 1 to 3 get the coin
        // sound, slot 4 the end mark, and count becomes 4.
        const int n = std::min(std::min(maxBet - bet, credits), kSequenceItems - 2);
        if (n < 1 || !one || !one->soundSequence) {
            // The record belongs to the view's definition and keeps what an earlier click wrote,
            // so it is cut back to its first sound.
            record.items[1] = kEndOfItems;
            record.count = 1;
            break;
        }
        for (int i = 1; i <= n; ++i)
            record.items[i] = one->soundSequence->items[1];
        record.items[n + 1] = kEndOfItems;
        record.count = n + 1;
        break;
    }
    case kSpinButton:
        SpinReels();
        break;
    case kCashOutButton:
        DropCoins();
        break;
    default:
        break;
    }
    return true;
}

void zSlotMachine::FinishButtonAction(int spriteId) {
    switch (spriteId) {
    case kCreditSoundId: {
        // Going on here would enable the buttons and offer the payouts before the buy-in's count
        // has begun.
        if (replacingCreditSound)
            return;
        // This puts the final credits in place, which the bet max check below depends on.
        FinishCreditCount();
        if (zSlotContext* view = CabinetView())
            view->enableButtons(true);
        IsButtonEnabled(kBetMaxButton);
        // A simulated run goes on by message and skips the payout dialogs.
        if (allMachinesRun().active) {
            if (mainWindow)
                mainWindow->postUserMessage(kSimulateMessage, 0, 0);
            return;
        }
        OfferPayouts();
        return;
    }
    case kBetOneButton:
        CompleteBetOne();
        return;
    case kBetMaxButton:
    case kSpinButton:
        // A click on spin has already started the reels through OnButtonClick; without this test
        // the end of its sound would take the bet a second time.
        if (!spinning)
            SpinReels();
        return;
    case kCashOutButton:
        FinishCashOut();
        return;
    default:
        return;
    }
}

void zSlotMachine::OfferPayouts() {
    // Once in a run of the game: the choice of payouts while the player has not settled it
    // for good; then, the first time the start gets past that, the warning while the high
    // payouts are on.
    GameState& state = gameState();
    const bool first = !state.payoutChoiceOffered;
    state.payoutChoiceOffered = true;
    long settled = 0;
    // A missing setting counts as not settled. When this dialog is shown the warning waits for a
    // later call; when the choice is already settled, the same call goes on to the warning.
    if (first && !(getPlayerLong("option.highpay2", settled) && settled == 1)) {
        delete new zSelectPayoutsDlg(mainWindow);
        return;
    }
    if (state.payoutWarningShown)
        return;
    // Marked even when the high payouts turn out to be off, so switching them on later in the run
    // brings no warning.
    state.payoutWarningShown = true;
    long high = 0;
    if (getPlayerLong("options.payouts.high", high) && high == 1)
        delete new zPayoutsWarningDlg(mainWindow);
}

bool zSlotMachine::HandleCommand(int command, unsigned long wParam, long lParam) {
    // Commands and user messages alike arrive as 16-bit ids.
    switch (static_cast<std::int16_t>(command)) {
    case kBetOneCommand:
    case 4034:
        // The coin moves only when the click's sound ends, so betOnePending keeps a second request
        // from starting in between.
        if (!betOnePending && IsButtonEnabled(kBetOneButton))
            BetOne();
        return true;
    case kBetMaxCommand:
    case 4036:
        if (!betOnePending && IsButtonEnabled(kBetMaxButton) && mainWindow &&
            isMenuCommandEnabled(mainWindow, kBetMaxCommand)) {
            // The rest of a running win is paid first, so that CountWinStep does not raise the
            // credits while AddBetMaxCoin lowers them.
            if (winSequence) {
                StopWinSound();
                HandleCommand(kCollectMessage, 0, 0);
            }
            BetMax();
        }
        return true;
    case kSpinCommand:
    case 4035:
        if (IsButtonEnabled(kSpinButton))
            Spin();
        return true;
    case kCashOutCommand:
    case 4033:
        if (IsButtonEnabled(kCashOutButton))
            CashOut();
        return true;
    case 4032:
        if (IsButtonEnabled(kOverlayButton))
            ToggleOverlay();
        return true;
    case kBuyinMessage: {
        zSlotContext* view = CabinetView();
        zSpriteDef* def = view ? view->findDefinition(kCreditSoundId) : nullptr;
        if (!def || !def->soundSequence)
            return false;
        // Timed, the record's count means milliseconds; looped, it means coins. PrepareSequence
        // turns the definition back to looped for a buy-in of 10 coins or fewer.
        def->flags = (def->flags | zSpriteDef::TimedSound) & ~kLoopedSound;
        def->soundSequence->count = kBuyinMilliseconds;
        // The start's own play of the sound ends as this one replaces it: that end is not the
        // buy-in's, which comes when this one ends.
        replacingCreditSound = true;
        view->playDefSound(kCreditSoundId);
        replacingCreditSound = false;
        // The start has set the credits to 0: the meter counts from there up to the buy-in.
        CountUpCredits(0, creditTarget, kBuyinMilliseconds);
        return true;
    }
    case kCreditCountMessage: {
        IsButtonEnabled(kBetMaxButton);
        zSlotContext* view = CabinetView();
        if (view && view->soundSequence() && view->soundSequence()->getId() == kCreditSoundId) {
            view->stopSoundSequence();
            // Stopping the sound may already have finished the count through its end notice, which
            // clears countUpSequence; the test keeps the finish from running twice.
            if (countUpSequence) {
                FinishButtonAction(kCreditSoundId);
                view->setSysCursor(zWindow::CUR_ARROW);
            }
        }
        return true;
    }
    case kBetMaxCoinMessage:
        AddBetMaxCoin();
        return true;
    case kCreditTickMessage:
        CreditCountTick();
        return true;
    case kCoinTickMessage:
        CoinTick();
        // The result is false although the tick has been used, unlike the other count ticks.
        return false;
    case kWinStepMessage:
        // wParam is the step chosen by StartWinSequence; CountWinStep limits it to what is still
        // pending.
        CountWinStep(static_cast<std::int32_t>(wParam));
        return true;
    case kCollectMessage:
        CollectWin();
        return true;
    case kBigWinShowMessage:
    case kBigWinHideMessage:
        if (zSprite* sign = CabinetSprite(kBigWinSignId)) {
            sign->setVisible(static_cast<std::int16_t>(command) == kBigWinShowMessage);
            sign->update();
        }
        return true;
    case kSequenceFinishedMessage:
        // Ownership arrives with the message: lParam must be a zSequence made with new, or null,
        // and no pointer to it may be used afterwards.
        delete reinterpret_cast<zSequence*>(lParam);
        return true;
    default:
        return false;
    }
}
