#pragma once
// Choosing one of the host's players: a list of every player but the game's reserved one,
// newest first, with New and Delete. With "StartPlayer" set and "LastPlayerName" naming a
// known player, that player starts at once and nothing is shown.
//
// The dialog runs modally inside the constructor and tells its creator through the chosen
// flag: 1 when a player was started or kept, 0 after Cancel. The end code is 0 after a player
// was started and 1 after Cancel or after a player made with New. A player change reaches
// the main window as user message 4059 (the player who leaves) and 4058 (the one who starts),
// the player in the long parameter. While it runs the dialog is the open choose-player dialog.
// The creator deletes it. User-interface thread only.
#include "zDialogEx.h"

class MainWindowServices;
struct PlayerInfo;

class zChoosePlayerDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 807;
    enum { ID_LIST = 1034, ID_NEW = 1035, ID_DELETE = 1036, ID_OK = 8051, ID_CANCEL = 8049 };

    zChoosePlayerDlg(zWindow* parent, int* chosen);
    ~zChoosePlayerDlg() override;

    int result() const { return m_result; }
    // The choose-player dialog that runs now, or null.
    static zChoosePlayerDlg* openDialog();

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    // The close box and Escape cancel, as the Cancel button does.
    bool onClose(bool forced) override;

private:
    MainWindowServices& services();
    bool autoStart();
    // The player the list's selection names, or null (no selection, or a name the host
    // does not know).
    PlayerInfo* selectedPlayer();
    void choose();
    void deleteSelected();
    void runNewPlayer();
    void cancel();

    int* m_chosen;
    int m_result = 1;
};
