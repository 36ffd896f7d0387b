/*
 * Wraps a native list box, either one that already exists or one created here with styles built
 * from the arguments. Item operations go through a short-lived zItemList using the list box
 * message table, while selection and scrolling messages are sent directly. The m_multi flag,
 * settled during construction, picks between the single and multiple selection messages.
 * Notifications take the opposite path: convertListBox turns platform codes into the codes of this
 * class.
 */
#include "zListBox.h"

#include "plat/controls.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zItemList.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

// The constant exists for its side effect: initialising it registers the converter without an
// explicit call.
const bool converterInstalled = [] {
    zWindowLinks::get().convertCommand[zWindowLinks::ListBox] = &zListBox::convertListBox;
    return true;
}();

plat::LResult sendTo(zListBox* l, std::uint32_t msg, plat::WParam wp = 0, plat::LParam lp = 0) {
    return plat::sendMessage(reinterpret_cast<plat::Window>(l->getPeer()), msg, wp, lp);
}

plat::WParam index(int i) {
    return static_cast<plat::WParam>(static_cast<std::intptr_t>(i));
}

} // namespace

// No selection mode is passed in, so it is read from the native window's style. The peer must
// therefore be set once the zControl constructor returns.
zListBox::zListBox(zWindow* parent, int id) : zControl(parent, id, "listbox") {
    m_multi = plat::windowStyle(reinterpret_cast<plat::Window>(getPeer())) &
              (plat::ListStyle::MultipleSel | plat::ListStyle::ExtendedSel);
}

zListBox::zListBox(zWindow* parent, const zRect& bounds, int id, bool visible, bool sort,
                   bool hScroll, bool vScroll, bool border, SELMODE selMode, DRAWMODE drawMode,
                   bool hasStrings, bool integralHeight) {
    using namespace plat;
    // Without Notify the control would not report clicks and selection changes to its parent, and
    // convertListBox would have nothing to translate.
    unsigned long style = ListStyle::Notify;
    if (sort)
        style |= ListStyle::Sort;
    if (hScroll)
        style |= Style::HScroll;
    if (vScroll)
        style |= Style::VScroll;
    if (border)
        style |= Style::Border;
    // SEL_SINGLE needs no style bit. SEL_NONE leaves m_multi false, so such a list uses the single
    // selection messages.
    switch (selMode) {
    case SEL_MULTIPLE:
        style |= ListStyle::MultipleSel;
        m_multi = true;
        break;
    case SEL_EXTENDED:
        style |= ListStyle::ExtendedSel;
        m_multi = true;
        break;
    case SEL_NONE:
        style |= ListStyle::NoSel;
        break;
    default:
        break;
    }
    // The hasStrings argument counts only for owner-drawn lists, since an ordinary list keeps its
    // strings anyway.
    if (drawMode == DRAW_OWNERFIXED) {
        style |= ListStyle::OwnerDrawFixed;
        if (hasStrings)
            style |= ListStyle::HasStrings;
    }
    // By default the control trims its height to whole items; this style keeps the exact bounds
    // asked for.
    if (!integralHeight)
        style |= ListStyle::NoIntegralHeight;
    if (visible)
        style |= Style::Visible;
    createControl("listbox", parent, id, bounds, zString(), style, 0);
}

int zListBox::getCount() {
    return zItemList(this, zListBoxItems).count();
}

void zListBox::clear() {
    zItemList(this, zListBoxItems).clear();
}

int zListBox::add(const zString& s) {
    return zItemList(this, zListBoxItems).add(s);
}

int zListBox::add(unsigned long data) {
    return zItemList(this, zListBoxItems).add(data);
}

int zListBox::add(const zString& s, short at) {
    return zItemList(this, zListBoxItems).insert(s, at);
}

int zListBox::add(unsigned long data, short at) {
    return zItemList(this, zListBoxItems).insert(data, at);
}

void zListBox::remove(short at) {
    zItemList(this, zListBoxItems).remove(at);
}

zString zListBox::getText(short at) {
    return zItemList(this, zListBoxItems).text(at);
}

unsigned long zListBox::getItem(short at) {
    return zItemList(this, zListBoxItems).data(at);
}

void zListBox::setItem(short at, unsigned long data) {
    zItemList(this, zListBoxItems).setData(at, data);
}

bool zListBox::isSelected(short at) {
    // GetSel answers a positive number for a selected item, zero for an unselected one and a
    // negative number on error, so a bad index counts as not selected.
    if (m_multi)
        return sendTo(this, plat::ListMsg::GetSel, index(at)) > 0;
    return sendTo(this, plat::ListMsg::GetCurSel) == at;
}

// In a multiple selection list this is the item with the caret, which need not be selected.
int zListBox::getSelected() {
    return static_cast<int>(
        sendTo(this, m_multi ? plat::ListMsg::GetCaretIndex : plat::ListMsg::GetCurSel));
}

// In a multiple selection list only the caret moves and the selected items stay as they are. In a
// single selection list, -1 clears the selection.
void zListBox::select(short at) {
    sendTo(this, m_multi ? plat::ListMsg::SetCaretIndex : plat::ListMsg::SetCurSel, index(at));
}

void zListBox::select(short first, short last, bool on) {
    if (!m_multi)
        return;
    // The range is packed into one value, with last in the high 16 bits and first in the low 16:
    // items 2 to 5 give 0x00050002.
    sendTo(this, plat::ListMsg::SelItemRange, on ? 1 : 0,
           static_cast<plat::LParam>(
               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(last)) << 16) |
               static_cast<std::uint16_t>(first)));
}

void zListBox::makeVisible(short at) {
    sendTo(this, plat::ListMsg::SetTopIndex, index(at));
}

void zListBox::setItemHeight(short at, int height) {
    zItemList(this, zListBoxItems).setItemHeight(at, height);
}

void zListBox::setScrollWidth(int width) {
    sendTo(this, plat::ListMsg::SetHorizontalExtent, index(width));
}

int zListBox::getScrollWidth() {
    return static_cast<int>(sendTo(this, plat::ListMsg::GetHorizontalExtent));
}

// An index the control rejects gives an all-zero rectangle.
zRect zListBox::getItemBounds(short at) {
    plat::Rect r;
    if (sendTo(this, plat::ListMsg::GetItemRect, index(at), reinterpret_cast<plat::LParam>(&r)) ==
        plat::ListErr)
        return zRect(0, 0, 0, 0);
    return zRect(r.left, r.top, r.right, r.bottom);
}

int zListBox::getTopIndex() {
    return static_cast<int>(sendTo(this, plat::ListMsg::GetTopIndex));
}

int zListBox::findString(zString s, short start, bool exact) {
    return zItemList(this, zListBoxItems).findString(s, start, exact);
}

int zListBox::findData(unsigned long data, short start) {
    return zItemList(this, zListBoxItems).findData(data, start);
}

void zListBox::recalcItemHeight(short at) {
    // A negative index names no item, so onItemMeasure gets 0 as data instead of the result of a
    // failed lookup.
    unsigned long data = at < 0 ? 0 : getItem(at);
    setItemHeight(at, onItemMeasure(at, data));
}

// A null control or one of another class is turned down with false before code is touched.
bool zListBox::convertListBox(int& code, SYSTEM_INFO_STRUCT* control) {
    if (!control || !isClass(control, "listbox"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {plat::ListNote::DoubleClicked, DBLCLK}, {plat::ListNote::ErrSpace, ERRSPACE},
        {plat::ListNote::SelCancel, SELCANCEL},  {plat::ListNote::SelChange, SELCHANGE},
        {plat::ListNote::KillFocus, KILLFOCUS},  {plat::ListNote::SetFocus, SETFOCUS},
    };
    // A code without an entry in the table ends here with true, since the control is still a list
    // box.
    if (!zNotify::mapCode(codes, code))
        return true;
    return zNotify::toWrapper(control, code);
}
