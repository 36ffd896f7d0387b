#pragma once
// The text clipboard and the two beeps.
#include "zString.h"

class zWinUtil {
public:
    // Places text (up to its first zero byte) on the clipboard; false when the clipboard
    // cannot be had or the text did not arrive there.
    static bool copyToClipboard(const zString& text);
    // Takes the clipboard's text into text; false, leaving text as it was, when the clipboard
    // cannot be had or holds no text.
    static bool copyFromClipboard(zString& text);
    // The warning beep, and the plain one.
    static void errorBeep();
    static void stdBeep();

    // The beep kinds handed to the platform: the exclamation sound and the default sound.
    static constexpr unsigned kExclamationBeep = 0x30;
    static constexpr unsigned kDefaultBeep = 0;
};
