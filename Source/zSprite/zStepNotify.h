#pragma once
// Sends a user message (wParam the parameter, lParam 0) to a window and goes on.
#include "zAnimStep.h"

class zWindow;

class zStepNotify : public zAnimStep {
public:
    zStepNotify(zWindow* window, int userMessage, int parameter)
        : m_window(window), m_message(userMessage), m_parameter(parameter) {}

    bool entered(zSequence* sequence) override;

private:
    zWindow* m_window;
    int m_message;
    int m_parameter;
};
