/*
 * Asks for a name and starts a player under it, all while the constructor runs. Commands lead to
 * create or cancel, and both write the caller's chosen flag before destroy ends the dialog. create
 * tells the main window that the current player leaves, then selects or makes the new one, sets
 * the bankroll and announces the start.
 */
#include "zNewPlayerDlg.h"

#include "GameStrings.h"
#include "MainWindowServices.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "zApp.h"
#include "zChoosePlayerDlg.h"
#include "zEdit.h"
#include "zError.h"
#include "zMsgBox.h"
#include "zSlotMainWnd.h"

namespace {

// The standard Windows id that Escape sends in a dialog.
constexpr int kCancelId = 2;
// In cents: 500000 is the $5,000.00 named in the confirmation.
constexpr std::int32_t kStartBankroll = 500000;

void sendPlayerMessage(zWindow* main, short message, PlayerInfo* player) {
    main->sendUserMessage(message, 0, reinterpret_cast<long>(player));
}

// Starting over: every record goes, so the bankroll is the base alone.
void dropRecords(PlayerInfo& player) {
    if (player.records) {
        for (PlayerRecord* r : *player.records)
            delete r;
        delete player.records;
        player.records = nullptr;
    }
    player.recomputeBankroll();
}

} // namespace

// go returns once the dialog has ended, so chosen must stay valid until then and holds the outcome
// afterwards.
zNewPlayerDlg::zNewPlayerDlg(zWindow* parent, int* chosen)
    : zDialogEx(parent, true), m_chosen(chosen) {
    *m_chosen = 1;
    m_result = go(kTemplate, false);
}

zNewPlayerDlg::~zNewPlayerDlg() = default;

MainWindowServices& zNewPlayerDlg::services() {
    auto* s = dynamic_cast<MainWindowServices*>(getMain());
    if (!s)
        throw zError("Player dialog without the game's main window", 0, __FILE__, __LINE__);
    return *s;
}

bool zNewPlayerDlg::onInitDialog() {
    enableButton(ID_OK, false);
    // The limit counts typed characters, so blanks trimmed later still use up some of the 20.
    edit(ID_NAME, false)->setTextLimit(kNameLimit);
    center(false);
    return true;
}

zString zNewPlayerDlg::trimmedName() {
    const zString text = getEditText(ID_NAME);
    char* copy = duplicateString(text.c_str());
    if (!copy)
        return zString("");
    // The name is built before the copy is freed, because the trimmed pointer can lead into that
    // copy.
    const zString name(trimLeft(trimRight(copy)));
    zApp::free(copy);
    return name;
}

bool zNewPlayerDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_NAME:
        // Runs on every notification of the field, whatever its code; a text of blanks alone keeps
        // OK disabled.
        enableButton(ID_OK, trimmedName().length() > 0);
        return true;
    case ID_OK:
        create();
        return true;
    case ID_CANCEL:
    case kCancelId:
        cancel();
        return true;
    default:
        break;
    }
    return zDialogEx::onCommand(id, code);
}

bool zNewPlayerDlg::onClose(bool) {
    cancel();
    return false;
}

void zNewPlayerDlg::cancel() {
    *m_chosen = 0;
    destroy(1);
}

void zNewPlayerDlg::create() {
    const zString name = trimmedName();
    // The reserved name is refused without a message and the dialog stays open.
    if (name.length() == 0 || name == zSlotMainWnd::kReservedPlayer)
        return;
    MainWindowServices& s = services();
    PlayerHost& host = s.playerHost();
    PlayerInfo* existing = host.findPlayer(name);
    // Taking an existing name throws that player's records away: the user says so first.
    if (existing &&
        zMsgBox::yesNo(zString("A player named \"") + name +
                           "\" already exists. That player will start over with $5,000.00 "
                           "and no statistics. Continue?",
                       zString("Please Confirm"), zMsgBox::MBRESULT_NO, false,
                       zMsgBox::MBICON_QUESTION) != zMsgBox::MBRESULT_YES)
        return;

    zWindow* main = getMain();
    // Sent before any record is dropped, since the player starting over may be the current one and
    // the receiver still finds the old records.
    if (PlayerInfo* current = host.currentPlayer())
        sendPlayerMessage(main, zSlotMainWnd::kPlayerLeaveMessage, current);
    PlayerInfo* player = existing;
    if (existing) {
        dropRecords(*existing);
        host.selectPlayer(existing);
    } else {
        player = host.createPlayer(name, zSlotMainWnd::kReservedPlayerKind);
    }
    // The host makes no player once its ids are spent: the dialog stays for another name or
    // Cancel rather than reporting a start that did not happen.
    if (!player)
        return;
    // The base is set before recomputing, so a restarted player, whose records are gone, comes out
    // at 500000 whatever the old base was.
    player->baseBankroll = kStartBankroll;
    player->bankroll = kStartBankroll;
    player->recomputeBankroll();
    sendPlayerMessage(main, zSlotMainWnd::kPlayerStartMessage, player);
    setVisible(false);
    if (zChoosePlayerDlg* choose = zChoosePlayerDlg::openDialog())
        choose->setVisible(false);
    s.showWaitCursor();
    *m_chosen = 1;
    destroy(0);
}
