/*
 * Translates a flag word into one call of zMsgBox and answers its result. The icon, Cancel and
 * Help bits are decoded first because both kinds of box take them; the box kind then decides what
 * the default-button bits mean.
 */
#include "GameMessageBox.h"

#include "zMsgBox.h"

namespace {

constexpr unsigned kOkBox = 0x01;
constexpr unsigned kWithCancel = 0x02;
// A mask of two bits, 0x04 and 0x08; either one is enough to ask for the Yes/No box.
constexpr unsigned kYesNoBox = 0x0C;
constexpr unsigned kHelp = 0x100;
constexpr unsigned kSecondDefault = 0x400;
constexpr unsigned kThirdDefault = 0x800;

// Tests run from the lowest bit up, so 0x30 gives the stop icon.
zMsgBox::MBICON iconOf(unsigned flags) {
    if (flags & 0x10)
        return zMsgBox::MBICON_STOP;
    if (flags & 0x20)
        return zMsgBox::MBICON_EXCLAMATION;
    if (flags & 0x40)
        return zMsgBox::MBICON_INFO;
    if (flags & 0x80)
        return zMsgBox::MBICON_QUESTION;
    return zMsgBox::MBICON_NONE;
}

} // namespace

int showMessageBox(const zString& text, const zString& title, unsigned flags) {
    const bool withCancel = flags & kWithCancel;
    const bool help = flags & kHelp;
    const zMsgBox::MBICON icon = iconOf(flags);
    // The Yes/No box is tested first: a caller that asks a question must be able to hear
    // "no", whatever else its flags say.
    if (flags & kYesNoBox) {
        // Flags 0x406 give a Yes/No box with Cancel whose default button is No.
        const zMsgBox::MBRESULT defaultButton = flags & kSecondDefault  ? zMsgBox::MBRESULT_NO
                                                : flags & kThirdDefault ? zMsgBox::MBRESULT_CANCEL
                                                                        : zMsgBox::MBRESULT_OK;
        return zMsgBox::yesNo(text, title, defaultButton, withCancel, icon, help);
    }
    if (flags & kOkBox) {
        const zMsgBox::MBRESULT defaultButton =
            flags & kSecondDefault ? zMsgBox::MBRESULT_CANCEL : zMsgBox::MBRESULT_OK;
        return zMsgBox::ok(text, title, defaultButton, withCancel, icon, help);
    }
    return zMsgBox::MBRESULT_OK;
}
