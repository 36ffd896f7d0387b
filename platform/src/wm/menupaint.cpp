// Laying out and drawing menu bars and popup menus.
#include <algorithm>

#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "wm/menu_internal.h"
#include "wm/paint_tools.h"

namespace plat::wm {

namespace {

// Gives menu items their rectangles and later draws and hit-tests from those stored rectangles.
// Layout therefore has to run before painting or menuItemAt, and again when items have changed.
// Bar rectangles start at the bar's own corner and are shifted to an origin when painted, while
// popup rectangles are used as they are. Owner-drawn items get their size and their look through
// messages to the owner.
constexpr int barPadding = 7;   // each side of a bar item's label
constexpr int popupBorder = 3;  // a popup's raised frame and its inner margin
constexpr int checkColumn = 18; // room for the check mark before the labels
constexpr int arrowColumn = 14; // room for a submenu's arrow after the shortcuts
constexpr int shortcutGap = 16; // between the longest label and the shortcuts
constexpr int itemHeight = 18;  // a text item of a popup
constexpr int separatorHeight = 8;

Gdi makeFont(int weight) {
    LogFont f;
    f.height = -11;
    f.weight = weight;
    f.faceName = "MS Sans Serif";
    Gdi font = createFont(f);
    // A font that cannot be made is replaced by the stock system font.
    return font ? font : stockObject(Stock::SystemFont);
}

// The width of a label as drawn (mnemonic markers left out).
int textWidth(Dc dc, const std::string& text) {
    if (text.empty())
        return 0;
    Rect r{0, 0, 0, 0};
    // CalcRect only measures: the rectangle grows to fit the text and nothing is drawn.
    drawText(dc, text.c_str(), -1, r, DrawText::SingleLine | DrawText::CalcRect);
    return r.right - r.left;
}

std::uint32_t drawState(const MenuItemRec& it, bool hilite) {
    std::uint32_t s = 0;
    if (hilite)
        s |= ItemState::Selected;
    // Compared as a whole mask: if Grayed has more than one bit, a single one of them does not
    // make an item grey.
    if ((it.info.state & MenuState::Grayed) == MenuState::Grayed)
        s |= ItemState::Grayed;
    if (it.info.state & MenuState::Disabled)
        s |= ItemState::Disabled;
    if (it.info.state & MenuState::Checked)
        s |= ItemState::Checked;
    return s;
}

// Asks the owner for an owner-drawn item's size.
void measure(const MenuItemRec& it, Window owner, int& width, int& height) {
    MeasureItemInfo mi;
    mi.controlType = OwnerDraw::Menu;
    mi.itemId = it.info.id;
    // Set beforehand, so an owner that leaves the height alone gets an ordinary row of 18 pixels.
    mi.height = itemHeight;
    mi.data = it.info.data;
    // The struct lives on this stack frame. sendMessage returns after the owner has handled it, so
    // the answer is there to read below.
    if (owner)
        sendMessage(owner, Msg::MeasureItem, 0, reinterpret_cast<LParam>(&mi));
    width = static_cast<int>(mi.width);
    height = static_cast<int>(mi.height);
}

// Without an owner nothing is drawn.
void ownerDraw(const MenuItemRec& it, Menu menu, Dc dc, const Rect& r, bool hilite, Window owner) {
    if (!owner)
        return;
    DrawItemInfo di;
    di.controlType = OwnerDraw::Menu;
    di.itemId = it.info.id;
    di.action = ItemAction::DrawEntire;
    di.state = drawState(it, hilite);
    // The field is typed as a window; for a menu item it carries the menu's handle.
    di.item = reinterpret_cast<Window>(menu);
    di.dc = dc;
    di.rect = r;
    di.data = it.info.data;
    sendMessage(owner, Msg::DrawItem, 0, reinterpret_cast<LParam>(&di));
}

void checkMark(Dc dc, const Rect& item, ColorRef ink) {
    ScopedPen pen(dc, 2, ink);
    // For an item at left 3, top 3 and bottom 21 the strokes run (8, 12), (11, 15), (17, 8),
    // inside the 18 pixels that layoutPopup keeps free before the labels.
    int x = item.left + 5, y = (item.top + item.bottom) / 2;
    moveTo(dc, x, y);
    lineTo(dc, x + 3, y + 3);
    lineTo(dc, x + 9, y - 4);
}

void submenuArrow(Dc dc, const Rect& item, ColorRef ink) {
    ScopedPen pen(dc, 1, ink);
    ScopedBrush brush(dc, ink);
    // With the item's right edge at 100 the triangle starts at 90 and its tip is at 94, within the
    // 14-pixel arrow column.
    int x = item.right - arrowColumn + 4, y = (item.top + item.bottom) / 2;
    Point tri[3] = {{x, y - 4}, {x + 4, y}, {x, y + 4}};
    polygon(dc, tri, 3);
}

// A label in its colours: grey items are grey whether highlighted or not.
void label(Dc dc, const std::string& text, Rect r, unsigned format, ColorRef ink) {
    setTextColor(dc, ink);
    drawText(dc, text.c_str(), -1, r, format | DrawText::SingleLine | DrawText::VCenter);
}

} // namespace

// Made on the first call and shared from then on, so callers must not delete it.
Gdi menuFont() {
    static Gdi font = makeFont(400);
    return font;
}

// The bold counterpart of menuFont, shared in the same way.
Gdi captionFont() {
    static Gdi font = makeFont(700);
    return font;
}

void layoutMenuBar(MenuRec* m, Window owner, int width) {
    // Layout has no window to draw in, so it measures with an information DC carrying the font the
    // painting will use.
    Dc dc = createInfoDc();
    selectObject(dc, menuFont());
    int x = 0;
    // The item count stands for no right-justified item; the first one found fixes where the right
    // group begins.
    std::size_t rightFrom = m->items.size();
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItemRec& it = m->items[i];
        if ((it.info.type & MenuType::RightJustify) && rightFrom == m->items.size())
            rightFrom = i;
        int w = 0;
        if (it.info.type & MenuType::OwnerDraw) {
            // The owner's height is asked for but not used: a bar item is as tall as the bar.
            int h = 0;
            measure(it, owner, w, h);
        } else if (it.info.type & MenuType::Separator) {
            // In a bar a separator is just a narrow gap, which paintMenuBar leaves alone.
            w = barPadding;
        } else {
            // A label 30 pixels wide gets 44: 7 on each side.
            w = textWidth(dc, menuLabel(it.info.text)) + 2 * barPadding;
        }
        it.rect = Rect{x, 0, x + w, Metric::MenuBar};
        x += w;
    }
    // Right-justified items (and those after them) move to the bar's right end.
    if (rightFrom < m->items.size()) {
        // With a bar of 300 and items ending at 200 the right group moves by 100. When the items
        // already fill the bar nothing moves, and painting clips what sticks out.
        int shift = width - x;
        if (shift > 0) {
            for (std::size_t i = rightFrom; i < m->items.size(); ++i)
                m->items[i].rect = m->items[i].rect.offset(shift, 0);
        }
    }
    deleteDc(dc);
}

void layoutPopup(MenuRec* m, Window owner) {
    Dc dc = createInfoDc();
    selectObject(dc, menuFont());
    int labels = 0, shortcuts = 0;
    for (const MenuItemRec& it : m->items) {
        // These have no text columns; an owner-drawn item can still widen the popup in the second
        // pass.
        if (it.info.type & (MenuType::OwnerDraw | MenuType::Separator))
            continue;
        labels = std::max(labels, textWidth(dc, menuLabel(it.info.text)));
        shortcuts = std::max(shortcuts, textWidth(dc, menuShortcut(it.info.text)));
    }
    // Labels of 60 and shortcuts of 40 need 18 + 60 + 16 + 40 + 14 = 148 pixels. With no shortcuts
    // the gap goes too, leaving 92.
    int textWidthAll =
        checkColumn + labels + (shortcuts ? shortcutGap + shortcuts : 0) + arrowColumn;
    int width = textWidthAll;
    int y = popupBorder;
    for (MenuItemRec& it : m->items) {
        int w = 0, h = itemHeight;
        if (it.info.type & MenuType::OwnerDraw)
            measure(it, owner, w, h);
        else if (it.info.type & MenuType::Separator)
            h = separatorHeight;
        width = std::max(width, w);
        // The right edge waits for the second loop, because a later owner-drawn item may still
        // widen the popup.
        it.rect = Rect{popupBorder, y, 0, y + h};
        y += h;
    }
    for (MenuItemRec& it : m->items)
        it.rect.right = popupBorder + width;
    // The 148 of the example becomes 154 with the border on both sides. For the height, y already
    // contains the top border, so only the bottom one is added.
    m->width = width + 2 * popupBorder;
    m->height = y + popupBorder;
    deleteDc(dc);
}

void paintMenuBar(MenuRec* m, Dc dc, Point origin, int width, int hilite, Window owner) {
    Gdi oldFont = selectObject(dc, menuFont());
    setBkMode(dc, BkMode::Transparent);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        Rect r = it.rect.offset(origin.x, origin.y);
        // Items reaching past the bar are cut at its end, and those wholly beyond it come out
        // empty and are skipped.
        r.right = std::min(r.right, origin.x + width);
        if (r.empty())
            continue;
        bool lit = static_cast<int>(i) == hilite;
        if (it.info.type & MenuType::OwnerDraw) {
            // The background is laid first, so whatever the owner leaves undrawn does not show the
            // previous state.
            fillSolid(dc, r, sysColorBgr(SysColorIndex::Menu));
            ownerDraw(it, m->handle, dc, r, lit, owner);
            // The owner's handler had the DC and may have changed its font or background mode, so
            // both are set again for the items that follow.
            selectObject(dc, menuFont());
            setBkMode(dc, BkMode::Transparent);
            continue;
        }
        if (it.info.type & MenuType::Separator)
            continue;
        bool grey = (it.info.state & MenuState::Grayed) == MenuState::Grayed;
        fillSolid(dc, r, sysColorBgr(lit ? SysColorIndex::Highlight : SysColorIndex::Menu));
        // Grey is tested before the highlight, so a grey item keeps grey text on the highlight
        // colour.
        ColorRef ink = grey  ? sysColorBgr(SysColorIndex::GrayText)
                       : lit ? sysColorBgr(SysColorIndex::HighlightText)
                             : sysColorBgr(SysColorIndex::MenuText);
        label(dc, menuLabel(it.info.text), r, DrawText::Center, ink);
    }
    // The DC goes back to the caller with the font it came with.
    selectObject(dc, oldFont);
}

void paintPopup(MenuRec* m, Dc dc, int hilite, Window owner) {
    Rect box{0, 0, m->width, m->height};
    // The popup is redrawn whole each time. This wipes the old highlight, which is why only the
    // lit item fills its own background below.
    fillSolid(dc, box, sysColorBgr(SysColorIndex::Menu));
    Rect e = box;
    drawEdge(dc, e, Edge::Raised, Edge::All);
    Gdi oldFont = selectObject(dc, menuFont());
    setBkMode(dc, BkMode::Transparent);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        const Rect& r = it.rect;
        bool lit = static_cast<int>(i) == hilite;
        if (it.info.type & MenuType::OwnerDraw) {
            ownerDraw(it, m->handle, dc, r, lit, owner);
            // As in the bar, the owner may have left other settings in the DC.
            selectObject(dc, menuFont());
            setBkMode(dc, BkMode::Transparent);
            continue;
        }
        if (it.info.type & MenuType::Separator) {
            // A separator from 39 to 47 gets its two-pixel groove at 42 to 44.
            int y = (r.top + r.bottom) / 2 - 1;
            Rect groove{r.left + 1, y, r.right - 1, y + 2};
            drawEdge(dc, groove, Edge::SunkenOuter, Edge::Top | Edge::Bottom);
            continue;
        }
        bool grey = (it.info.state & MenuState::Grayed) == MenuState::Grayed;
        if (lit)
            fillSolid(dc, r, sysColorBgr(SysColorIndex::Highlight));
        ColorRef ink = grey  ? sysColorBgr(SysColorIndex::GrayText)
                       : lit ? sysColorBgr(SysColorIndex::HighlightText)
                             : sysColorBgr(SysColorIndex::MenuText);
        if (it.info.state & MenuState::Checked)
            checkMark(dc, r, ink);
        // The label and the shortcut share this rectangle, one aligned left and the other right;
        // the gap included in the layout keeps them apart.
        Rect text{r.left + checkColumn, r.top, r.right - arrowColumn, r.bottom};
        label(dc, menuLabel(it.info.text), text, DrawText::Left, ink);
        std::string shortcut = menuShortcut(it.info.text);
        if (!shortcut.empty())
            label(dc, shortcut, text, DrawText::Right | DrawText::NoPrefix, ink);
        if (it.info.subMenu)
            submenuArrow(dc, r, ink);
    }
    selectObject(dc, oldFont);
}

// Reports whatever item lies there, separators included; callers test itemSelectable where it
// matters. A popup's border and the unused part of a bar give -1.
int menuItemAt(const MenuRec* m, Point p) {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (m->items[i].rect.contains(p))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace plat::wm
