/*
 * Creates or wraps native combo boxes and turns calls into messages to them; items, selection and
 * text stay in the native control. Item calls go through a short-lived zItemList that supplies the
 * combo's message numbers, while selection, edit field and drop-down calls are sent directly by
 * sendTo. Notifications come back through convertComboBox, which static initialisation puts into
 * the window links and which replaces the native code before the wrapper or the parent gets it.
 */
#include "zComboBox.h"

#include <strings.h>

#include "plat/controls.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zChildList.h"
#include "zItemList.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

const bool converterInstalled = [] {
    zWindowLinks::get().convertCommand[zWindowLinks::ComboBox] = &zComboBox::convertComboBox;
    return true;
}();

plat::LResult sendTo(zComboBox* c, std::uint32_t msg, plat::WParam wp = 0, plat::LParam lp = 0) {
    return plat::sendMessage(reinterpret_cast<plat::Window>(c->getPeer()), msg, wp, lp);
}

// Widens with the sign kept, so -1 is still -1 at pointer width; the platform gives that value a
// meaning of its own, such as no selection in select.
plat::WParam index(int i) {
    return static_cast<plat::WParam>(static_cast<std::intptr_t>(i));
}

} // namespace

zComboBox::zComboBox(zWindow* parent, int id) : zControl(parent, id, "combobox") {}

zComboBox::zComboBox(zWindow* parent, const zRect& bounds, int id, const zString& title,
                     bool visible, bool sort, bool autoHScroll, bool vScroll, bool border,
                     DROPMODE dropMode, zListBox::DRAWMODE drawMode, bool hasStrings,
                     bool integralHeight) {
    using namespace plat;
    unsigned long style = 0;
    if (sort)
        style |= ComboStyle::Sort;
    if (autoHScroll)
        style |= ComboStyle::AutoHScroll;
    if (vScroll)
        style |= Style::VScroll;
    if (border)
        style |= Style::Border;
    switch (dropMode) {
    case DROP_SIMPLE:
        style |= ComboStyle::Simple;
        break;
    case DROP_DOWN:
        style |= ComboStyle::DropDown;
        break;
    // Any value other than the two above lands here, not just DROP_DOWNLIST.
    default:
        style |= ComboStyle::DropDownList;
        break;
    }
    // hasStrings has an effect only for owner-drawn items; an ordinary combo box keeps its strings
    // anyway.
    if (drawMode == zListBox::DRAW_OWNERFIXED) {
        style |= ComboStyle::OwnerDrawFixed;
        if (hasStrings)
            style |= ComboStyle::HasStrings;
    }
    if (!integralHeight)
        style |= ComboStyle::NoIntegralHeight;
    if (visible)
        style |= Style::Visible;
    createControl("combobox", parent, id, bounds, title, style, 0);
}

// Defined again although it only forwards: getText(short) in this class would otherwise hide the
// inherited call without arguments.
zString zComboBox::getText() {
    return zControl::getText();
}

int zComboBox::getCount() {
    return zItemList(this, zComboBoxItems).count();
}

void zComboBox::clear() {
    zItemList(this, zComboBoxItems).clear();
}

int zComboBox::add(const zString& s) {
    return zItemList(this, zComboBoxItems).add(s);
}

int zComboBox::add(unsigned long data) {
    return zItemList(this, zComboBoxItems).add(data);
}

int zComboBox::add(const zString& s, short at) {
    return zItemList(this, zComboBoxItems).insert(s, at);
}

int zComboBox::add(unsigned long data, short at) {
    return zItemList(this, zComboBoxItems).insert(data, at);
}

void zComboBox::remove(short at) {
    zItemList(this, zComboBoxItems).remove(at);
}

zString zComboBox::getText(short at) {
    return zItemList(this, zComboBoxItems).text(at);
}

unsigned long zComboBox::getItem(short at) {
    return zItemList(this, zComboBoxItems).data(at);
}

void zComboBox::setItem(short at, unsigned long data) {
    zItemList(this, zComboBoxItems).setData(at, data);
}

// The platform answers -1 when nothing is selected.
int zComboBox::getSelected() {
    return static_cast<int>(sendTo(this, plat::ComboMsg::GetCurSel));
}

void zComboBox::select(short at) {
    sendTo(this, plat::ComboMsg::SetCurSel, index(at));
}

void zComboBox::setItemHeight(short at, int height) {
    zItemList(this, zComboBoxItems).setItemHeight(at, height);
}

int zComboBox::findString(zString s, short start, bool exact) {
    return zItemList(this, zComboBoxItems).findString(s, start, exact);
}

int zComboBox::findData(unsigned long data, short start) {
    return zItemList(this, zComboBoxItems).findData(data, start);
}

// A negative index names no list item, so there is no data to fetch and onItemMeasure is given 0.
// The index itself is passed on unchanged, since the platform takes -1 as the selection field.
void zComboBox::recalcItemHeight(short at) {
    unsigned long data = at < 0 ? 0 : getItem(at);
    setItemHeight(at, onItemMeasure(at, data));
}

void zComboBox::setTextLimit(int limit) {
    sendTo(this, plat::ComboMsg::LimitText, index(limit));
}

// Both positions come packed in one answer, start in the low 16 bits and end in the high 16:
// 0x00050002 gives start 2 and end 5. Neither can exceed 65535.
void zComboBox::getEditSelection(int& start, int& end) {
    auto r = static_cast<std::uint32_t>(sendTo(this, plat::ComboMsg::GetEditSel));
    start = static_cast<int>(r & 0xFFFF);
    end = static_cast<int>(r >> 16 & 0xFFFF);
}

void zComboBox::setEditSelection(int start, int end) {
    // Each position is cut to 16 bits before packing, so a negative start cannot spill into the
    // half that holds end: start -1 and end 5 give 0x0005FFFF. With start 0 and end -1 the value
    // is 0xFFFF0000, which selects the whole text.
    sendTo(this, plat::ComboMsg::SetEditSel, 0,
           static_cast<plat::LParam>(
               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(end)) << 16) |
               static_cast<std::uint16_t>(start)));
}

void zComboBox::dropDown(bool down) {
    sendTo(this, plat::ComboMsg::ShowDropDown, down ? 1 : 0);
}

namespace {

class EditFinder : public zChildList {
public:
    bool visit(zWindow* child, int) override {
        char name[25];
        zWindow::getClassName(child->getPeer(), name, sizeof name);
        // Class names are compared without regard to case, as the platform itself treats them.
        if (strcasecmp(name, "edit") != 0)
            return false;
        // The handle is kept, not the child pointer, because the wrapper is gone once the walk
        // moves on.
        found = child->getPeer();
        return true;
    }
    SYSTEM_INFO_STRUCT* found = nullptr;
};

} // namespace

SYSTEM_INFO_STRUCT* zComboBox::getEditControlPeer() {
    EditFinder finder;
    enumChildren(finder, false);
    return finder.found;
}

bool zComboBox::convertComboBox(int& code, SYSTEM_INFO_STRUCT* control) {
    if (!control || !isClass(control, "combobox"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {plat::ComboNote::DoubleClicked, DBLCLK},      {plat::ComboNote::CloseUp, CLOSEUP},
        {plat::ComboNote::DropDown, DROPDOWN},         {plat::ComboNote::EditUpdate, EDITUPDATE},
        {plat::ComboNote::EditChange, EDITCHANGE},     {plat::ComboNote::ErrSpace, ERRSPACE},
        {plat::ComboNote::SelEndCancel, SELENDCANCEL}, {plat::ComboNote::SelEndOk, SELENDOK},
        {plat::ComboNote::SelChange, SELCHANGE},       {plat::ComboNote::KillFocus, KILLFOCUS},
        {plat::ComboNote::SetFocus, SETFOCUS},
    };
    // A combo box code missing from the table is dropped by answering true; a mapped one has
    // already been replaced when toWrapper runs, so a selection change travels on as 392.
    if (!zNotify::mapCode(codes, code))
        return true;
    return zNotify::toWrapper(control, code);
}
