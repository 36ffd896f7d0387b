/*
 * Without a window it sends nothing and still goes on.
 */
#include "zStepNotify.h"

#include "zWindow.h"

bool zStepNotify::entered(zSequence*) {
    if (m_window)
        m_window->sendUserMessage(m_message, m_parameter, 0);
    return true;
}
