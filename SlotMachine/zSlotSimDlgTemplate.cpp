// The simulation dialog's template, resource data of the plug-in. It stays hidden until it is
// filled in and placed.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zSlotSimDlg.h"

namespace {

using namespace tmpl;

constexpr std::uint32_t kLabel = Visible | StaticLeft;
constexpr std::uint32_t kEdit = Visible | Border | TabStop | AutoHScroll;
constexpr std::uint32_t kList =
    Visible | Border | TabStop | VScroll | ListNotify | NoIntegralHeight;
constexpr std::uint32_t kCheck = Visible | TabStop | AutoCheckBox;

// The order of the entries is the tab order, so Start comes first and Close last. The plain labels
// share the id 0xFFFF and cannot be told apart by it; the status text has an id of its own. The
// last four numbers are left, top, width and height: both lists end at 276 (68 + 208 and 7 + 269),
// just above the buttons at 280, and the results list ends at 284 + 325 = 609, inside the dialog's
// 616.
const plat::DialogItemResource kItems[] = {
    {"button", "&Start Simulation", zSlotSimDlg::ID_START,
     Visible | Group | TabStop | DefPushButton, 0, 205, 280, 100, 14},
    {"static", "Spins:", 0xFFFF, kLabel, 0, 7, 7, 20, 8},
    {"edit", "", zSlotSimDlg::ID_SPINS, kEdit | Number, 0, 7, 18, 54, 14},
    {"static", "Exepectations:", 0xFFFF, kLabel, 0, 7, 58, 68, 8},
    {"listbox", "", zSlotSimDlg::ID_EXPECTATIONS, kList, 0, 7, 68, 271, 208},
    {"static", "Static", zSlotSimDlg::ID_STATUS, kLabel, 0, 7, 286, 193, 8},
    {"listbox", "", zSlotSimDlg::ID_RESULTS, kList, 0, 284, 7, 325, 269},
    {"static", "Coins Played:", 0xFFFF, kLabel, 0, 73, 7, 44, 8},
    {"edit", "", zSlotSimDlg::ID_COINS, kEdit | Number, 0, 72, 18, 51, 14},
    {"static", "Append Output to File:", 0xFFFF, kLabel, 0, 133, 7, 72, 8},
    {"edit", "", zSlotSimDlg::ID_FILE, kEdit, 0, 131, 18, 144, 14},
    {"button", "&All machines", zSlotSimDlg::ID_ALL_MACHINES, kCheck, 0, 7, 41, 112, 10},
    {"button", "&Show Exact Probabilities", zSlotSimDlg::ID_EXACT, kCheck, 0, 131, 41, 112, 10},
    {"button", "&Close", zSlotSimDlg::ID_CLOSE, Visible | TabStop | PushButton, 0, 321, 280, 100,
     14},
};

const plat::DialogResource kDialogs[] = {
    {zSlotSimDlg::kTemplate, ModalDialog, 0, 0, 0, 616, 301, "Dialog", "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
// Nothing refers to this object by name: its construction during static initialisation is what
// passes the table on. It must stay below the table, as objects in one file are constructed in
// order.
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
