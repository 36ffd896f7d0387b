/*
 * Shows the current player's stored counters in a modeless dialog and starts them over on Reset.
 * The constructor records the dialog in g_open and greys its menu command before the window is
 * started; onInitDialog then fills, centres and shows it. Other code reaches it through openDialog
 * and calls refresh after a change. onDestroy undoes the record and the greying.
 */
#include "zPlayerStatsDlg.h"

#include <cstdio>
#include <cstdlib>

#include "GameMenus.h"
#include "MainWindowServices.h"
#include "OpenMachineDlg.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "ResetPlayerStats.h"
#include "zError.h"
#include "zFrame.h"

namespace {

zPlayerStatsDlg* g_open = nullptr;

// The machine selection dialog's own Reset.
constexpr int kMachineDlgReset = 1023;

long setting(const char* key) {
    // The result of the read is not tested, so the 0 stands for a setting that leaves value alone.
    long value = 0;
    getPlayerLong(key, value);
    return value;
}

// The format must hold exactly one %li. The longest text used here, a 19-digit number in "(%li)
// coins", takes 27 characters and fits.
zString formatted(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return zString(text);
}

} // namespace

zPlayerStatsDlg::zPlayerStatsDlg(zWindow* parent) : zDialogEx(parent, false) {
    g_open = this;
    enableMenuCommand(dynamic_cast<zFrame*>(parent), kShowCommand, false);
    go(kTemplate, false);
}

zPlayerStatsDlg::~zPlayerStatsDlg() {
    // Clears the record only if it still names this dialog, so a later one keeps its own.
    if (g_open == this)
        g_open = nullptr;
}

zPlayerStatsDlg* zPlayerStatsDlg::openDialog() {
    return g_open;
}

MainWindowServices& zPlayerStatsDlg::services() {
    auto* s = dynamic_cast<MainWindowServices*>(getMain());
    if (!s)
        throw zError("Player dialog without the game's main window", 0, __FILE__, __LINE__);
    return *s;
}

void zPlayerStatsDlg::refresh() {
    PlayerInfo* player = services().playerHost().currentPlayer();
    if (!player)
        return;
    setTitle(zString("Player Stats - [") + player->name + "]");
    setStaticText(ID_PLAYED, formatted("%li", setting("games played")));
    setStaticText(ID_WON, formatted("%li", setting("games won")));
    const long coins = setting("coins won");
    // A loss is shown in brackets without a sign: -25 reads "(25) coins".
    setStaticText(ID_NET, coins >= 0 ? formatted("%li coins", coins)
                                     : formatted("(%li) coins", std::labs(coins)));
}

bool zPlayerStatsDlg::onInitDialog() {
    refresh();
    center(false);
    setVisible(true);
    return true;
}

bool zPlayerStatsDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_RESET: {
        MainWindowServices& s = services();
        if (zDialogEx* machineDlg = openMachineDlg()) {
            // Its Reset refreshes this dialog too.
            machineDlg->onCommand(kMachineDlgReset, 0);
        } else {
            resetPlayerStats(s);
            refresh();
        }
        // Both ways of resetting change the bankroll, so its display is renewed after either.
        s.showBankroll();
        return true;
    }
    case ID_OK:
        onClose(false);
        return true;
    default:
        break;
    }
    return zDialogEx::onCommand(id, code);
}

void zPlayerStatsDlg::onDestroy() {
    if (g_open == this)
        g_open = nullptr;
    enableMenuCommand(dynamic_cast<zFrame*>(getParent()), kShowCommand, true);
    // Comes last, since the dialog deletes itself once its window is destroyed.
    zDialogEx::onDestroy();
}
