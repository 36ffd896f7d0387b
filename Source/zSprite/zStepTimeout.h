#pragma once
// Waits a number of milliseconds on a one-shot timer (a negative number: the sequence's
// value of that number, read on entry). With an in-use id it runs in the background and
// releases the id when the time is up.
#include "zAnimStep.h"
#include "zTimerListener.h"

class zTimer;

class zStepTimeout : public zAnimStep, public zTimerListener {
public:
    zStepTimeout(int ms, int inUseId) : m_ms(ms), m_inUseId(inUseId) {}
    // Copies the parameters; the copy has no timer running.
    zStepTimeout(const zStepTimeout& other);
    zStepTimeout& operator=(const zStepTimeout& other);
    ~zStepTimeout() override;

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    int getId() override { return m_inUseId; }
    void timerPopped(zTimer& timer) override;

private:
    void dropTimer();

    int m_ms;
    int m_inUseId;
    zTimer* m_timer = nullptr;
    zSequence* m_sequence = nullptr;
};
