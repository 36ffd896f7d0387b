#pragma once
// Jumps back to a label until it has been passed count times in all, then resets its count
// (for the next time round) and goes on. A negative count is the sequence's value of that
// number, read when the sequence starts.
#include "zAnimStep.h"

class zStepLoop : public zAnimStep {
public:
    zStepLoop(long count, const zString& label) : m_count(count), m_label(label) {}

    bool entered(zSequence* sequence) override;
    void preProcess(zSequence* sequence, int index) override;

private:
    long countOf(zSequence* sequence) const;

    long m_count;
    zString m_label;
    int m_target = -1;
    long m_left = 0;
};
