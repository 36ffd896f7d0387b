// The preferences' dialog template, resource data of the plug-in. Each group box and the first
// radio of its group start a group, and so does OK after the last one, so an automatic radio
// unchecks only its own group, the arrows stay inside it and Tab enters it once, on its checked
// radio. Tab follows the order of the items.
#include "DialogTemplateStyles.h"
#include "plat/resource.h"
#include "zSlotOptionsDlg.h"

namespace {

using namespace tmpl;

constexpr std::uint32_t kItem = Visible;
constexpr std::uint32_t kBox = Visible | Group | GroupBox;
constexpr std::uint32_t kCheck = Visible | TabStop | AutoCheckBox;
constexpr std::uint32_t kFirstRadio = Visible | Group | TabStop | AutoRadioButton;
constexpr std::uint32_t kRadio = Visible | AutoRadioButton;

const plat::DialogItemResource kItems[] = {
    {"button", "Sound Options", 0xFFFF, kBox, 0, 7, 58, 107, 67},
    {"button", "Reel Spi&nning Sounds", zSlotOptionsDlg::ID_SND_SPINNING, kCheck, 0, 13, 72, 96,
     10},
    {"button", "Reel &Stop Sounds", zSlotOptionsDlg::ID_SND_SPINSTOP, kCheck, 0, 13, 89, 96, 10},
    {"button", "&All Other Sounds", zSlotOptionsDlg::ID_SND_ALL, kCheck, 0, 13, 106, 96, 10},
    {"button", "Payouts", 0xFFFF, kBox, 0, 118, 7, 107, 45},
    {"button", "&True Payouts", zSlotOptionsDlg::ID_PAY_TRUE, kFirstRadio, 0, 126, 20, 93, 10},
    {"button", "Extra &High Payouts", zSlotOptionsDlg::ID_PAY_HIGH, kRadio, 0, 126, 34, 93, 10},
    {"button", "Starting Player", 0xFFFF, kBox, 0, 7, 7, 107, 45},
    {"button", "&Last Player", zSlotOptionsDlg::ID_LAST_PLAYER, kFirstRadio, 0, 16, 20, 93, 10},
    {"button", "&Prompt", zSlotOptionsDlg::ID_PROMPT, kRadio, 0, 16, 34, 93, 10},
    {"button", "Reel Speed", 0xFFFF, kBox, 0, 118, 58, 107, 67},
    {"button", "Nor&mal", zSlotOptionsDlg::ID_SPEED_NORMAL, kFirstRadio, 0, 127, 75, 91, 10},
    {"button", "Faste&r", zSlotOptionsDlg::ID_SPEED_FASTER, kRadio, 0, 127, 91, 91, 10},
    {"button", "&Fastest", zSlotOptionsDlg::ID_SPEED_FASTEST, kRadio, 0, 127, 107, 91, 10},
    {"button", "&OK", zSlotOptionsDlg::ID_OK, kItem | Group | TabStop | DefPushButton, 0, 57, 165,
     50, 14},
    {"button", "&Cancel", zSlotOptionsDlg::ID_CANCEL, kItem | TabStop | PushButton, 0, 124, 165, 50,
     14},
    {"button", "High Payout &Info", zSlotOptionsDlg::ID_HIGHPAY_INFO, kCheck, 0, 7, 131, 218, 10},
    {"button", "Display ban&kroll on screen", zSlotOptionsDlg::ID_SHOW_BANKROLL, kCheck, 0, 7, 145,
     218, 10},
};

const plat::DialogResource kDialogs[] = {
    {zSlotOptionsDlg::kTemplate, ModalDialog | Visible, 0, 0, 0, 232, 186, "Tavrin Slots Options",
     "MS Sans Serif", 8, kItems},
};

const plat::ResourceTable kTable{.dialogs = kDialogs};
const plat::ResourceRegistration kRegistration(kTable);

} // namespace
