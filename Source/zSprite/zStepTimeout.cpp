/*
 * Runs one timer per entry and calls finish when it pops or when an event ends the wait early; a
 * null m_timer marks the wait as over.
 */
#include "zStepTimeout.h"

#include "zSequence.h"
#include "zTimer.h"

zStepTimeout::zStepTimeout(const zStepTimeout& other)
    : zAnimStep(other), zTimerListener(other), m_ms(other.m_ms), m_inUseId(other.m_inUseId) {}

zStepTimeout& zStepTimeout::operator=(const zStepTimeout& other) {
    if (this != &other) {
        dropTimer();
        m_ms = other.m_ms;
        m_inUseId = other.m_inUseId;
    }
    return *this;
}

zStepTimeout::~zStepTimeout() {
    dropTimer();
}

void zStepTimeout::dropTimer() {
    delete m_timer;
    m_timer = nullptr;
}

bool zStepTimeout::entered(zSequence* sequence) {
    dropTimer();
    m_sequence = sequence;
    // With m_ms at -3 this reads the sequence's value 3; a negative result becomes 0 below, since
    // the cast to unsigned would turn it into a huge delay.
    long ms = m_ms < 0 ? sequence->getLong(-m_ms) : m_ms;
    m_timer = new zTimer(static_cast<unsigned long>(ms < 0 ? 0 : ms), this, 0, false);
    if (m_inUseId == 0)
        return false;
    sequence->addInUse();
    return true;
}

void zStepTimeout::event(zSequence* sequence, Events e) {
    if (e != evHurry && e != evStop && e != evLeave)
        return;
    if (!m_timer)
        return;
    dropTimer();
    // Stop and leave finish only a step with an in-use id, which entered has added to the
    // sequence.
    if (m_inUseId != 0 || e == evHurry)
        finish(sequence);
}

void zStepTimeout::timerPopped(zTimer&) {
    dropTimer();
    zSequence* sequence = m_sequence;
    if (!sequence)
        return;
    // The last call: it may end the run, and the end notice may delete the sequence and so
    // this step.
    finish(sequence);
}
