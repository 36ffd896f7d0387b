#pragma once
// The dialog from which a machine's return is measured: spins, coins a spin and a log file in,
// a simulation or the exact odds of the loaded machine run, the report shown in the result
// list. It can also set up a run over all machines for the machine start to carry on.
//
// A run keeps the dialog answering: it handles the waiting messages at every progress step and
// every few thousand spins, Start turns into Stop while it runs, and Stop, Escape or the close
// box cancel it there (the report then covers the spins done). Nothing starts a second run or
// ends the dialog while one runs; a close asked for meanwhile ends it once the run is over.
// Modal; user-interface thread only.
#include <cstdint>

#include "zDialogEx.h"

class zSlotMachine;

class zSlotSimDlg : public zDialogEx {
public:
    static constexpr unsigned short kTemplate = 805;
    enum {
        ID_ALL_MACHINES = 1008,
        ID_EXACT = 1010,
        ID_SPINS = 1022,
        ID_EXPECTATIONS = 1026,
        ID_STATUS = 1028,
        ID_RESULTS = 1029,
        ID_COINS = 1030,
        ID_FILE = 1032,
        ID_START = 8051,
        ID_CLOSE = 8049,
    };
    // The user message that starts a run as Start does.
    static constexpr int kStartMessage = 8051;
    // Posted to the main window when an all-machines run is set up and after each machine.
    static constexpr int kAllMachinesStep = 4044;

    // Runs on machine, the one the player sits at; go shows it.
    zSlotSimDlg(zWindow* parent, zSlotMachine& machine);
    ~zSlotSimDlg() override;

    // The most coins a spin may take; set before the dialog is shown.
    std::int32_t maxCoins = 0;

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    bool onUserMessage(short id, int wParam, long lParam, int& result) override;
    bool onClose(bool forced) override;

    bool running() const { return m_running; }

private:
    void start();
    void runMachine(int coins);
    // Handles what waits; false once the run is to stop.
    bool pump();
    // The end that Cancel and the close box give: the placement is kept first.
    void closeKeepingPlacement();
    void showBox(const zString& text);

    zSlotMachine& m_machine;
    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfterRun = false;
};
