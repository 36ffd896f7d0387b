#pragma once
// Told once when a sound that the simple player played has ended.
class zDigSound;

class zSoundListener {
public:
    virtual void soundComplete(zDigSound* sound) = 0;

protected:
    ~zSoundListener() = default;
};
