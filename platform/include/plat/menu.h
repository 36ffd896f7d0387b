#pragma once
// Menus: menu bars and popup menus, their items, the window's menu bar and system menu, and
// the tracking loop that lets the user choose from them with the mouse or the keyboard.
//
// A menu is a list of items, each a command (an id), a separator, or an item that opens a
// submenu. Positions count from 0 in the menu's order. Handles carry a generation count, so a
// stale handle is refused. Everything here runs on the user-interface thread.
//
// While a menu is tracked, its owner window hears InitMenu (the bar or popup, once),
// InitMenuPopup (each popup as it opens), MenuSelect (each highlighted item, and
// 0xFFFF / no menu when the menus close), EnterIdle (wParam 2: a menu) when the queue is
// empty, MeasureItem and DrawItem for owner-drawn items; a choice arrives as Command (high
// word 0), or SysCommand for an item of the system menu.
#include <cstdint>
#include <string>

#include "plat/backend.h"
#include "plat/module.h"
#include "plat/msg.h"

namespace plat {

struct MenuTag;
using Menu = MenuTag*;

namespace Msg {
inline constexpr std::uint32_t InitMenu = 0x0116;
inline constexpr std::uint32_t InitMenuPopup = 0x0117;
// wParam: the item (its id, or its position when it opens a popup) in the low word, the
// MenuFlagBits of it in the high word; lParam: the menu. 0xFFFF with no menu: closed.
inline constexpr std::uint32_t MenuSelect = 0x011F;
inline constexpr std::uint32_t EnterMenuLoop = 0x0211;
inline constexpr std::uint32_t ExitMenuLoop = 0x0212;
} // namespace Msg

// System commands of the menus themselves.
namespace SysCmd {
// lParam: the character typed with Alt (0: Alt or F10 alone opens the bar).
inline constexpr WParam KeyMenu = 0xF100;
inline constexpr WParam MouseMenu = 0xF090;
} // namespace SysCmd

// An item's state.
namespace MenuState {
inline constexpr std::uint32_t Disabled = 0x0002; // cannot be chosen
inline constexpr std::uint32_t Grayed = 0x0003;   // shown grey, and disabled
inline constexpr std::uint32_t Checked = 0x0008;
inline constexpr std::uint32_t Hilite = 0x0080;
inline constexpr std::uint32_t Default = 0x1000;
} // namespace MenuState

// An item's kind and layout.
namespace MenuType {
inline constexpr std::uint32_t String = 0x0000;
inline constexpr std::uint32_t Bitmap = 0x0004;
inline constexpr std::uint32_t OwnerDraw = 0x0100;
inline constexpr std::uint32_t Separator = 0x0800;
inline constexpr std::uint32_t RightJustify = 0x4000;
} // namespace MenuType

// Which fields of MenuItemInfo a call reads or writes.
namespace MenuMask {
inline constexpr std::uint32_t State = 0x01;
inline constexpr std::uint32_t Id = 0x02;
inline constexpr std::uint32_t SubMenu = 0x04;
inline constexpr std::uint32_t CheckMarks = 0x08;
inline constexpr std::uint32_t Type = 0x10; // the type and the text
inline constexpr std::uint32_t Data = 0x20;
inline constexpr std::uint32_t All = 0x3F;
} // namespace MenuMask

// MenuSelect's flags (high word).
namespace MenuFlagBits {
inline constexpr std::uint32_t Grayed = 0x0001;
inline constexpr std::uint32_t Disabled = 0x0002;
inline constexpr std::uint32_t Checked = 0x0008;
inline constexpr std::uint32_t Popup = 0x0010;
inline constexpr std::uint32_t Hilite = 0x0080;
inline constexpr std::uint32_t OwnerDraw = 0x0100;
inline constexpr std::uint32_t SysMenu = 0x2000;
inline constexpr std::uint32_t MouseSelect = 0x8000;
inline constexpr std::uint32_t Closed = 0xFFFF;
} // namespace MenuFlagBits

struct MenuItemInfo {
    std::uint32_t mask = 0;
    std::uint32_t type = MenuType::String;
    std::uint32_t state = 0;
    std::uint16_t id = 0;
    Menu subMenu = nullptr;
    // The check-mark pictures are kept and answered; the layer draws its own marks.
    const void* checkedMark = nullptr;
    const void* uncheckedMark = nullptr;
    std::uintptr_t data = 0;
    // The label: "&" marks the mnemonic, "\t" starts the right-aligned shortcut text.
    std::string text;
};

Menu createMenu();      // an empty menu bar
Menu createPopupMenu(); // an empty popup menu
// Destroys the menu and the submenus its items open. False for a stale handle.
bool destroyMenu(Menu menu);
bool isMenu(Menu menu);
bool isPopupMenu(Menu menu);

// -1 (InvalidHandle) for a stale handle.
int menuItemCount(Menu menu);
// The item at position; reads the fields mask names. False for a bad handle or position.
bool menuItemInfo(Menu menu, int position, MenuItemInfo& info);
// Changes the fields info.mask names. A menu cannot become its own submenu.
bool setMenuItemInfo(Menu menu, int position, const MenuItemInfo& info);
// Inserts before position; a position past the end (or -1) appends.
bool insertMenuItem(Menu menu, int position, const MenuItemInfo& info);
bool appendMenuItem(Menu menu, const MenuItemInfo& info);
// Takes the item out; a submenu it opened is left alive for its holder.
bool removeMenu(Menu menu, int position);

// A fresh menu bar with the items of a module's menu resource (popups become submenus).
// Null when the module has no such menu.
Menu loadMenu(Module module, std::uint16_t id);

// A top-level window's menu bar. Setting one changes the client area (Size follows); the
// window does not destroy its menu bar: whoever set it does. A popup cannot be a bar.
bool setMenu(Window window, Menu menu);
Menu windowMenu(Window window);
// Redraws the window's menu bar after its items changed.
bool drawMenuBar(Window window);

// The window's system menu (restore, move, size, minimise, maximise, close), made on first
// use; its choices arrive as SysCommand. With revert the window's copy is destroyed and
// null is answered; the next call makes a fresh default one.
Menu systemMenu(Window window, bool revert);

// Whether the command is enabled in the window's menu bar: false when an item with that id,
// found through the popups, is greyed or disabled. For the accelerator translation.
bool menuBarCommandEnabled(Window window, std::uint16_t command);

// Flags of trackPopupMenu.
namespace TrackFlag {
inline constexpr std::uint32_t LeftAlign = 0x0000;
inline constexpr std::uint32_t RightButton = 0x0002;
inline constexpr std::uint32_t CenterAlign = 0x0004;
inline constexpr std::uint32_t RightAlign = 0x0008;
inline constexpr std::uint32_t TopAlign = 0x0000;
inline constexpr std::uint32_t VCenterAlign = 0x0010;
inline constexpr std::uint32_t BottomAlign = 0x0020;
inline constexpr std::uint32_t NoNotify = 0x0080;
inline constexpr std::uint32_t ReturnCmd = 0x0100;
} // namespace TrackFlag

// Shows a popup menu at a screen point and tracks it until the user chooses or cancels.
// With ReturnCmd the chosen command is answered and nothing is sent; otherwise the choice
// is sent to the owner as Command and the answer is whether one was made. NoNotify keeps
// InitMenu, InitMenuPopup and MenuSelect from the owner. 0 when nothing was chosen.
int trackPopupMenu(Menu menu, std::uint32_t flags, Point screen, Window owner);

// Ends the menu tracking in progress, as if the user had cancelled (the owner went away,
// say). Nothing happens when no menu is tracked.
void endMenu();
// Whether a menu is being tracked.
bool menuTracking();

} // namespace plat
