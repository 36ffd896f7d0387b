// The list box class: single, multiple and extended selection, sorted lists, owner-drawn
// items, keyboard navigation and finding an item by typing its first letters. The drop-down
// list of a combo box is a list box of the class "ComboLBox" that tells the combo box, not a
// parent, what happens in it.
#include <algorithm>
#include <cstring>

#include "names.h"
#include "plat/clock.h"
#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "plat/scrollbar.h"
#include "wm/controls/control.h"
#include "wm/wm.h"

namespace plat::wm::controls {

namespace {

// A pause longer than this starts a new search; typeToFind then empties the collected letters
// before it adds the new one.
constexpr std::uint32_t typeAheadTime = 1000; // ms between keys that spell one search

// One entry of the list. Which of text and data identifies it depends on the style: hasStrings
// decides whether insert fills the text or stores the caller's value in data.
struct Item {
    std::string text;
    std::uintptr_t data = 0;
    // Used only by lists with multiple or extended selection. A single-selection list leaves it
    // alone and keeps its choice in ListBox::current, which is why isSelected looks at the style
    // first.
    bool selected = false;
};

// State of one list window. The indices current, caret and anchor use -1 for none, and insert and
// removeAt renumber them so that they stay on the same items when the list changes around them.
struct ListBox : ControlState {
    std::vector<Item> items;
    int current = -1; // the selected item of a single-selection list
    int caret = -1;   // the item with the focus rectangle
    int anchor = -1;  // where an extended selection starts
    // Index of the item drawn in the first row. Row positions are counted from here, both when
    // painting and when a click is turned into an item.
    int top = 0;
    int itemHeight = 0; // 0: the font's height
    int extent = 0;     // the horizontal extent
    int scrollX = 0;
    // True from a left click in the list until the button goes up or another window takes the
    // capture; mouse moves select only while it is set.
    bool tracking = false;
    // Letters collected so far for the current search, matched as a prefix by find.
    std::string typed;
    Ticks typedAt = 0;
    Window target = nullptr;       // who hears of it: the parent, or a combo box
    ScrollInfo shownV{}, shownH{}; // what the window's own bars were last told
};

// The table is built on first use and shared by all list boxes, one state per window.
StateTable<ListBox>& lists() {
    static StateTable<ListBox> table;
    return table;
}

std::uint32_t styleOf(Window w) {
    return windowStyle(w);
}

// If a window has both selection styles, this one wins: extended answers false whenever
// MultipleSel is set, so choose and pressKey see just one of the two modes.
bool multiple(Window w) {
    return styleOf(w) & ListStyle::MultipleSel;
}

bool extended(Window w) {
    return (styleOf(w) & ListStyle::ExtendedSel) && !multiple(w);
}

bool multiSelect(Window w) {
    return styleOf(w) & (ListStyle::MultipleSel | ListStyle::ExtendedSel);
}

bool ownerDrawn(Window w) {
    return styleOf(w) & ListStyle::OwnerDrawFixed;
}

// A list the program doesn't draw itself always holds strings. An owner-drawn one does so only
// with the HasStrings style; otherwise an item is just the value in data, and adding, finding and
// reading items work on that value.
bool hasStrings(Window w) {
    return !ownerDrawn(w) || (styleOf(w) & ListStyle::HasStrings);
}

int count(const ListBox& s) {
    return static_cast<int>(s.items.size());
}

// Takes the full pointer-sized index, so a huge message argument is rejected before callers narrow
// it to int, where it could wrap round to a real item.
bool valid(const ListBox& s, std::intptr_t i) {
    return i >= 0 && i < count(s);
}

// Row height in pixels: a height set by message or by the owner wins, otherwise the font is
// measured anew on each call, so a font change needs no update here. The result is at least 1,
// because rowsShown, itemAt and integralHeight divide by it.
int heightOf(const ListBox& s) {
    if (s.itemHeight > 0)
        return s.itemHeight;
    Dc dc = createInfoDc();
    useFont(s, dc);
    TextMetrics tm;
    textMetrics(dc, tm);
    deleteDc(dc);
    return std::max(tm.height, 1);
}

// Counts whole rows only, but never fewer than one, so that paging and scrolling still work in a
// window lower than a single row.
int rowsShown(const ListBox& s, Window w) {
    return std::max(clientRect(w).height() / heightOf(s), 1);
}

// Asks for no background erase, since paintItems fills the whole client area itself.
void redraw(Window w) {
    invalidateRect(w, nullptr, false);
}

// Sends a Command message with the control id and the notification code packed in wParam and the
// list's handle in lParam. It goes out synchronously, so the receiver may change or destroy the
// list before this returns.
void tell(const ListBox& s, Window w, int code) {
    Window to = s.target ? s.target : parentWindow(w);
    if (to)
        sendMessage(to, Msg::Command, makeWParam(dlgCtrlId(w), code), reinterpret_cast<LParam>(w));
}

// Selection changes the user made are told only with the Notify style (always to a combo).
void tellUser(const ListBox& s, Window w, int code) {
    if (s.target || (styleOf(w) & ListStyle::Notify))
        tell(s, w, code);
}

// Scrolls by the least amount that brings item i into view. With 5 rows and top 0, item 7 gives
// top 7 - 5 + 1 = 3, so items 3 to 7 show. The final clamp keeps the last page full, and gives 0
// when all items fit.
void ensureVisible(ListBox& s, Window w, int i) {
    if (!valid(s, i))
        return;
    int rows = rowsShown(s, w);
    if (i < s.top)
        s.top = i;
    else if (i >= s.top + rows)
        s.top = i - rows + 1;
    s.top = std::clamp(s.top, 0, std::max(count(s) - rows, 0));
}

// Sends DeleteItem for an owner-drawn item on its way out.
void deleting(const ListBox& s, Window w, int i) {
    if (!ownerDrawn(w))
        return;
    Window to = s.target ? s.target : parentWindow(w);
    if (!to)
        return;
    DeleteItemInfo d;
    d.controlType = OwnerDraw::ListBox;
    d.controlId = static_cast<std::uint32_t>(dlgCtrlId(w));
    d.itemId = static_cast<std::uint32_t>(i);
    d.item = w;
    d.data = s.items[static_cast<std::size_t>(i)].data;
    sendMessage(to, Msg::DeleteItem, d.controlId, reinterpret_cast<LParam>(&d));
}

// Adds an item and answers its index. A sorted list ignores the requested position; otherwise -1
// appends, and any other position outside 0 to n is refused before the list is touched.
LResult insert(ListBox& s, Window w, std::intptr_t at, LParam lp, bool sorted) {
    Item item;
    if (hasStrings(w))
        item.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else
        item.data = static_cast<std::uintptr_t>(lp);
    int n = count(s);
    int i = static_cast<int>(at);
    if (sorted && hasStrings(w)) {
        i = 0;
        // A linear scan that also steps over equal texts, so a new item lands after those it
        // equals and duplicates keep the order they were added in.
        while (i < n &&
               detail::compareNoCase(s.items[static_cast<std::size_t>(i)].text, item.text) <= 0)
            ++i;
    } else if (at < 0 || at > n) {
        if (at != -1)
            return ListErr;
        i = n;
    }
    s.items.insert(s.items.begin() + i, std::move(item));
    // Items from i on have moved down by one, so indices at or after i follow them. An index of -1
    // stays as it is, since i is never negative.
    if (s.current >= i)
        ++s.current;
    if (s.caret >= i)
        ++s.caret;
    if (s.anchor >= i)
        ++s.anchor;
    redraw(w);
    return i;
}

// Expects a valid index. The owner is told first, then the item goes and the stored indices are
// adjusted to the shorter list.
void removeAt(ListBox& s, Window w, int i) {
    deleting(s, w, i);
    s.items.erase(s.items.begin() + i);
    // With item 3 removed, an index of 5 becomes 4, an index of 3 becomes -1 and an index of 1
    // stays.
    auto shift = [i](int& v) {
        if (v == i)
            v = -1;
        else if (v > i)
            --v;
    };
    shift(s.current);
    shift(s.caret);
    shift(s.anchor);
    s.top = std::clamp(s.top, 0, std::max(count(s) - 1, 0));
    redraw(w);
}

void clearAll(ListBox& s, Window w) {
    // Every owner-drawn item is reported while the list is still complete, so the indices and data
    // sent are the real ones; only then is the list emptied.
    for (int i = 0; i < count(s); ++i)
        deleting(s, w, i);
    s.items.clear();
    s.current = s.caret = s.anchor = -1;
    s.top = 0;
    redraw(w);
}

bool isSelected(const ListBox& s, Window w, int i) {
    if (!valid(s, i))
        return false;
    return multiSelect(w) ? s.items[static_cast<std::size_t>(i)].selected : s.current == i;
}

// Finds the first item from after `start` (wrapping) whose text begins with, or is, what.
LResult find(const ListBox& s, Window w, std::intptr_t start, LParam what, bool exact) {
    int n = count(s);
    if (n == 0)
        return ListErr;
    // The search begins one past start, and the modulo below wraps it. With 5 items and start 4,
    // from is 5 and the first item looked at is 5 % 5 = 0. The start item itself is tried last, so
    // a sole match is still found. A start out of range means the whole list from item 0.
    int from = (start < 0 || start >= n) ? 0 : static_cast<int>(start) + 1;
    for (int k = 0; k < n; ++k) {
        const Item& item = s.items[static_cast<std::size_t>((from + k) % n)];
        bool match = false;
        if (!hasStrings(w)) {
            // Without strings there is no text to compare, so the argument is matched as a value
            // against data, for both the prefix and the exact search.
            match = item.data == static_cast<std::uintptr_t>(what);
        } else {
            std::string_view key = what ? reinterpret_cast<const char*>(what) : "";
            std::string_view text = item.text;
            // The length test keeps a text shorter than the key from matching. An empty key is a
            // prefix of everything, so a prefix search with it answers the first item tried.
            match = exact ? detail::equalNoCase(text, key)
                          : text.size() >= key.size() &&
                                detail::equalNoCase(text.substr(0, key.size()), key);
        }
        if (match)
            return (from + k) % n;
    }
    return ListErr;
}

// Moves the selection to item i as a click or a key does; answers whether it changed.
bool choose(ListBox& s, Window w, int i, bool shift, bool ctrl, bool toggle) {
    // A list that allows no selection still moves its caret and scrolls, but reports no change.
    if (!valid(s, i) || (styleOf(w) & ListStyle::NoSel)) {
        if (valid(s, i)) {
            s.caret = i;
            ensureVisible(s, w, i);
            redraw(w);
        }
        return false;
    }
    bool changed = false;
    if (multiple(w)) {
        if (toggle) {
            s.items[static_cast<std::size_t>(i)].selected =
                !s.items[static_cast<std::size_t>(i)].selected;
            changed = true;
        }
    } else if (extended(w)) {
        if (shift) {
            // The range runs from the anchor to i, in either direction, and the anchor stays put
            // so the range can be resized. With anchor 2, going to 5 selects 2 to 5, and then
            // going to 3 leaves only 2 to 3. With ctrl, items selected outside the range are kept.
            int a = s.anchor >= 0 ? s.anchor : i;
            for (int k = 0; k < count(s); ++k) {
                bool on = (k >= std::min(a, i) && k <= std::max(a, i)) ||
                          (ctrl && s.items[static_cast<std::size_t>(k)].selected);
                // Compared before the flag is overwritten, so changed becomes true only if at
                // least one item really flips.
                changed |= s.items[static_cast<std::size_t>(k)].selected != on;
                s.items[static_cast<std::size_t>(k)].selected = on;
            }
        } else if (ctrl) {
            if (toggle) {
                s.items[static_cast<std::size_t>(i)].selected =
                    !s.items[static_cast<std::size_t>(i)].selected;
                changed = true;
            }
            s.anchor = i;
        } else {
            // A plain choice selects i alone, clears the rest and makes i the anchor for a later
            // shift range.
            for (int k = 0; k < count(s); ++k) {
                bool on = k == i;
                changed |= s.items[static_cast<std::size_t>(k)].selected != on;
                s.items[static_cast<std::size_t>(k)].selected = on;
            }
            s.anchor = i;
        }
    } else {
        changed = s.current != i;
        s.current = i;
    }
    s.caret = i;
    ensureVisible(s, w, i);
    redraw(w);
    return changed;
}

// The answer may lie outside the list, below the last item or at top - 1, so callers check or
// clamp it.
int itemAt(const ListBox& s, Point p) {
    int h = heightOf(s);
    // Integer division rounds toward zero, so -5 / 16 would give row 0; a point above the window
    // must count as row -1 instead.
    int row = p.y < 0 ? -1 : p.y / h;
    return s.top + row;
}

void paintItems(ListBox& s, Window w) {
    paintControl(w, [&](Dc dc, Rect r) {
        useFont(s, dc);
        Gdi brush = controlColors(w, dc, Msg::CtlColorListBox, SysColorIndex::Window);
        fillRect(dc, r, brush);
        const int h = heightOf(s);
        // A combo box's list shows its caret while the combo box has the focus, since a click in
        // such a list doesn't take the focus itself.
        const bool focused = focusWindow() == w || (s.target && focusWindow() == s.target);
        // Runs on while a row's top is still inside the window, so a partly visible last row is
        // drawn too: with height 100 and rows of 16, the row starting at 96 is included.
        for (int i = s.top; i < count(s) && (i - s.top) * h < r.bottom; ++i) {
            Rect row{0, (i - s.top) * h, r.right, (i - s.top + 1) * h};
            const Item& item = s.items[static_cast<std::size_t>(i)];
            bool sel = isSelected(s, w, i);
            if (ownerDrawn(w)) {
                Window to = s.target ? s.target : parentWindow(w);
                DrawItemInfo d;
                d.controlType = OwnerDraw::ListBox;
                d.controlId = static_cast<std::uint32_t>(dlgCtrlId(w));
                d.itemId = static_cast<std::uint32_t>(i);
                d.action = ItemAction::DrawEntire;
                // The owner draws the whole row, selection and focus rectangle included; it learns
                // what to show only from these flags.
                d.state = (sel ? ItemState::Selected : 0) |
                          (focused && s.caret == i ? ItemState::Focus : 0) |
                          (isWindowEnabled(w) ? 0 : ItemState::Disabled);
                d.item = w;
                d.dc = dc;
                d.rect = row;
                d.data = item.data;
                if (to)
                    sendMessage(to, Msg::DrawItem, d.controlId, reinterpret_cast<LParam>(&d));
                continue;
            }
            // The normal text colour is saved and put back after each item, so a highlighted row
            // doesn't colour the rows that follow.
            ColorRef text = textColor(dc);
            if (sel) {
                Gdi hl = sysColorBrush(SysColorIndex::Highlight);
                fillRect(dc, row, hl);
                setTextColor(dc, sysColorBgr(SysColorIndex::HighlightText));
            }
            setBkMode(dc, BkMode::Transparent);
            textOut(dc, 2 - s.scrollX, row.top, item.text.data(),
                    static_cast<int>(item.text.size()));
            setTextColor(dc, text);
            if (focused && s.caret == i)
                drawFocusRect(dc, row);
        }
    });
}

void typeToFind(ListBox& s, Window w, char c) {
    Ticks now = backend() ? backend()->now() : 0;
    if (elapsed(s.typedAt, now) > static_cast<std::int32_t>(typeAheadTime))
        s.typed.clear();
    s.typedAt = now;
    s.typed += c;
    int from = s.caret;
    // One letter steps to the next item with it; more letters refine the current search.
    if (s.typed.size() > 1 && from >= 0)
        --from;
    LResult found = find(s, w, from, reinterpret_cast<LParam>(s.typed.c_str()), false);
    if (found == ListErr)
        return;
    if (choose(s, w, static_cast<int>(found), false, false, false))
        tellUser(s, w, ListNote::SelChange);
}

void pressKey(ListBox& s, Window w, WParam vk) {
    // Both keys count only in an extended list; in other lists they read as not pressed and the
    // arrow keys act plainly.
    const bool shift = keyDown(Key::Shift) && extended(w);
    const bool ctrl = keyDown(Key::Control) && extended(w);
    int n = count(s);
    if (n == 0)
        return;
    // Without a caret, a single-selection list moves on from its selected item; with neither, Up
    // and Down go to the first item.
    int at = s.caret >= 0 ? s.caret : (multiSelect(w) ? -1 : s.current);
    int rows = rowsShown(s, w);
    int to = at;
    switch (vk) {
    case Key::Up:
        to = at < 0 ? 0 : at - 1;
        break;
    case Key::Down:
        to = at < 0 ? 0 : at + 1;
        break;
    case Key::Prior:
        to = at - (rows - 1);
        break;
    case Key::Next:
        to = at + (rows - 1);
        break;
    case Key::Home:
        to = 0;
        break;
    case Key::End:
        to = n - 1;
        break;
    case Key::Space:
        if (at < 0)
            at = 0;
        // Space acts only in lists that can select several items. It flips the item in a multiple
        // list or with ctrl in an extended one, and otherwise selects as a click would.
        if (multiSelect(w) && valid(s, at)) {
            if (choose(s, w, at, shift, multiple(w) || ctrl || !extended(w), true))
                tellUser(s, w, ListNote::SelChange);
        }
        return;
    default:
        return;
    }
    // At either end a move lands on the same item again, so in a single-selection list choose
    // finds no change and nobody is told.
    to = std::clamp(to, 0, n - 1);
    if (multiple(w) || (ctrl && !shift)) {
        // The focus moves; the selection stays.
        s.caret = to;
        ensureVisible(s, w, to);
        redraw(w);
        return;
    }
    if (choose(s, w, to, shift, false, false))
        tellUser(s, w, ListNote::SelChange);
}

void integralHeight(const ListBox& s, Window w) {
    if (styleOf(w) & ListStyle::NoIntegralHeight)
        return;
    int h = heightOf(s);
    Rect c = clientRect(w);
    // Shrinks the window by the part of a row left at the bottom. A client height of 100 with rows
    // of 16 leaves 4 over, so 6 whole rows remain. A window lower than one row keeps its size.
    int extra = c.height() % h;
    if (extra == 0 || c.height() < h)
        return;
    Rect r = windowRect(w);
    setWindowPos(w, nullptr, 0, 0, r.width(), r.height() - extra,
                 Swp::NoMove | Swp::NoZOrder | Swp::NoActivate);
}

void measure(ListBox& s, Window w) {
    if (!ownerDrawn(w))
        return;
    Window to = s.target ? s.target : parentWindow(w);
    if (!to)
        return;
    MeasureItemInfo m;
    m.controlType = OwnerDraw::ListBox;
    m.controlId = static_cast<std::uint32_t>(dlgCtrlId(w));
    // The font's height goes out as the proposal; the owner may overwrite it, and an answer of 0
    // is ignored.
    m.height = static_cast<std::uint32_t>(heightOf(s));
    m.width = static_cast<std::uint32_t>(clientRect(w).width());
    sendMessage(to, Msg::MeasureItem, m.controlId, reinterpret_cast<LParam>(&m));
    if (m.height > 0)
        s.itemHeight = static_cast<int>(m.height);
}

// Font messages are tried first and end here if handled. In the list messages, wParam is usually
// the item index, read as signed so that -1 keeps its meaning.
LResult handle(ListBox& s, Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult out = 0;
    if (fontMessage(s, w, m, wp, lp, out))
        return out;
    const auto index = static_cast<std::intptr_t>(wp);
    switch (m) {
    case Msg::NcCreate: {
        auto* info = reinterpret_cast<const CreateInfo*>(lp);
        // A combo box passes its own window as the creation parameter. It has to be stored this
        // early because Create already sends it the MeasureItem message.
        if (info && info->params && detail::equalNoCase(info->params->className, "ComboLBox"))
            s.target = static_cast<Window>(info->params->param);
        return defWindowProc(w, m, wp, lp);
    }
    case Msg::Create:
        // Measured before the height is rounded, so that the rounding uses the owner's row height.
        measure(s, w);
        integralHeight(s, w);
        return 0;
    case Msg::Paint:
        paintItems(s, w);
        return 0;
    case Msg::EraseBkgnd:
        // Claims the erase as done, as painting covers the background and a separate erase would
        // flicker.
        return 1;
    case Msg::GetDlgCode:
        // Keeps a dialog from using the arrow keys and letters for its own navigation.
        return DlgCode::WantArrows | DlgCode::WantChars;
    case Msg::SetFocus:
        redraw(w);
        tell(s, w, ListNote::SetFocus);
        return 0;
    case Msg::KillFocus:
        redraw(w);
        tell(s, w, ListNote::KillFocus);
        return 0;
    case Msg::Enable:
        redraw(w);
        return 0;
    case Msg::KeyDown:
        pressKey(s, w, wp);
        return 0;
    case Msg::Char:
        // Space is left out because pressKey already handles it as a selection key; control
        // characters are left out as well.
        if (wp > ' ' && wp < 256)
            typeToFind(s, w, static_cast<char>(wp));
        return 0;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk: {
        if (!s.target && focusWindow() != w)
            setFocus(w);
        // Setting the focus sends messages to the parent, which may destroy this list, so the
        // state is looked up again before it is used.
        ListBox* live = lists().get(w);
        if (!live)
            return 0;
        int i = itemAt(*live, unpackPoint(lp));
        // The first click of the pair has already made the selection, so the second only reports
        // the double click, and only over an item.
        if (m == Msg::LButtonDblClk) {
            if (valid(*live, i))
                tellUser(*live, w, ListNote::DoubleClicked);
            return 0;
        }
        if (valid(*live, i) &&
            choose(*live, w, i, (wp & MouseKey::Shift) != 0, (wp & MouseKey::Control) != 0, true))
            tellUser(*live, w, ListNote::SelChange);
        if (isWindow(w)) {
            live->tracking = true;
            setCapture(w);
        }
        return 0;
    }
    case Msg::MouseMove:
        if (s.tracking && !multiple(w)) {
            Point p = unpackPoint(lp);
            // The clamp keeps a drag outside the window on real items. Above the top row itemAt
            // answers top - 1, so the list scrolls up by one item for each move.
            int i = std::clamp(itemAt(s, p), 0, std::max(count(s) - 1, 0));
            // Moves within the same item are skipped. In an extended list the drag acts like a
            // shift click and stretches the range from the anchor.
            if (valid(s, i) && i != s.caret && choose(s, w, i, extended(w), false, false))
                tellUser(s, w, ListNote::SelChange);
        }
        return 0;
    case Msg::LButtonUp:
        if (s.tracking) {
            s.tracking = false;
            if (captureWindow() == w)
                releaseCapture();
        }
        return 0;
    case Msg::CaptureChanged:
        if (reinterpret_cast<Window>(lp) != w)
            s.tracking = false;
        return 0;
    case Msg::VScroll: {
        int rows = rowsShown(s, w);
        int top = s.top;
        switch (wp & 0xFFFF) {
        case 0:
            --top;
            break;
        case 1:
            ++top;
            break;
        case 2:
            top -= rows;
            break;
        case 3:
            top += rows;
            break;
        case 4:
        case 5:
            // While the thumb is dragged, the high word of wParam carries the new top item itself
            // rather than a step.
            top = static_cast<int>((wp >> 16) & 0xFFFF);
            break;
        default:
            break;
        }
        s.top = std::clamp(top, 0, std::max(count(s) - rows, 0));
        redraw(w);
        return 0;
    }
    case ListMsg::AddString:
        return insert(s, w, -1, lp, styleOf(w) & ListStyle::Sort);
    case ListMsg::InsertString:
        return insert(s, w, index, lp, false);
    case ListMsg::DeleteString:
        if (!valid(s, index))
            return ListErr;
        removeAt(s, w, static_cast<int>(index));
        return count(s);
    case ListMsg::ResetContent:
        clearAll(s, w);
        return 0;
    case ListMsg::GetCount:
        return count(s);
    case ListMsg::GetText:
        // The caller's buffer must hold the text and its terminating zero, one byte more than
        // GetTextLen answers; without strings it must hold a pointer-sized value.
        if (!valid(s, index) || !lp)
            return ListErr;
        if (!hasStrings(w)) {
            std::uintptr_t data = s.items[static_cast<std::size_t>(index)].data;
            std::memcpy(reinterpret_cast<void*>(lp), &data, sizeof data);
            return sizeof data;
        }
        std::memcpy(reinterpret_cast<char*>(lp),
                    s.items[static_cast<std::size_t>(index)].text.c_str(),
                    s.items[static_cast<std::size_t>(index)].text.size() + 1);
        return static_cast<LResult>(s.items[static_cast<std::size_t>(index)].text.size());
    case ListMsg::GetTextLen:
        if (!valid(s, index))
            return ListErr;
        return hasStrings(w)
                   ? static_cast<LResult>(s.items[static_cast<std::size_t>(index)].text.size())
                   : static_cast<LResult>(sizeof(std::uintptr_t));
    case ListMsg::GetItemData:
        return valid(s, index) ? static_cast<LResult>(s.items[static_cast<std::size_t>(index)].data)
                               : ListErr;
    case ListMsg::SetItemData:
        if (!valid(s, index))
            return ListErr;
        s.items[static_cast<std::size_t>(index)].data = static_cast<std::uintptr_t>(lp);
        return 0;
    case ListMsg::SetCurSel:
        if (multiSelect(w))
            return ListErr;
        // An index out of range, such as -1, clears the selection and answers ListErr, though the
        // clearing has taken effect. No SelChange goes out, as the program made this change
        // itself.
        s.current = valid(s, index) ? static_cast<int>(index) : -1;
        s.caret = s.current;
        ensureVisible(s, w, s.current);
        redraw(w);
        return valid(s, index) ? index : ListErr;
    case ListMsg::GetCurSel:
        // With several items selectable there is no single selection, so the caret's item is
        // answered.
        return multiSelect(w) ? s.caret : s.current;
    case ListMsg::SetSel:
        if (!multiSelect(w))
            return ListErr;
        // An item index of -1 applies the new state to the whole list.
        if (lp == -1) {
            for (Item& item : s.items)
                item.selected = wp != 0;
        } else if (valid(s, lp)) {
            s.items[static_cast<std::size_t>(lp)].selected = wp != 0;
        } else {
            return ListErr;
        }
        redraw(w);
        return 0;
    case ListMsg::GetSel:
        return valid(s, index) ? (isSelected(s, w, static_cast<int>(index)) ? 1 : 0) : ListErr;
    case ListMsg::GetSelCount: {
        if (!multiSelect(w))
            return ListErr;
        return std::count_if(s.items.begin(), s.items.end(),
                             [](const Item& i) { return i.selected; });
    }
    case ListMsg::SelItemRange: {
        if (!multiSelect(w))
            return ListErr;
        // First and last item are packed in the low and high word, both included. The loop is cut
        // to the list's end, and does nothing if first is greater than last.
        int first = static_cast<int>(lp & 0xFFFF), last = static_cast<int>((lp >> 16) & 0xFFFF);
        for (int k = std::max(first, 0); k <= std::min(last, count(s) - 1); ++k)
            s.items[static_cast<std::size_t>(k)].selected = wp != 0;
        redraw(w);
        return 0;
    }
    case ListMsg::SetCaretIndex:
        if (!valid(s, index))
            return ListErr;
        s.caret = static_cast<int>(index);
        ensureVisible(s, w, s.caret);
        redraw(w);
        return 0;
    case ListMsg::GetCaretIndex:
        return s.caret;
    case ListMsg::GetTopIndex:
        return s.top;
    case ListMsg::SetTopIndex:
        if (!valid(s, index))
            return ListErr;
        // Scrolled no further than the last page: the view stays full of items.
        s.top = std::clamp(static_cast<int>(index), 0, std::max(count(s) - rowsShown(s, w), 0));
        redraw(w);
        return 0;
    case ListMsg::FindString:
        return find(s, w, index, lp, false);
    case ListMsg::FindStringExact:
        return find(s, w, index, lp, true);
    case ListMsg::SetItemHeight:
        // Only heights from 1 to 255 are taken; 0 in particular would mean the font's height
        // again.
        if ((lp & 0xFFFF) == 0 || (lp & 0xFFFF) > 255)
            return ListErr;
        s.itemHeight = static_cast<int>(lp & 0xFFFF);
        redraw(w);
        return 0;
    case ListMsg::GetItemHeight:
        return heightOf(s);
    case ListMsg::GetItemRect: {
        if (!valid(s, index) || !lp)
            return ListErr;
        int h = heightOf(s);
        *reinterpret_cast<Rect*>(lp) =
            Rect{0, (static_cast<int>(index) - s.top) * h, clientRect(w).width(),
                 (static_cast<int>(index) - s.top + 1) * h};
        return 0;
    }
    case ListMsg::SetHorizontalExtent:
        s.extent = static_cast<int>(wp);
        return 0;
    case ListMsg::GetHorizontalExtent:
        return s.extent;
    case Msg::HScroll: {
        int step = 0;
        switch (wp & 0xFFFF) {
        case 0:
            step = -8;
            break;
        case 1:
            step = 8;
            break;
        case 2:
            step = -clientRect(w).width();
            break;
        case 3:
            step = clientRect(w).width();
            break;
        default:
            break;
        }
        // The offset stops where the right edge of the extent meets the window's edge: an extent
        // of 300 in a width of 200 allows 0 to 100. Content that fits stays at 0.
        s.scrollX = std::clamp(s.scrollX + step, 0, std::max(s.extent - clientRect(w).width(), 0));
        redraw(w);
        return 0;
    }
    default:
        return defWindowProc(w, m, wp, lp);
    }
}

} // namespace

// The window's own bars follow the list: its items and top item, its extent and offset.
void syncBars(ListBox& s, Window w) {
    const std::uint32_t style = windowStyle(w);
    auto sync = [w](ScrollInfo& shown, int bar, int max, int page, int pos) {
        ScrollInfo next{ScrollMask::Range | ScrollMask::Page | ScrollMask::Pos,
                        0,
                        std::max(max, 0),
                        static_cast<unsigned>(std::max(page, 0)),
                        pos,
                        0};
        // Skips the call when nothing changed. The mask is 0 until the first call, so the first
        // values go out even if they are all zero.
        if (next.max == shown.max && next.page == shown.page && next.pos == shown.pos && shown.mask)
            return;
        // Stored before the bar is set, so that a nested message arriving during the call compares
        // equal and doesn't set it again.
        shown = next;
        setScrollInfo(w, bar, next, true);
    };
    if (style & Style::VScroll)
        sync(s.shownV, ScrollBarKind::Vert, count(s) - 1, rowsShown(s, w), s.top);
    if (style & Style::HScroll)
        sync(s.shownH, ScrollBarKind::Horz, s.extent - 1, clientRect(w).width(), s.scrollX);
}

LResult listBoxProc(Window w, std::uint32_t m, WParam wp, LParam lp) {
    LResult r = runControl(lists(), w, m, wp, lp, &handle);
    // The state is fetched again because handling the message may have destroyed the window.
    // Painting changes nothing the bars show, so it is left out.
    if (m != Msg::NcDestroy && m != Msg::Paint) {
        if (ListBox* s = lists().get(w))
            syncBars(*s, w);
    }
    return r;
}

} // namespace plat::wm::controls
