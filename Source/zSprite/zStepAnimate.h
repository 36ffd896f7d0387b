#pragma once
// Moves the object by (dx, dy) from where it stands over a time (a negative time: the
// sequence's value of that number). With an in-use id it runs in the background and
// releases the id when the move ends; else the sequence waits for it.
#include "zStepSpriteBase.h"

class zStepAnimate : public zStepSpriteBase {
public:
    zStepAnimate(zAnimObject* object, int dx, int dy, long ms, int inUseId)
        : zStepSpriteBase(object), m_dx(dx), m_dy(dy), m_ms(ms), m_inUseId(inUseId) {}

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    int getId() override { return m_inUseId; }
    void animDone(zAnimatorS* animator, bool completed) override;

private:
    int m_dx;
    int m_dy;
    long m_ms;
    int m_inUseId;
};
