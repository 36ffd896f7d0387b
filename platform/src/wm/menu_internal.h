#pragma once
// The menu records, shared by the menu table, the layout and painting of menus, the tracking
// loop and the non-client area that shows a window's menu bar.
#include <cstdint>
#include <vector>

#include "plat/gdi.h"
#include "plat/menu.h"
#include "wm/wm.h"

namespace plat::wm {

struct MenuItemRec {
    MenuItemInfo info; // every field; the mask is unused
    Rect rect;         // laid out: in the bar's or the popup's client coordinates
};

struct MenuRec {
    Menu handle = nullptr;
    bool popup = false;
    bool system = false; // a window's system menu
    std::vector<MenuItemRec> items;
    // Laid out: the size a popup needs.
    int width = 0;
    int height = 0;
};

MenuRec* menuRec(Menu menu);
MenuRec* menuRecOrFail(Menu menu);

// A window is going: its system menu and a menu bar nobody took back go with it.
void menusOfWindowGone(WindowRec* r);

// The label before "\t" and the shortcut text after it.
std::string menuLabel(const std::string& text);
std::string menuShortcut(const std::string& text);
// The mnemonic character of a label (after a single "&"), upper-cased; 0 for none.
char menuMnemonic(const std::string& text);
bool itemSelectable(const MenuItemRec& item);

// ---- Layout and painting (menupaint.cpp) ----

// The font menus and captions are written in.
Gdi menuFont();
Gdi captionFont();

// Lays out a menu bar across width pixels; item rectangles are relative to the bar's top
// left. Owner-drawn items are measured by owner.
void layoutMenuBar(MenuRec* m, Window owner, int width);
// Lays out a popup; sets m->width and m->height.
void layoutPopup(MenuRec* m, Window owner);
// Paints the bar (already laid out) with its top left at origin in dc; hilite is the
// highlighted position, or -1.
void paintMenuBar(MenuRec* m, Dc dc, Point origin, int width, int hilite, Window owner);
// Paints a popup (already laid out) in dc at (0, 0).
void paintPopup(MenuRec* m, Dc dc, int hilite, Window owner);
// The position under a point relative to the bar's or popup's top left; -1 for none.
int menuItemAt(const MenuRec* m, Point p);

// ---- Tracking (menutrack.cpp) ----

// The menu bar of window is being tracked with position hilite highlighted (-1: not).
int trackedBarItem(Window window);
// Alt, F10 or Alt with a character: keyboard tracking of the window's menu bar (or of its
// system menu when the window has no bar or the character is a space).
void trackKeyMenu(Window window, std::uint32_t character);
// A press on the menu bar or the system-menu box: tracking follows the mouse.
void trackMouseMenu(Window window, LResult hit, Point screen);

} // namespace plat::wm
