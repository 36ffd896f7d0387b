#pragma once
// The inner player of a sound step: it plays the sound and runs a timer of the sound's
// length rounded down to 250 ms; whichever of the two ends second finishes the step.
#include "zAlloc.h"
#include "zDigSound.h"
#include "zSoundListener.h"
#include "zTimerListener.h"

class zSequence;
class zStepSound;
class zTimer;

class zStepSoundPlayer final : public zSoundListener, public zTimerListener {
public:
    Z_ALLOCATOR

    // Takes the sound.
    zStepSoundPlayer(zDigSound* sound, int playFlags, zStepSound* step);
    // Stops a playing sound; deletes the timer and the sound.
    ~zStepSoundPlayer();
    zStepSoundPlayer(const zStepSoundPlayer&) = delete;
    zStepSoundPlayer& operator=(const zStepSoundPlayer&) = delete;

    void start(zSequence* sequence);
    // Stops the sound and the timer; answers whether it was playing.
    bool halt();
    bool isPlaying() const { return m_playing; }
    void detach() { m_step = nullptr; }
    zDigSound* getSound() const { return m_sound; }
    int getPlayFlags() const { return m_flags; }

    void soundComplete(zDigSound* sound) override;
    void timerPopped(zTimer& timer) override;

private:
    void dropTimer();
    void finishWhenBothEnded();

    zDigSound* m_sound;
    int m_flags;
    zStepSound* m_step;
    zSequence* m_sequence = nullptr;
    zTimer* m_timer = nullptr;
    bool m_soundEnded = false;
    bool m_timerEnded = false;
    bool m_playing = false;
};
