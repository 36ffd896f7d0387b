// The player statistics dialog's template, resource data of the plug-in. It stays hidden
// until it is filled in and placed; the title is replaced then.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zPlayerStatsDlg.h"

namespace {

using namespace tmpl;

// Right-aligned labels.
constexpr std::uint32_t kStaticRight = 0x0002;
// Labels end at 27 + 64 = 91 and values start at 108, so each pair reads across a gap of 17 units.
constexpr std::uint32_t kLabel = Visible | kStaticRight;
constexpr std::uint32_t kValue = Visible | StaticLeft;
constexpr std::uint32_t kWarning = Visible | StaticCenter;

// The texts of the three value fields are placeholders that refresh overwrites; their ids must
// stay those of the dialog class. The fixed texts share 0xFFFF because no code addresses them.
const plat::DialogItemResource kItems[] = {
    {"button", "&OK", zPlayerStatsDlg::ID_OK, Visible | TabStop | DefPushButton, 0, 42, 90, 50, 14},
    {"button", "&Reset", zPlayerStatsDlg::ID_RESET, Visible | TabStop | PushButton, 0, 105, 90, 50,
     14},
    {"static", "Games Played:", 0xFFFF, kLabel, 0, 27, 38, 64, 8},
    {"static", "Games Won:", 0xFFFF, kLabel, 0, 27, 54, 64, 8},
    {"static", "Net Winnings:", 0xFFFF, kLabel, 0, 27, 68, 64, 8},
    {"static", "GamesPlayed", zPlayerStatsDlg::ID_PLAYED, kValue, 0, 108, 38, 64, 8},
    {"static", "GamesWon", zPlayerStatsDlg::ID_WON, kValue, 0, 108, 54, 64, 8},
    {"static", "NetWinnings", zPlayerStatsDlg::ID_NET, kValue, 0, 108, 68, 64, 8},
    {"static", "Warning: Clicking on \"Reset\" will reset both", 0xFFFF, kWarning, 0, 7, 7, 183, 9},
    {"static", "the player stats and the bankroll.", 0xFFFF, kWarning, 0, 7, 17, 183, 8},
};

// The buttons span 42 to 92 and 105 to 155, which leaves 42 units on either side of the 197 unit
// width.
const plat::DialogResource kDialogs[] = {
    {zPlayerStatsDlg::kTemplate, ModalDialog, 0, 0, 0, 197, 111, "Dialog", "MS Sans Serif", 8,
     kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
// Needs kTable, and through it kDialogs and kItems, so the four are declared in this order.
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
