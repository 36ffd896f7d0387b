#pragma once
// The machine selection dialog: the player picks one of the fifty machines, the stake and
// the coins to put into it (the buy-in), may edit the bankroll, keeps a hot list of favourite
// machines, opens a machine's help topic and may reset the statistics.
//
// The creator makes it, sets the machine to preselect and runs go(801, false); the end code is
// the chosen machine id (1..50) after OK, -1 after Cancel or Exit, 0 when the dialog was
// closed. After OK the stake and the buy-in are the choice; after Exit exitChosen() is set.
// OK books an edited bankroll and the buy-in through the main window.
//
// Money in the bankroll field is "$", blanks, an optional "-", whole dollars and at most two
// decimals; whatever else the player types is rewritten to the limit (the larger of $10000.00
// and the bankroll at the start), and amounts are taken from the text in exact cents.
//
// User-interface thread only.
#include <cstdint>
#include <optional>

#include "zDialogEx.h"

class MainWindowServices;
class zMachineListBox;

class zMachineDlg : public zDialogEx {
public:
    // The stakes in combo order.
    static constexpr int kStakeCents[3] = {25, 100, 500};
    static constexpr int kMaxBuyin = 500;
    // The limit of an edited bankroll unless the player started with more.
    static constexpr std::int64_t kBankrollLimitCents = 1000000;
    // What OK offers when the bankroll cannot buy one coin.
    static constexpr std::int64_t kTopUpCents = 500000;

    zMachineDlg(zWindow* parent, MainWindowServices& mainWindow);
    ~zMachineDlg() override;

    void setPreselectedMachine(int id) { m_preselected = id; }
    int preselectedMachine() const { return m_preselected; }
    int stakeCents() const { return m_stakeCents; }
    int buyin() const { return m_buyin; }
    bool exitChosen() const { return m_exitChosen; }
    bool hotOnly() const { return m_hotOnly; }

    bool onChar(int qualifiers, int key) override;
    void onDestroy() override;
    bool onCommand(int id, int code) override;
    bool onInitDialog() override;

    // The amount of a bankroll text in cents: blanks, an optional "$" with blanks after it,
    // an optional "-", digits, and an optional point with at most two digits; nothing when the
    // text is anything else.
    static std::optional<std::int64_t> parseMoney(const zString& text);
    // The bankroll as the field shows it: "$ 12.05", "$-3.40".
    static zString moneyText(std::int64_t cents);
    // The buy-in after an arrow step to value, rounded to the next round number in the
    // direction of the step.
    static int snapBuyin(int value, bool up);

private:
    // The hot list as stored: 54 characters, or empty when the stored text is anything else.
    static zString storedHotList();
    static bool anyHot(const zString& hotList);

    void fillList(bool hotOnly);
    void selectionChanged();
    // Marks a row in the stored hot list (made all '0' when none is stored); answers the list.
    zString markHot(int row, bool hot);
    void addToHotList();
    void deleteFromHotList();
    void applyStakeRule();
    int stakeIndex();
    int coinValue();
    void buyinNotice(int code);
    void updateBuyinRange();
    void filterBankrollText(bool update);
    void resetStats();
    void onOK();
    void onCancel();
    void onExit();
    void openHelp();
    // The catalogue row of the selected line; -1 when it is no machine or nothing is selected.
    int selectedRow();
    void showBankroll(std::int64_t cents);
    void forgetOpenDialog();

    MainWindowServices& m_main;
    int m_preselected = 0;
    int m_stakeCents = 0;
    int m_buyin = 0;
    std::int64_t m_startBankroll = 0; // cents
    int m_initialBuyin = -1;
    int m_initialStake = -1;
    int m_initialRow = -1;
    bool m_hotOnly = false;
    bool m_exitChosen = false;
    bool m_ready = false;
    bool m_filtering = false;
    zMachineListBox* m_list = nullptr;
};
