#pragma once
// The current player's statistics (games played, games won, net coins won), with Reset,
// which starts both the statistics and the bankroll over. A modeless dialog: while it is
// open the main window's Show Player Stats (4063) is greyed and the dialog is the open
// statistics dialog, which the main window refreshes after every change. It deletes itself
// when its window is destroyed. User-interface thread only.
#include "zDialogEx.h"

class MainWindowServices;

class zPlayerStatsDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 811;
    static constexpr int kShowCommand = 4063;
    enum {
        ID_OK = 8051,
        ID_RESET = 1038,
        ID_NET = 1039,
        ID_PLAYED = 1040,
        ID_WON = 1041,
    };

    explicit zPlayerStatsDlg(zWindow* parent);
    ~zPlayerStatsDlg() override;

    // The statistics dialog that is open, or null.
    static zPlayerStatsDlg* openDialog();

    // Refills the dialog from the current player; nothing without one.
    void refresh();

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    void onDestroy() override;

private:
    MainWindowServices& services();
};
