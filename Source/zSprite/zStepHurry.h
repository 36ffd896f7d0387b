#pragma once
// Hurries the background step with an id and goes on.
#include "zAnimStep.h"

class zStepHurry : public zAnimStep {
public:
    explicit zStepHurry(int id) : m_id(id) {}

    bool entered(zSequence* sequence) override;

private:
    int m_id;
};
