/*
 * Shows a message box and reports the button pressed. ok, yesNo and retry each turn their button
 * choice into a style word; doit adds the icon, modality and help button, shows the box and maps
 * the platform's answer to an MBRESULT. Callers name the default button by its result, but the
 * style names it by position, so each method translates according to its own button order. Without
 * a match no default bit is set.
 */
#include "zMsgBox.h"

#include "plat/dialog.h"
#include "plat/msgbox.h"

zMsgBox::MBRESULT zMsgBox::ok(const zString& message, const zString& title, MBRESULT defaultButton,
                              bool withCancel, MBICON icon, bool help) {
    unsigned style = withCancel ? plat::MsgBox::OkCancel : plat::MsgBox::Ok;
    // CANCEL is ignored without withCancel, as the box then has no second button.
    if (withCancel && defaultButton == MBRESULT_CANCEL)
        style |= plat::MsgBox::DefButton2;
    return doit(message, title, style, help, icon);
}

zMsgBox::MBRESULT zMsgBox::yesNo(const zString& message, const zString& title,
                                 MBRESULT defaultButton, bool withCancel, MBICON icon, bool help) {
    unsigned style = withCancel ? plat::MsgBox::YesNoCancel : plat::MsgBox::YesNo;
    if (defaultButton == MBRESULT_NO)
        style |= plat::MsgBox::DefButton2;
    else if (withCancel && defaultButton == MBRESULT_CANCEL)
        style |= plat::MsgBox::DefButton3;
    return doit(message, title, style, help, icon);
}

zMsgBox::MBRESULT zMsgBox::retry(const zString& message, const zString& title,
                                 MBRESULT defaultButton, bool abortIgnore, MBICON icon, bool help) {
    unsigned style;
    if (abortIgnore) {
        style = plat::MsgBox::AbortRetryIgnore;
        // The order is Abort, Retry, Ignore, so Retry is second here, though it comes first in the
        // Retry and Cancel box below.
        if (defaultButton == MBRESULT_RETRY)
            style |= plat::MsgBox::DefButton2;
        else if (defaultButton == MBRESULT_IGNORE)
            style |= plat::MsgBox::DefButton3;
    } else {
        style = plat::MsgBox::RetryCancel;
        if (defaultButton == MBRESULT_CANCEL)
            style |= plat::MsgBox::DefButton2;
    }
    return doit(message, title, style, help, icon);
}

zMsgBox::MBRESULT zMsgBox::doit(const zString& message, const zString& title, unsigned style,
                                bool help, MBICON icon) {
    static constexpr unsigned icons[] = {0, plat::MsgBox::IconHand, plat::MsgBox::IconExclamation,
                                         plat::MsgBox::IconAsterisk, plat::MsgBox::IconQuestion};
    // The table follows the order of MBICON. The test keeps values outside the enumeration from
    // indexing it; they give a box without an icon.
    if (icon > MBICON_NONE && icon <= MBICON_QUESTION)
        style |= icons[icon];
    style |= plat::MsgBox::TaskModal;
    if (help)
        style |= plat::MsgBox::Help;
    switch (plat::messageBox(nullptr, message.c_str(), title.c_str(), style)) {
    case plat::DialogId::Ok:
    case plat::DialogId::Yes:
        return MBRESULT_OK;
    case plat::DialogId::No:
    case plat::DialogId::Ignore:
        return MBRESULT_NO;
    case plat::DialogId::Retry:
        return MBRESULT_RETRY;
    default:
        return MBRESULT_CANCEL;
    }
}
