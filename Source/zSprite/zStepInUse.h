#pragma once
// Marks an id in use and goes on; stop releases it, and hurry too when asked.
#include "zAnimStep.h"

class zStepInUse : public zAnimStep {
public:
    zStepInUse(int id, bool releaseOnHurry) : m_id(id), m_releaseOnHurry(releaseOnHurry) {}

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    int getId() override { return m_id; }

private:
    int m_id;
    bool m_releaseOnHurry;
};
