#pragma once
// Task-modal message boxes without an owner window, answering the button pressed.
#include "zString.h"

class zMsgBox {
public:
    enum MBICON {
        MBICON_NONE = 0,
        MBICON_STOP = 1,
        MBICON_EXCLAMATION = 2,
        MBICON_INFO = 3,
        MBICON_QUESTION = 4
    };
    // Cancel stands for Abort and any other answer too; Yes answers as OK, Ignore as No.
    enum MBRESULT { MBRESULT_CANCEL = 0, MBRESULT_OK = 1, MBRESULT_NO = 2, MBRESULT_RETRY = 3 };
    static constexpr MBRESULT MBRESULT_YES = MBRESULT_OK;
    static constexpr MBRESULT MBRESULT_IGNORE = MBRESULT_NO;

    // OK, or OK and Cancel; with Cancel, defaultButton CANCEL makes it the default.
    static MBRESULT ok(const zString& message, const zString& title,
                       MBRESULT defaultButton = MBRESULT_OK, bool withCancel = false,
                       MBICON icon = MBICON_NONE, bool help = false);
    // Yes and No, or Yes, No and Cancel; defaultButton NO makes No the default, CANCEL (with
    // Cancel) makes Cancel the default.
    static MBRESULT yesNo(const zString& message, const zString& title,
                          MBRESULT defaultButton = MBRESULT_OK, bool withCancel = false,
                          MBICON icon = MBICON_NONE, bool help = false);
    // Abort, Retry and Ignore (defaultButton RETRY or IGNORE makes that the default), or
    // Retry and Cancel (defaultButton CANCEL makes Cancel the default).
    static MBRESULT retry(const zString& message, const zString& title,
                          MBRESULT defaultButton = MBRESULT_RETRY, bool abortIgnore = false,
                          MBICON icon = MBICON_NONE, bool help = false);

private:
    static MBRESULT doit(const zString& message, const zString& title, unsigned style, bool help,
                         MBICON icon);
};
