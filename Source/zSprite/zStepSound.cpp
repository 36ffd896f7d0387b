/*
 * Hands playback to a player that the step owns and that points back to it. entered() starts the
 * player, which calls finished() when it is done; event() halts it early and then has to finish
 * the step itself.
 */
#include "zStepSound.h"

#include "zDigSound.h"
#include "zSequence.h"
#include "zStepSoundPlayer.h"

zStepSound::zStepSound(zObjFile& library, int entry, int playFlags, int inUseId)
    : m_player(new zStepSoundPlayer(new zDigSound(library, entry), playFlags, this)),
      m_inUseId(inUseId) {}

zStepSound::zStepSound(zInputFile& file, int playFlags, int inUseId)
    : m_player(new zStepSoundPlayer(new zDigSound(file), playFlags, this)), m_inUseId(inUseId) {}

zStepSound::zStepSound(const zStepSound& other)
    : zAnimStep(other),
      m_player(new zStepSoundPlayer(
          other.m_player->getSound() ? new zDigSound(*other.m_player->getSound()) : nullptr,
          other.m_player->getPlayFlags(), this)),
      m_inUseId(other.m_inUseId) {}

zStepSound& zStepSound::operator=(const zStepSound& other) {
    if (this == &other)
        return *this;
    zDigSound* sound =
        other.m_player->getSound() ? new zDigSound(*other.m_player->getSound()) : nullptr;
    // Built before the old player goes, so a failed allocation leaves that one in place.
    auto* player = new zStepSoundPlayer(sound, other.m_player->getPlayFlags(), this);
    m_player->detach();
    delete m_player;
    m_player = player;
    m_inUseId = other.m_inUseId;
    return *this;
}

zStepSound::~zStepSound() {
    m_player->detach();
    delete m_player;
}

bool zStepSound::entered(zSequence* sequence) {
    // Kept in a local because start() may end the run and delete this step. The id is marked
    // first, as a sound that ends within start() releases it there.
    bool background = m_inUseId != 0;
    if (background)
        sequence->addInUse();
    m_player->start(sequence);
    // A sound that ended at once has already gone on (or released its id).
    return background;
}

void zStepSound::event(zSequence* sequence, Events e) {
    if (e != evHurry && e != evStop && e != evLeave)
        return;
    // A player that is not playing has already finished, so finishing twice is avoided.
    if (!m_player->halt())
        return;
    // A step the sequence waits for goes on only when hurried; stop and leave just silence it.
    if (m_inUseId != 0 || e == evHurry)
        finish(sequence);
}

void zStepSound::finished(zSequence* sequence) {
    finish(sequence);
}
