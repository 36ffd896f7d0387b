#include "zStepSoundPlayer.h"

#include "zStepSound.h"
#include "zTimer.h"

zStepSoundPlayer::zStepSoundPlayer(zDigSound* sound, int playFlags, zStepSound* step)
    : m_sound(sound), m_flags(playFlags), m_step(step) {}

zStepSoundPlayer::~zStepSoundPlayer() {
    m_step = nullptr;
    halt();
    delete m_sound;
}

void zStepSoundPlayer::dropTimer() {
    delete m_timer;
    m_timer = nullptr;
}

void zStepSoundPlayer::start(zSequence* sequence) {
    m_sequence = sequence;
    dropTimer();
    m_soundEnded = false;
    m_timerEnded = false;
    m_playing = true;
    unsigned long rounded = m_sound ? m_sound->getLength() / 250 * 250 : 0;
    if (rounded != 0)
        m_timer = new zTimer(rounded, this, 0, false);
    else
        m_timerEnded = true;
    // A sound that cannot be played never completes: it counts as ended, so that the step
    // does not wait for ever.
    if (!m_sound || !m_sound->play(m_flags, this)) {
        m_soundEnded = true;
        finishWhenBothEnded();
    }
}

bool zStepSoundPlayer::halt() {
    if (!m_playing)
        return false;
    // Cleared first: stopping the sound tells this listener at once.
    m_playing = false;
    dropTimer();
    if (m_sound)
        m_sound->stop();
    return true;
}

void zStepSoundPlayer::soundComplete(zDigSound*) {
    if (!m_playing)
        return;
    m_soundEnded = true;
    finishWhenBothEnded();
}

void zStepSoundPlayer::timerPopped(zTimer&) {
    dropTimer();
    if (!m_playing)
        return;
    m_timerEnded = true;
    finishWhenBothEnded();
}

void zStepSoundPlayer::finishWhenBothEnded() {
    if (!m_playing || !m_soundEnded || !m_timerEnded)
        return;
    m_playing = false;
    // The last call: the end of the run may delete the sequence, its step and this player.
    if (m_step)
        m_step->finished(m_sequence);
}
