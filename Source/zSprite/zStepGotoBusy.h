#pragma once
// Jumps to a label while an in-use id is busy; else goes on.
#include "zAnimStep.h"

class zStepGotoBusy : public zAnimStep {
public:
    zStepGotoBusy(const zString& label, int id) : m_label(label), m_id(id) {}

    bool entered(zSequence* sequence) override;
    void preProcess(zSequence* sequence, int index) override;

private:
    zString m_label;
    int m_id;
    int m_target = -1;
};
