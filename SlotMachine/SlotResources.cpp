// The game's own resources: its strings, menus and accelerators, and its version strings.
// The icon and the cabinet's tile picture are embedded from the data pipeline's output.
#include "plat/resource.h"

namespace {

using namespace plat::AccelFlag;
using plat::MenuFlag::Separator;

// Ids may have gaps; 3 to 6 are not defined here. String 1 ends in a colon and a space, so text
// put after it needs no separator of its own.
const plat::StringResource kStrings[] = {
    {1, "Cannot start Tavrin Slots: "},
    {2, "Fatal Error"},
    {7, "Ivory Felt Classic [Tavrin Slots]"},
    {8, "Tavrin Slots"},
};

// Virtual-key codes of the keys the table names.
constexpr std::uint16_t kSpace = 0x20;
// The numeric pad's 1 has its own virtual-key code, different from that of the top row's '1'
// (0x31), so Ctrl+1 needs a second entry to work from both keys.
constexpr std::uint16_t kNumPad1 = 0x61;
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kF4 = 0x73;
constexpr std::uint16_t kF5 = 0x74;

// Each entry is flags, key and command id. With VirtKey the key is a virtual-key code, and for
// digits and capital letters that code equals the character, so '1' and 'M' can be written
// directly; a small letter would name a different key. Two entries may share an id: Space and
// Ctrl+M both give 4002.
const plat::AccelEntry kKeys[] = {
    {VirtKey | Control, '1', 4001}, {VirtKey | Control, kNumPad1, 4001},
    {VirtKey, kSpace, 4002},        {VirtKey | Control, 'M', 4002},
    {VirtKey | Control, 'S', 4003}, {VirtKey | Control, 'C', 4004},
    {VirtKey | Control, 'Q', 4006}, {VirtKey, kF1, 4026},
    {VirtKey | Shift, kF1, 4027},   {VirtKey | Control, 'I', 4040},
    {VirtKey | Control, 'L', 4043}, {VirtKey | Control, 'B', 4050},
    {VirtKey | Control, 'O', 4057}, {VirtKey | Control, 'N', 4061},
    {VirtKey, kF5, 4062},           {VirtKey | Control, 'T', 4063},
    {VirtKey, kF4, 4064},
};
const plat::AccelTableResource kAccelerators[] = {{2001, kKeys}};

// The text after \t is only displayed. The key itself works through kKeys, so a changed shortcut
// has to be changed in both places, as with Ctrl+L and 4043.
const plat::MenuItemResource kGameItems[] = {
    {"&Select Machine...\tCtrl+L", 4043},
    {"&Players...\tCtrl+N", 4061},
    {"Show Player Stats...\tCtrl+T", 4063},
    {"", 0, Separator},
    {"&Quit\tCtrl+Q", 4006},
};
// The same with the simulation; no menu bar loads it.
const plat::MenuItemResource kGameItemsSimulate[] = {
    {"&Select Machine...\tCtrl+L", 4043},
    {"&Players...\tCtrl+N", 4061},
    {"Show Player Stats...\tCtrl+T", 4063},
    {"Si&mulate", 4040},
    {"", 0, Separator},
    {"&Quit\tCtrl+Q", 4006},
};
// A popup is an item with id 0 whose fourth field is its item list. kCommands and kOptions have no
// such wrapper and are flat lists.
const plat::MenuItemResource kGame[] = {{"&Game", 0, 0, kGameItems}};
const plat::MenuItemResource kGameSimulate[] = {{"&Game", 0, 0, kGameItemsSimulate}};
const plat::MenuItemResource kCommands[] = {
    {"&Bet One\tCtrl+1", 4001},  {"Bet &Max\tSpace", 4002}, {"&Spin\tCtrl+S", 4003},
    {"&Cash Out\tCtrl+C", 4004}, {"", 0, Separator},        {"Show Bottom Panel\tCtrl+B", 4050},
};
// 4056 has no entry in kKeys, so its text shows no shortcut.
const plat::MenuItemResource kOptions[] = {
    {"&Sound", 4056},
    {"&Preferences...\tCtrl+O", 4057},
};
const plat::MenuItemResource kHelpItems[] = {
    {"&Game Help\tF1", 4026},   {"&Contents\tShift+F1", 4027},
    {"&How To Use Help", 4029}, {"", 0, Separator},
    {"About...", 4030},
};
const plat::MenuItemResource kHelp[] = {{"&Help", 0, 0, kHelpItems}};

const plat::MenuResource kMenus[] = {
    {2002, kGameSimulate}, {2003, kGame}, {2004, kCommands}, {2005, kHelp}, {2006, kOptions},
};

const plat::VersionString kVersionStrings[] = {
    {"ProductName", "Tavrin Slots"},
    {"ProductVersion", "1.0"},
    {"FileVersion", "1.0.0"},
};
// The block name is the Win32 language and code page pair in hex: 0409 is US English and 04E4 is
// code page 1252.
const plat::VersionBlock kVersion[] = {{"040904E4", kVersionStrings}};

const plat::ResourceTable kTable = {
    .strings = kStrings,
    .accelerators = kAccelerators,
    .menus = kMenus,
    .version = kVersion,
};

// The constructor receives the table during static initialization, so no function has to be called
// to register it. It stays below the arrays because objects in one source file are initialized in
// the order of their definitions.
const plat::ResourceRegistration g_registration(kTable);

} // namespace
