/*
 * Builds the timer as a small step program: a label, a timeout, a notification and, when
 * repeating, a jump back to the label; without that jump the sequence ends after one message.
 */
#include "zTimerEx.h"

#include "zStepGoto.h"
#include "zStepHRTimeout.h"
#include "zStepLabel.h"
#include "zStepNotify.h"

namespace {
const char* const kStartLabel = "zTimerExStart";
}

zTimerEx::zTimerEx(int milliseconds, zWindow* window, int message, bool repeat, int parameter,
                   zSpriteContext* context, int id)
    : zSequence(context, id, window, kFinishedMessage) {
    append(new zStepLabel(zString(kStartLabel)));
    append(new zStepHRTimeout(milliseconds));
    append(new zStepNotify(window, message, parameter));
    if (repeat)
        append(new zStepGoto(zString(kStartLabel)));
    start(zString(kStartLabel));
}

zTimerEx::~zTimerEx() {
    // The slot may by now hold another timer, which must stay.
    if (m_watcher && *m_watcher == this)
        *m_watcher = nullptr;
}
