#pragma once
// Jumps to a label when a test of value i differs from negate; else goes on. The tests:
// equal to v; within low..high; below v.
#include "zAnimStep.h"

class zStepIf : public zAnimStep {
public:
    // value == v
    zStepIf(const zString& label, int i, long v, bool negate);
    // low <= value <= high
    zStepIf(const zString& label, int i, long low, long high, bool negate);
    // value < v
    zStepIf(const zString& label, int i, bool negate, long v);

    bool entered(zSequence* sequence) override;
    void preProcess(zSequence* sequence, int index) override;

private:
    enum Test { Equal = 0, Within = 1, Below = 2 };

    zString m_label;
    int m_index;
    Test m_test;
    long m_a;
    long m_b;
    bool m_negate;
    int m_target = -1;
};
