#pragma once
// Sets value i of the sequence.
#include "zAnimStep.h"

class zStepSetValue : public zAnimStep {
public:
    zStepSetValue(int i, long value) : m_index(i), m_value(value) {}

    bool entered(zSequence* sequence) override;

private:
    int m_index;
    long m_value;
};
