#pragma once
// Adds delta to value i of the sequence.
#include "zAnimStep.h"

class zStepChangeValue : public zAnimStep {
public:
    zStepChangeValue(int i, long delta) : m_index(i), m_delta(delta) {}

    bool entered(zSequence* sequence) override;

private:
    int m_index;
    long m_delta;
};
