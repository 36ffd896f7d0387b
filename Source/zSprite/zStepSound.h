#pragma once
// Plays a sound, from an object-library entry or an open file, and lasts the longer of the sound
// and its length rounded down to 250 ms. With an in-use id it runs in the background and releases
// the id at its end; else the sequence waits for it. Hurry, stop and leave stop the sound.
#include "zAnimStep.h"

class zInputFile;
class zObjFile;
class zStepSoundPlayer;

class zStepSound : public zAnimStep {
public:
    zStepSound(zObjFile& library, int entry, int playFlags, int inUseId);
    zStepSound(zInputFile& file, int playFlags, int inUseId);
    // The copy plays the same sound data with a player of its own.
    zStepSound(const zStepSound& other);
    zStepSound& operator=(const zStepSound& other);
    ~zStepSound() override;

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    int getId() override { return m_inUseId; }

private:
    friend class zStepSoundPlayer;

    // From the player, when both the sound and its timer have ended.
    void finished(zSequence* sequence);

    zStepSoundPlayer* m_player;
    int m_inUseId;
};
