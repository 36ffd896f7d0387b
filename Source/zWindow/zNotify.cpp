/*
 * Hands a native control's notification to its wrapper; false without one.
 */
#include "zNotify.h"

#include "zControl.h"

bool zNotify::toWrapper(SYSTEM_INFO_STRUCT* control, int code) {
    zControl* wrapper = zControl::findCWindow(control);
    return wrapper && wrapper->onNotifyParent(code);
}
