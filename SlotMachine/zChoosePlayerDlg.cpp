/*
 * Lets the user pick, delete or create a player and makes the pick the host's current one. The
 * dialog runs inside its constructor, and the outcome reaches the creator through the chosen flag,
 * which New shares. A change of player follows a fixed order: the leave message for the old
 * player, the selection in the host, then the start message for the new one. With the right
 * profile entries all this happens during initialisation, without a choice by the user.
 */
#include "zChoosePlayerDlg.h"

#include "GameProfile.h"
#include "MainWindowServices.h"
#include "PlayerHost.h"
#include "PlayerManager.h"
#include "SessionTotals.h"
#include "zError.h"
#include "zListBox.h"
#include "zNewPlayerDlg.h"
#include "zSlotMainWnd.h"

namespace {

// The dialog now in existence, or null; set before go() so that it can be found while the dialog
// runs.
zChoosePlayerDlg* g_open = nullptr;

constexpr int kCancelId = 2;
constexpr std::int32_t kStartBankroll = 500000;

// The player travels as a pointer packed into the message's long argument.
void sendPlayerMessage(zWindow* main, short message, PlayerInfo* player) {
    main->sendUserMessage(message, 0, reinterpret_cast<long>(player));
}

// A player started from the dialogs begins with the base bankroll and the net of its records.
void giveStartBankroll(PlayerInfo& player) {
    player.baseBankroll = kStartBankroll;
    player.bankroll = kStartBankroll;
    player.recomputeBankroll();
}

} // namespace

zChoosePlayerDlg::zChoosePlayerDlg(zWindow* parent, int* chosen)
    : zDialogEx(parent, true), m_chosen(chosen) {
    *m_chosen = 1;
    g_open = this;
    m_result = go(kTemplate, false);
}

zChoosePlayerDlg::~zChoosePlayerDlg() {
    // Clears the pointer only if it is still this dialog's, so another one that has replaced it
    // stays registered.
    if (g_open == this)
        g_open = nullptr;
}

zChoosePlayerDlg* zChoosePlayerDlg::openDialog() {
    return g_open;
}

MainWindowServices& zChoosePlayerDlg::services() {
    // The cast gives null when the main window does not implement the services; throwing here
    // spares the callers a check.
    auto* s = dynamic_cast<MainWindowServices*>(getMain());
    if (!s)
        throw zError("Player dialog without the game's main window", 0, __FILE__, __LINE__);
    return *s;
}

bool zChoosePlayerDlg::onInitDialog() {
    // autoStart() has already destroyed the dialog when it returns true, so the list must not be
    // filled.
    if (autoStart())
        return true;
    PlayerHost& host = services().playerHost();
    PlayerInfo* current = host.currentPlayer();
    zListBox* list = listBox(ID_LIST);
    for (PlayerInfo* p : host.players()) {
        if (p->name != zSlotMainWnd::kReservedPlayer)
            list->add(p->name, 0);
    }
    const int count = list->getCount();
    if (count > 0) {
        // The first entry is selected when there is no current player or it is not listed. Names
        // are compared because the reserved player is left out, which shifts list positions
        // against the host's.
        short selected = 0;
        for (short i = 0; current && i < count; ++i) {
            if (list->getText(i) == current->name) {
                selected = i;
                break;
            }
        }
        list->select(selected);
    }
    center(false);
    return true;
}

// Returns false, with nothing changed, if StartPlayer is missing or 0, or if the last name is
// missing, empty, reserved or unknown to the host. The dialog then opens as usual.
bool zChoosePlayerDlg::autoStart() {
    long startPlayer = 0;
    zString name;
    if (!getProfileLong(zString("StartPlayer"), startPlayer) || startPlayer == 0)
        return false;
    if (!getProfileString(zString("LastPlayerName"), name) || name.length() == 0 ||
        name == zSlotMainWnd::kReservedPlayer)
        return false;
    MainWindowServices& s = services();
    PlayerHost& host = s.playerHost();
    PlayerInfo* player = host.findPlayer(name);
    if (!player)
        return false;
    giveStartBankroll(*player);
    zWindow* main = getMain();
    sendPlayerMessage(main, zSlotMainWnd::kPlayerLeaveMessage, host.currentPlayer());
    host.selectPlayer(player);
    sendPlayerMessage(main, zSlotMainWnd::kPlayerStartMessage, player);
    *m_chosen = 1;
    destroy(0);
    return true;
}

bool zChoosePlayerDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_OK:
        choose();
        return true;
    case ID_LIST:
        if (code == zListBox::DBLCLK) {
            choose();
            return true;
        }
        break;
    case ID_DELETE:
        deleteSelected();
        return true;
    case ID_NEW:
        runNewPlayer();
        return true;
    case ID_CANCEL:
    // The system's cancel id is handled beside the dialog's own button, so Escape also clears the
    // flag.
    case kCancelId:
        cancel();
        return true;
    default:
        break;
    }
    return zDialogEx::onCommand(id, code);
}

bool zChoosePlayerDlg::onClose(bool) {
    cancel();
    return false;
}

void zChoosePlayerDlg::cancel() {
    *m_chosen = 0;
    // A finished New can end the dialog with 1 too, so the creator has to read the flag and not
    // the result to recognise a cancel.
    destroy(1);
}

// Finds the player by the text of the selected entry; null without a selection or a match, which
// both callers check.
PlayerInfo* zChoosePlayerDlg::selectedPlayer() {
    zListBox* list = listBox(ID_LIST);
    const int selected = list->getSelected();
    if (selected < 0)
        return nullptr;
    return services().playerHost().findPlayer(list->getText(static_cast<short>(selected)));
}

void zChoosePlayerDlg::choose() {
    PlayerInfo* player = selectedPlayer();
    if (!player)
        return;
    MainWindowServices& s = services();
    PlayerHost& host = s.playerHost();
    PlayerInfo* current = host.currentPlayer();
    // Picking the current player again only closes the dialog: no messages are sent and the
    // bankroll is not reset.
    if (player != current) {
        zWindow* main = getMain();
        // After the current player was deleted there is nobody to leave.
        if (current)
            sendPlayerMessage(main, zSlotMainWnd::kPlayerLeaveMessage, current);
        host.selectPlayer(player);
        // Must come before the start message, so that its receiver finds the new bankroll.
        giveStartBankroll(*player);
        sendPlayerMessage(main, zSlotMainWnd::kPlayerStartMessage, player);
        s.showWaitCursor();
    }
    // Choosing a player is a choice even after a cancelled New had cleared the flag.
    *m_chosen = 1;
    destroy(0);
}

void zChoosePlayerDlg::deleteSelected() {
    PlayerInfo* player = selectedPlayer();
    if (!player)
        return;
    zListBox* list = listBox(ID_LIST);
    const int selected = list->getSelected();
    MainWindowServices& s = services();
    PlayerHost& host = s.playerHost();
    // The name is copied from the list before the entry goes, and player is not used again after
    // host.deletePlayer.
    const zString name = list->getText(static_cast<short>(selected));
    if (PlayerManager* manager = host.playerManager())
        manager->store(player->id, nullptr);
    // The session's totals are the current player's: another player's deletion keeps them,
    // or the current player's next booking would rebuild its record without its winnings.
    if (player == host.currentPlayer())
        s.sessionTotals() = SessionTotals{};
    host.deletePlayer(name);
    list->remove(static_cast<short>(selected));
    // Selects the entry that moved up into the gap, or the first if the last was deleted: with
    // three players, deleting index 1 selects 1, deleting index 2 selects 0. An empty list leads
    // straight to New.
    const int count = list->getCount();
    if (count > 0)
        list->select(static_cast<short>(selected < count ? selected : 0));
    else
        runNewPlayer();
}

void zChoosePlayerDlg::runNewPlayer() {
    { zNewPlayerDlg dialog(this, m_chosen); }
    // After a cancelled New the chooser stays open for another pick.
    if (*m_chosen == 0)
        return;
    setVisible(false);
    destroy(*m_chosen);
}
