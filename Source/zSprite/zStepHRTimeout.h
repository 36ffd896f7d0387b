#pragma once
// Waits a number of milliseconds timed by the sprite context's idle pass instead of a
// system timer: it moves a hidden sprite without bitmap from (0, 0) to (1, 1) over the
// time, and goes on when that move ends. The sprite and its animator are made on first use
// in the sequence's context and reused (a later move has zero distance and takes the time
// all the same). A negative time is the sequence's value of that number.
#include "zStepSpriteBase.h"

class zSprite;

class zStepHRTimeout : public zStepSpriteBase {
public:
    explicit zStepHRTimeout(int ms) : m_ms(ms) {}
    // Copies the time; the copy makes its own sprite.
    zStepHRTimeout(const zStepHRTimeout& other);
    zStepHRTimeout& operator=(const zStepHRTimeout& other);
    ~zStepHRTimeout() override;

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    void animDone(zAnimatorS* animator, bool completed) override;

private:
    void dropSprite();

    int m_ms;
    zSprite* m_sprite = nullptr;
};
