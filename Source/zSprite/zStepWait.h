#pragma once
// Waits until an in-use id is released.
#include "zAnimStep.h"

class zStepWait : public zAnimStep {
public:
    explicit zStepWait(int id) : m_id(id) {}

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;

private:
    int m_id;
    bool m_waiting = false;
};
