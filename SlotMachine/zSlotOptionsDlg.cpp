/*
 * Fills the preference boxes from the player's stored settings when the dialog opens and writes
 * them back in apply, which only OK reaches; Cancel closes with nothing stored. The sound
 * switches, the bankroll display and the payout warning are stored inverted, 0 for playing or
 * shown. The static s_open names the open dialog from before its modal loop starts until its
 * window is destroyed.
 */
#include "zSlotOptionsDlg.h"

#include "GameMenus.h"
#include "GameProfile.h"
#include "GameState.h"
#include "PlayerSettings.h"
#include "SoundOptions.h"
#include "zGlyphSprite.h"
#include "zPayoutsWarningDlg.h"
#include "zSlotContext.h"

namespace {

// The main window's Sound switch: checked means sound on.
constexpr int kSoundCommand = 4056;

// The value starts as absent, so that is the answer when getPlayerLong writes nothing.
long playerLong(const char* key, long absent) {
    long value = absent;
    getPlayerLong(key, value);
    return value;
}

} // namespace

zSlotOptionsDlg* zSlotOptionsDlg::s_open = nullptr;

zSlotOptionsDlg::zSlotOptionsDlg(zWindow* parent) : zDialogEx(parent, true) {
    // Set before go, because the modal loop runs inside that call and openDialog must already
    // answer this dialog.
    s_open = this;
    try {
        go(kTemplate, false);
    } catch (...) {
        // A constructor that throws gets no destructor call, so without this the pointer would
        // dangle.
        s_open = nullptr;
        throw;
    }
}

zSlotOptionsDlg::~zSlotOptionsDlg() {
    if (s_open == this)
        s_open = nullptr;
}

void zSlotOptionsDlg::onDestroy() {
    // The window goes before the creator deletes the object, so the pointer is cleared here
    // already; the test leaves another dialog's pointer alone.
    if (s_open == this)
        s_open = nullptr;
    zDialogEx::onDestroy();
}

bool zSlotOptionsDlg::onInitDialog() {
    // A sound box shows whether that kind plays: all are off while the Sound switch is.
    setCheck(ID_SND_ALL, isSoundEnabled(SoundKind::Other));
    setCheck(ID_SND_SPINNING, isSoundEnabled(SoundKind::Spinning));
    setCheck(ID_SND_SPINSTOP, isSoundEnabled(SoundKind::SpinStop));

    setCheck(ID_HIGHPAY_INFO, playerLong("skip highpay warn", 0) == 0);
    if (playerLong("options.payouts.high", 0) == 1) {
        setCheck(ID_PAY_HIGH, true);
    } else {
        setCheck(ID_PAY_TRUE, true);
        enableButton(ID_HIGHPAY_INFO, false);
    }

    long startPlayer = 0;
    getProfileLong(zString("StartPlayer"), startPlayer);
    setCheck(startPlayer != 0 ? ID_LAST_PLAYER : ID_PROMPT, true);

    setCheck(ID_SHOW_BANKROLL, playerLong("option.bankroll.show", 0) != 1);

    // Any value other than 1 or 2 counts as normal, so one radio is checked whatever is stored.
    switch (playerLong("ReelSpeed", 0)) {
    case 1:
        setCheck(ID_SPEED_FASTER, true);
        break;
    case 2:
        setCheck(ID_SPEED_FASTEST, true);
        break;
    default:
        setCheck(ID_SPEED_NORMAL, true);
        break;
    }

    center(false);
    return true;
}

bool zSlotOptionsDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_PAY_TRUE:
    case ID_PAY_HIGH:
        // The warning only matters with extra-high payouts.
        enableButton(ID_HIGHPAY_INFO, getCheck(ID_PAY_HIGH));
        return true;
    case ID_OK:
        apply();
        return true;
    case ID_CANCEL:
        onClose(true);
        return true;
    default:
        return zDialogEx::onCommand(id, code);
    }
}

void zSlotOptionsDlg::apply() {
    zFrame* frame = mainFrame();
    const bool all = getCheck(ID_SND_ALL);
    const bool spinning = getCheck(ID_SND_SPINNING);
    const bool spinStop = getCheck(ID_SND_SPINSTOP);
    const bool any = all || spinning || spinStop;
    // Unchecking every kind turns the Sound switch off and keeps the kinds as they were, so
    // turning sound on again brings back the same kinds.
    auto storeKinds = [&] {
        // 0 means the kind plays: with only the spinning box checked the three values become 1, 0,
        // 1.
        setPlayerLong("option.snd.all", all ? 0 : 1);
        setPlayerLong("option.snd.spinning", spinning ? 0 : 1);
        setPlayerLong("option.snd.spinstop", spinStop ? 0 : 1);
    };
    if (isMenuCommandChecked(frame, kSoundCommand)) {
        if (any) {
            storeKinds();
        } else {
            checkMenuCommand(frame, kSoundCommand, false);
            setPlayerLong("snd.on", 1);
        }
    } else if (any) {
        // Sound was off and a kind is now wanted, so the switch goes on as well. Off with nothing
        // checked stores nothing.
        checkMenuCommand(frame, kSoundCommand, true);
        setPlayerLong("snd.on", 0);
        storeKinds();
    }

    // A disabled box stores 0 whatever it shows: uncheck it, then choose true payouts, and it
    // comes up checked the next time.
    setPlayerLong("skip highpay warn",
                  isEnabled(ID_HIGHPAY_INFO, TYPE_BUTTON) && !getCheck(ID_HIGHPAY_INFO) ? 1 : 0);
    setPlayerLong("ReelSpeed", getCheck(ID_SPEED_FASTER) ? 1 : getCheck(ID_SPEED_FASTEST) ? 2 : 0);

    const bool extraHigh = getCheck(ID_PAY_HIGH);
    if (extraHigh)
        delete new zPayoutsWarningDlg(this);
    setPlayerLong("options.payouts.high", extraHigh ? 1 : 0);

    setProfileLong(zString("StartPlayer"), getCheck(ID_LAST_PLAYER) ? 1 : 0);

    // 1 hides the cabinet's bankroll read-out; a cabinet on screen shows the change at once.
    const bool showBankroll = getCheck(ID_SHOW_BANKROLL);
    setPlayerLong("option.bankroll.show", showBankroll ? 0 : 1);
    if (zSlotContext* view = gameState().cabinetView) {
        if (zGlyphSprite* readout = view->bankrollReadout())
            readout->setPriority(showBankroll ? 100 : -1);
        view->showBankroll(true);
    }

    destroy(0);
}
