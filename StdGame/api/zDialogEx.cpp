/*
 * Reaches a dialog's items by id. Each access goes through recordOf, which makes a wrapper and its
 * record at the first request and finds the same record afterwards. The typed getters add a check
 * of the wrapper's class, and most text, number and check helpers build on them. The records last
 * until onDestroy, which frees them but leaves the wrappers alone. Both the cancel command and
 * Escape lead to onClose, which calls destroy(0).
 */
#include "zDialogEx.h"

#include <cstdio>

#include "zButton.h"
#include "zComboBox.h"
#include "zControlRecord.h"
#include "zEdit.h"
#include "zError.h"
#include "zGroupBox.h"
#include "zListBox.h"
#include "zNumEdit.h"
#include "zStatic.h"

namespace {

// The name failures carry, whichever folder the build compiled this file from.
constexpr const char* sourceName = "StdGame/api/zDialogEx";

constexpr int cancelId = 2;
constexpr int keyEscape = 27;

// The longest text, -2147483648, takes 11 characters and a terminator, so 16 bytes are enough.
zString formatted(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return zString(text);
}

} // namespace

zDialogEx::zDialogEx(zWindow* parent, bool modal) : zDialog(parent, modal) {}

zDialogEx::~zDialogEx() = default;

// ---- Records ----

zControlRecord* zDialogEx::findControl(int id) {
    // The list is made by the first addControl, so null means that no item has been reached yet.
    if (!m_controls)
        return nullptr;
    for (zControlRecord* r : *m_controls) {
        if (r->id == id)
            return r;
    }
    return nullptr;
}

// The wrapper is made before the record, so an unknown type throws with the list unchanged. Call
// this only for an id without a record, since findControl would return the older one of two.
zControlRecord* zDialogEx::addControl(int id, int type) {
    zControl* wrapper = nullptr;
    switch (type) {
    case TYPE_EDIT:
        wrapper = new zEdit(this, id);
        break;
    case TYPE_STATIC:
        wrapper = new zStatic(this, id);
        break;
    case TYPE_BUTTON:
        wrapper = new zButton(this, id);
        break;
    case TYPE_COMBOBOX:
        wrapper = new zComboBox(this, id);
        break;
    case TYPE_LISTBOX:
        wrapper = new zListBox(this, id);
        break;
    case TYPE_NUMEDIT:
        // The lowest int is written as a difference because 2147483648 on its own does not fit an
        // int.
        wrapper = new zNumEdit(this, id, -2147483647 - 1, 2147483647, 0);
        break;
    case TYPE_GROUPBOX:
        wrapper = new zGroupBox(this, id);
        break;
    default:
        throw zError("Unknown control type", 0, sourceName, __LINE__);
    }
    auto* record = new zControlRecord;
    record->id = id;
    record->type = type;
    record->control = wrapper;
    if (!m_controls)
        m_controls = new std::list<zControlRecord*>;
    m_controls->push_back(record);
    return record;
}

// type counts only at the first request. A later call with another type still gets the record made
// first, which is why typed checks the class.
zControlRecord* zDialogEx::recordOf(int id, int type) {
    zControlRecord* r = findControl(id);
    return r ? r : addControl(id, type);
}

zControl* zDialogEx::control(int id, int type) {
    return recordOf(id, type)->control;
}

// The id's wrapper as T; a wrapper first made as another class is refused rather than handed
// out under a type it does not have.
template <class T>
T* zDialogEx::typed(int id, int type) {
    // The cast also succeeds when the wrapper's class derives from T; otherwise it gives null and
    // the id is reported as the error's code.
    auto* wrapper = dynamic_cast<T*>(control(id, type));
    if (!wrapper)
        throw zError("Control is of another type", id, sourceName, __LINE__);
    return wrapper;
}

void zDialogEx::onDestroy() {
    if (m_controls) {
        for (zControlRecord* r : *m_controls)
            delete r;
        delete m_controls;
        // With the pointer cleared, a second call skips the block and findControl does not walk a
        // deleted list.
        m_controls = nullptr;
    }
    zDialog::onDestroy();
}

// ---- Ending ----

bool zDialogEx::onCommand(int id, int) {
    if (id == cancelId) {
        // onClose is virtual, so an override can tell this command (true) from Escape (false); the
        // version here ignores the flag.
        onClose(true);
        return true;
    }
    return false;
}

bool zDialogEx::onChar(int qualifiers, int key) {
    // Only a bare Escape closes; with Shift, Ctrl or another qualifier set the key is reported as
    // not handled.
    if (key == keyEscape && qualifiers == 0) {
        onClose(false);
        return true;
    }
    return false;
}

// The answer false refuses the ordinary close, because destroy has already been called to end the
// dialog.
bool zDialogEx::onClose(bool) {
    destroy(0);
    return false;
}

// ---- Template ----

int zDialogEx::go(unsigned short templateId, bool noInitialFocus) {
    return zDialog::go(templateId, noInitialFocus, m_module);
}

// The dialog's own module takes precedence; without one the main frame at the top of the parent
// chain supplies it, or null.
zModule* zDialogEx::getModule() {
    return m_module ? m_module : zWindow::getModule();
}

// ---- Typed getters ----

zListBox* zDialogEx::listBox(int id) {
    return typed<zListBox>(id, TYPE_LISTBOX);
}

zComboBox* zDialogEx::comboBox(int id) {
    return typed<zComboBox>(id, TYPE_COMBOBOX);
}

zStatic* zDialogEx::staticControl(int id) {
    return typed<zStatic>(id, TYPE_STATIC);
}

zButton* zDialogEx::button(int id) {
    return typed<zButton>(id, TYPE_BUTTON);
}

zGroupBox* zDialogEx::groupBox(int id) {
    return typed<zGroupBox>(id, TYPE_GROUPBOX);
}

zNumEdit* zDialogEx::numEdit(int id) {
    return typed<zNumEdit>(id, TYPE_NUMEDIT);
}

zEdit* zDialogEx::edit(int id, bool flag) {
    if (flag)
        throw zError("Not implemented", id, sourceName, __LINE__);
    return typed<zEdit>(id, TYPE_EDIT);
}

// ---- Texts and values ----

void zDialogEx::getEditText(int id, zString& out) {
    out = getEditText(id);
}

zString zDialogEx::getEditText(int id) {
    return edit(id, false)->getText();
}

void zDialogEx::getGroupBoxText(int id, zString& out) {
    out = getGroupBoxText(id);
}

zString zDialogEx::getGroupBoxText(int id) {
    return groupBox(id)->getText();
}

// The value is both stored in out and returned.
long zDialogEx::getInt(int id, long& out) {
    out = zNumEdit::decimalValue(getEditText(id));
    return out;
}

int zDialogEx::getInt(int id) {
    return zNumEdit::decimalValue(getEditText(id));
}

void zDialogEx::getInt(int id, int& out) {
    out = getInt(id);
}

void zDialogEx::setInt(int id, int value) {
    setEditText(id, formatted(value));
}

void zDialogEx::setEditText(int id, const zString& text) {
    edit(id, false)->setText(text);
}

zString zDialogEx::getComboText(int id) {
    return comboBox(id)->getText();
}

void zDialogEx::getComboText(int id, zString& out) {
    out = getComboText(id);
}

// No selection, index -1, gives an empty text. Only list and combo boxes are accepted; another
// type throws before a wrapper is made for the id.
zString zDialogEx::getSelectedText(int id, int type) {
    if (type == TYPE_LISTBOX) {
        zListBox* list = listBox(id);
        const int i = list->getSelected();
        return i == -1 ? zString() : list->getText(static_cast<short>(i));
    }
    if (type == TYPE_COMBOBOX) {
        zComboBox* combo = comboBox(id);
        const int i = combo->getSelected();
        return i == -1 ? zString() : combo->getText(static_cast<short>(i));
    }
    throw zError("Unknown control type", type, sourceName, __LINE__);
}

void zDialogEx::setStaticText(int id, const zString& text) {
    // This uses control rather than staticControl, so an id already wrapped as another class is
    // accepted instead of throwing.
    control(id, TYPE_STATIC)->setText(text);
}

void zDialogEx::setButtonInt(int id, int value) {
    setButtonText(id, formatted(value));
}

void zDialogEx::setButtonText(int id, const zString& text) {
    control(id, TYPE_BUTTON)->setText(text);
}

void zDialogEx::setGroupBoxText(int id, const zString& text) {
    groupBox(id)->setText(text);
}

void zDialogEx::selectComboString(int id, const zString& text) {
    zComboBox* combo = comboBox(id);
    // A text found in the list is selected by its index. With an empty list or no match, control
    // falls through to setText, so the text is shown without being an entry.
    if (combo->getCount() > 0) {
        const int i = combo->findString(text, 0, true);
        if (i >= 0) {
            combo->select(static_cast<short>(i));
            return;
        }
    }
    combo->setText(text);
}

// ---- Buttons and state ----

void zDialogEx::setCheck(int id, bool checked) {
    button(id)->setCheck(checked ? zButton::CHECKED : zButton::UNCHECKED);
}

bool zDialogEx::getCheck(int id) {
    const zButton::CHECK_STATE state = button(id)->getCheck();
    // A third state has no place in a bool, so it throws instead of being passed off as unchecked.
    if (state == zButton::INDETERMINATE)
        throw zError("This function does not support 3-state buttons!", 0, sourceName, __LINE__);
    return state == zButton::CHECKED;
}

// The type is needed only in case this is the first request for the id, when it decides which
// wrapper is made.
bool zDialogEx::isEnabled(int id, int type) {
    return control(id, type)->isEnabled();
}

void zDialogEx::enableControl(int id, int type, bool enable) {
    control(id, type)->setEnable(enable);
}

void zDialogEx::enableButton(int id, bool enable) {
    enableControl(id, TYPE_BUTTON, enable);
}

// Reading an id for the first time creates its record, so the answer is then the default 0.
int zDialogEx::getUserData(int id, int type) {
    return recordOf(id, type)->userData;
}

// The value lives in the record and is gone after onDestroy, so read it before the dialog's window
// is destroyed.
void zDialogEx::setUserData(int id, int type, int value) {
    recordOf(id, type)->userData = value;
}
