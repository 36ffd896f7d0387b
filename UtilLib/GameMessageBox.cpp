#include "GameMessageBox.h"

zMsgBox::MBRESULT showMessageBox(const zString& text, const zString& title, unsigned flags) {
    zMsgBox::MBICON icon = zMsgBox::MBICON_NONE;
    if (flags & 0x10)
        icon = zMsgBox::MBICON_STOP;
    else if (flags & 0x20)
        icon = zMsgBox::MBICON_EXCLAMATION;
    else if (flags & 0x40)
        icon = zMsgBox::MBICON_INFO;
    else if (flags & 0x80)
        icon = zMsgBox::MBICON_QUESTION;
    const bool withCancel = flags & 0x02;
    const bool help = flags & 0x100;
    if (flags & 0x01) {
        const auto def = (flags & 0x400) ? zMsgBox::MBRESULT_CANCEL : zMsgBox::MBRESULT_OK;
        return zMsgBox::ok(text, title, def, withCancel, icon, help);
    }
    if (flags & 0x0C) {
        auto def = zMsgBox::MBRESULT_OK;
        if (flags & 0x400)
            def = zMsgBox::MBRESULT_NO;
        else if (flags & 0x800)
            def = zMsgBox::MBRESULT_CANCEL;
        return zMsgBox::yesNo(text, title, def, withCancel, icon, help);
    }
    return zMsgBox::MBRESULT_OK;
}
