/*
 * Runs a simulation or an exact odds calculation on a machine, reporting into the dialog and an
 * optional log file. The run is a plain call inside runMachine; pump handles waiting messages
 * meanwhile, so buttons pressed during a run only set m_stop or m_closeAfterRun. For all machines,
 * start puts the settings into the shared AllMachinesRun, posts kAllMachinesStep to the main
 * window and closes. A dialog opened while that run is active copies the settings, starts itself
 * and posts the next step when done.
 */
#include "zSlotSimDlg.h"

#include <cstdio>

#include "AllMachinesRun.h"
#include "GameMessageBox.h"
#include "GameProfile.h"
#include "MachineListRows.h"
#include "PlayerSettings.h"
#include "zApp.h"
#include "zControlReport.h"
#include "zEdit.h"
#include "zFont.h"
#include "zListBox.h"
#include "zMachineInfo.h"
#include "zOutputFile.h"
#include "zSlotMachine.h"
#include "zStatic.h"

namespace {

const char* const kPlacement = "zSlotSimDlg";
const char* const kStartText = "&Start Simulation";
const char* const kStopText = "&Stop Simulation";
constexpr int kCancelId = 2;
constexpr unsigned kOkBox = 0x01;

// Opens the file for appending, as a run will, and writes text to it; false when it cannot
// be opened or written.
bool appendTo(const zString& name, const char* text) {
    zOutputFile file(name);
    if (!file.OpenFile(true, zFile::append))
        return false;
    const int size = static_cast<int>(std::char_traits<char>::length(text));
    // An empty text skips the write, so runMachine can pass one just to test that the log opens.
    const bool written = size == 0 || file.writeBytes(text, size) == size;
    file.close();
    return written;
}

} // namespace

zSlotSimDlg::zSlotSimDlg(zWindow* parent, zSlotMachine& machine)
    : zDialogEx(parent, true), m_machine(machine) {}

zSlotSimDlg::~zSlotSimDlg() = default;

bool zSlotSimDlg::onInitDialog() {
    if (!loadWindowPlacement(this, zString(kPlacement)))
        center(false);
    setVisible(true);
    update(true);

    setEditText(ID_SPINS, zString("100000"));
    setInt(ID_COINS, maxCoins);

    const zFont font(zFont::MODERN, 11, false, false);
    listBox(ID_EXPECTATIONS)->setFont(&font);
    listBox(ID_RESULTS)->setFont(&font);

    // The title the selection list gives the machine, so it reads the same even when the
    // machine's definitions could not be read.
    const int id = m_machine.info ? m_machine.info->machineId : 0;
    setTitle(zString("SlotMachine Simulation Dialog - [") + machineTitle(id) + zString("]"));

    zString fileName;
    if (!getPlayerString("simulate.fn", fileName) || fileName.empty())
        fileName = zString("simulate.txt");
    setEditText(ID_FILE, fileName);

    const AllMachinesRun& run = allMachinesRun();
    if (run.active) {
        setCheck(ID_EXACT, run.exactOdds);
        setCheck(ID_ALL_MACHINES, true);
        setInt(ID_SPINS, run.spins);
        setEditText(ID_FILE, run.fileName);
        enableControl(ID_COINS, TYPE_EDIT, false);
        // Posted rather than called, so onInitDialog returns before the long run begins.
        postUserMessage(kStartMessage, 0, 0);
    }
    return true;
}

bool zSlotSimDlg::onCommand(int id, int code) {
    switch (id) {
    case ID_ALL_MACHINES:
        // Every machine plays its own most coins.
        enableControl(ID_COINS, TYPE_EDIT, !getCheck(ID_ALL_MACHINES));
        return true;
    case ID_START:
        // While a run goes the button is its Stop.
        if (m_running)
            m_stop = true;
        else
            start();
        return true;
    case ID_CLOSE:
        if (!m_running)
            destroy(0);
        return true;
    case kCancelId:
        if (m_running) {
            // The calculation is still on the stack beneath this call, so the dialog must not
            // close here; runMachine closes it once the calculation returns.
            m_stop = true;
            m_closeAfterRun = true;
        } else {
            closeKeepingPlacement();
        }
        return true;
    default:
        return zDialogEx::onCommand(id, code);
    }
}

bool zSlotSimDlg::onUserMessage(short id, int wParam, long lParam, int& result) {
    if (id == kStartMessage) {
        result = 0;
        // start does not test m_running itself, so a second run inside the first is prevented
        // here.
        if (!m_running)
            start();
        return true;
    }
    return zDialogEx::onUserMessage(id, wParam, lParam, result);
}

bool zSlotSimDlg::onClose(bool forced) {
    // Even a forced close is refused during a run and only remembered for its end.
    if (m_running) {
        m_stop = true;
        m_closeAfterRun = true;
        return false;
    }
    return zDialogEx::onClose(forced);
}

void zSlotSimDlg::closeKeepingPlacement() {
    // The placement is saved first, while the window still exists.
    saveWindowPlacement(this, zString(kPlacement), false);
    onClose(true);
}

void zSlotSimDlg::showBox(const zString& text) {
    showMessageBox(text, zString(""), kOkBox);
}

void zSlotSimDlg::start() {
    const int coins = getInt(ID_COINS);
    AllMachinesRun& run = allMachinesRun();
    // Skipped when an all-machines run is already active: the dialog then plays its own machine as
    // a single run would.
    if (!run.active) {
        run.active = getCheck(ID_ALL_MACHINES);
        if (run.active) {
            run.exactOdds = getCheck(ID_EXACT);
            run.fileName = getEditText(ID_FILE);
            const char* header = "//==========================================================\n"
                                 "//     Tavrin Slots Simulation Log\n"
                                 "//==========================================================\n";
            if (run.fileName.empty() || !appendTo(run.fileName, header)) {
                showBox(zString("Cannot open file ") + run.fileName + zString(", Please correct."));
                edit(ID_FILE, false)->focus();
                return;
            }
            setPlayerString("simulate.fn", run.fileName);
            run.spins = getInt(ID_SPINS);
            // This dialog's own machine is not played from here; the main window takes the next
            // step after the message arrives.
            if (zWindow* main = getMain(); main && main != this)
                main->postUserMessage(kAllMachinesStep, 0, 0);
            closeKeepingPlacement();
            return;
        }
    }
    // With a maxBet of 3, the values 1 to 3 pass, while 0 and 4 get the box and nothing runs.
    if (coins < 1 || coins > m_machine.maxBet) {
        char text[96];
        std::snprintf(text, sizeof text, "Invalid bet amount (%i). Please correct (1-%i).", coins,
                      static_cast<int>(m_machine.maxBet));
        showBox(zString(text));
        return;
    }
    runMachine(coins);
}

void zSlotSimDlg::runMachine(int coins) {
    const zString fileName = getEditText(ID_FILE);
    // A log that cannot be written is the player's to correct before anything runs.
    if (!fileName.empty() && !appendTo(fileName, "")) {
        showBox(zString("Cannot open file ") + fileName + zString(", Please correct."));
        edit(ID_FILE, false)->focus();
        return;
    }
    const long spins = getInt(ID_SPINS);
    const bool exact = getCheck(ID_EXACT);

    listBox(ID_RESULTS)->clear();
    enableButton(ID_CLOSE, false);
    setButtonText(ID_START, zString(kStopText));
    m_running = true;
    // Cleared for each run, or an earlier Stop would make pump end this one at its first call.
    m_stop = false;
    // A guard object, so the flag and the button text are restored when the calculation throws as
    // well as when it returns.
    struct Unwind {
        zSlotSimDlg& d;
        ~Unwind() {
            d.m_running = false;
            d.setButtonText(ID_START, zString(kStartText));
        }
    } unwind{*this};

    zControlReport report(listBox(ID_RESULTS), staticControl(ID_STATUS), [this] { return pump(); });
    // Exact odds take no spin count, so the spins field has no effect on them.
    if (exact)
        m_machine.ComputeExactOdds(coins, &report, fileName);
    else
        m_machine.Simulate(spins, coins, &report, fileName);

    if (allMachinesRun().active) {
        if (zWindow* main = getMain(); main && main != this)
            main->postUserMessage(kAllMachinesStep, 0, 0);
        m_closeAfterRun = true;
    }
    enableButton(ID_CLOSE, true);
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        // The guard above has not run yet and onClose refuses while m_running is set, so the flag
        // must drop before closing.
        m_running = false;
        closeKeepingPlacement();
    }
}

bool zSlotSimDlg::pump() {
    // The messages handled here can re-enter onCommand or onClose and set m_stop, so it is read
    // only afterwards. A true answer from handleWaitingMessages stops the run as well.
    if (zApp* app = zApp::getCurrentApp(); app && app->handleWaitingMessages())
        m_stop = true;
    return !m_stop;
}
