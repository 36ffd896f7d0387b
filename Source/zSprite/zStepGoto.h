#pragma once
// Jumps to a label (no step bearing it ends the run).
#include "zAnimStep.h"

class zStepGoto : public zAnimStep {
public:
    explicit zStepGoto(const zString& label) : m_label(label) {}

    bool entered(zSequence* sequence) override;
    void preProcess(zSequence* sequence, int index) override;

private:
    zString m_label;
    int m_target = -1;
};
