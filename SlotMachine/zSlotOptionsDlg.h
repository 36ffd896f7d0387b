#pragma once
// The preferences: reel speed, the three kinds of sound, the payout mode with its warning, the
// bankroll read-out and whether the game starts with the last player. Modal: the dialog runs
// inside its constructor and every choice is stored when the constructor returns; the creator
// then deletes it. Choices go to the current player's settings, the starting player to the
// profile. User-interface thread only.
#include "zDialogEx.h"

class zSlotOptionsDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 809;
    enum {
        ID_SND_ALL = 1011,
        ID_SND_SPINNING = 1013,
        ID_SND_SPINSTOP = 1015,
        ID_PAY_TRUE = 1025,
        ID_PAY_HIGH = 1027,
        ID_LAST_PLAYER = 1042,
        ID_PROMPT = 1043,
        ID_HIGHPAY_INFO = 1045,
        ID_SPEED_NORMAL = 1047,
        ID_SPEED_FASTER = 1048,
        ID_SPEED_FASTEST = 1049,
        ID_SHOW_BANKROLL = 1050,
        ID_OK = 8051,
        ID_CANCEL = 8049,
    };

    explicit zSlotOptionsDlg(zWindow* parent);
    ~zSlotOptionsDlg() override;

    // The preferences dialog that is open, or null.
    static zSlotOptionsDlg* openDialog() { return s_open; }

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    void onDestroy() override;

private:
    void apply();

    static zSlotOptionsDlg* s_open;
};
