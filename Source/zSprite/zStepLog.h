#pragma once
// A note in a script for its reader: it goes on and writes nothing.
#include "zAnimStep.h"

class zStepLog : public zAnimStep {
public:
    zStepLog(const zString& text, int valueNumber);

private:
    zString m_text;
    [[maybe_unused]] int m_valueNumber;
};
