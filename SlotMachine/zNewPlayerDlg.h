#pragma once
// Making a new player: a name of at most 20 characters, taken without leading and trailing
// white space; OK is enabled exactly while that name is not empty. A name the host already
// knows is only taken after the user agrees that the player starts over with $5,000.00 and
// no statistics.
//
// The dialog runs modally inside the constructor; the chosen flag becomes 1 when a player was
// started and 0 after Cancel, the end code 0 and 1. It sends the main window 4059 for the
// player who leaves and 4058 for the one who starts, the player in the long parameter, and
// hides the open choose-player dialog with itself. The creator deletes it. User-interface
// thread only.
#include "zDialogEx.h"

class MainWindowServices;

class zNewPlayerDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 808;
    static constexpr int kNameLimit = 20;
    enum { ID_NAME = 1037, ID_OK = 8051, ID_CANCEL = 8049 };

    zNewPlayerDlg(zWindow* parent, int* chosen);
    ~zNewPlayerDlg() override;

    int result() const { return m_result; }

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    // The close box and Escape cancel, as the Cancel button does.
    bool onClose(bool forced) override;

private:
    MainWindowServices& services();
    zString trimmedName();
    void create();
    void cancel();

    int* m_chosen;
    int m_result = 1;
};
