/*
 * Creates or wraps native button controls and drives them by messages; the check and highlight
 * states live in the native window, not in the object. Styles are translated to the platform's
 * bits on creation and back again in getStyle. Notifications come the other way, through a link
 * filled in during static initialisation: convertButton rewrites the code in place before the
 * wrapper or the parent sees it.
 */
#include "zButton.h"

#include "plat/controls.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zError.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

const bool converterInstalled = [] {
    zWindowLinks::get().convertCommand[zWindowLinks::Button] = &zButton::convertButton;
    return true;
}();

} // namespace

zButton::zButton(zWindow* parent, int id) : zControl(parent, id, "button") {}

zButton::zButton(zWindow* parent, const zRect& bounds, BUTTON_STYLE style, int id,
                 const zString& text, bool visible, bool tabStop) {
    unsigned long native = 0;
    unsigned long exStyle = 0;
    switch (style) {
    case BS_PUSHBUTTON:
        native = plat::ButtonStyle::PushButton;
        break;
    case BS_DEFPUSHBUTTON:
        native = plat::ButtonStyle::DefPushButton;
        break;
    case BS_CHECKBOX:
        native = plat::ButtonStyle::CheckBox;
        break;
    case BS_AUTOCHECKBOX:
        native = plat::ButtonStyle::AutoCheckBox;
        break;
    case BS_RADIOBUTTON:
        native = plat::ButtonStyle::RadioButton;
        break;
    case BS_AUTORADIOBUTTON:
        native = plat::ButtonStyle::AutoRadioButton;
        break;
    case BS_OWNERDRAW:
        native = plat::ButtonStyle::OwnerDraw;
        exStyle = plat::ExStyle::Transparent;
        break;
    case BS_GROUPBOX:
        native = plat::ButtonStyle::GroupBox;
        break;
    // A value outside the enum stops here, before createControl, so no native window has been made
    // yet.
    default:
        throw zError("Bad style for push button", style, __FILE__, __LINE__);
    }
    // Asks the platform for further notifications, double clicks among them; convertButton drops
    // the codes it has no entry for.
    native |= plat::ButtonStyle::Notify;
    if (visible)
        native |= plat::Style::Visible;
    if (tabStop)
        native |= plat::Style::TabStop;
    createControl("button", parent, id, bounds, text, native, exStyle);
}

void zButton::setCheck(CHECK_STATE state) {
    plat::WParam v = state == CHECKED ? 1 : state == INDETERMINATE ? 2 : 0;
    plat::sendMessage(native(getPeer()), plat::ButtonMsg::SetCheck, v, 0);
}

void zButton::setCheck(bool checked) {
    setCheck(checked ? CHECKED : UNCHECKED);
}

zButton::CHECK_STATE zButton::getCheck() {
    plat::LResult r = plat::sendMessage(native(getPeer()), plat::ButtonMsg::GetCheck, 0, 0);
    return r == 1 ? CHECKED : r == 2 ? INDETERMINATE : UNCHECKED;
}

bool zButton::isChecked() {
    return getCheck() == CHECKED;
}

void zButton::setHilite(bool on) {
    plat::sendMessage(native(getPeer()), plat::ButtonMsg::SetState, on ? 1 : 0, 0);
}

bool zButton::getHilite() {
    return plat::sendMessage(native(getPeer()), plat::ButtonMsg::GetState, 0, 0) &
           plat::ButtonState::Pushed;
}

void zButton::radioCheck(int first, int last) {
    plat::checkRadioButton(plat::parentWindow(native(getPeer())), first, last, getId());
}

// The low four bits hold the kind as one number, not as separate flags: 5 is a three-state box,
// not 4 plus 1. The answer uses the library's numbering, so native 0 gives BS_PUSHBUTTON, which is
// 1. A kind without a case, such as 8, gives 0, which is no enumerator.
zButton::BUTTON_STYLE zButton::getStyle() {
    // The three-state kinds count as the check boxes they resemble.
    switch (plat::windowStyle(native(getPeer())) & 0xF) {
    case 0:
        return BS_PUSHBUTTON;
    case 1:
        return BS_DEFPUSHBUTTON;
    case 2:
    case 5:
        return BS_CHECKBOX;
    case 3:
    case 6:
        return BS_AUTOCHECKBOX;
    case 4:
        return BS_RADIOBUTTON;
    case 7:
        return BS_GROUPBOX;
    case 9:
        return BS_AUTORADIOBUTTON;
    case 11:
        return BS_OWNERDRAW;
    default:
        return static_cast<BUTTON_STYLE>(0);
    }
}

bool zButton::convertButton(int& code, SYSTEM_INFO_STRUCT* control) {
    if (!control || !isClass(control, "button"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {plat::ButtonNote::Clicked, CLICKED},
        {plat::ButtonNote::DoubleClicked, DOUBLECLICKED},
    };
    // False above means the control is of another class and lets the next converter try; true here
    // drops a button code that has no library counterpart.
    if (!zNotify::mapCode(codes, code))
        return true;
    return zNotify::toWrapper(control, code);
}
