#pragma once
// The simple player: plays one sound at a time on the wave-out device, the others waiting in
// a queue. A sound in memory plays from one header (looped by the device when asked); a
// streamed one through two 64 KB halves refilled in turn. The device reports to a hidden
// window, so all of the player's work runs on the user-interface thread. While the mixer
// holds the device the player is paused and new sounds wait.
#include <cstdint>
#include <deque>

#include "plat/waveout.h"

class zDigSound;
class zSndMixer;
class zSoundPlayerWnd;

class zSoundPlayer {
public:
    // The library's one player.
    static zSoundPlayer& get();
    // The player when it has not been destroyed yet (sounds destroyed at exit), else null.
    static zSoundPlayer* existing();

    bool play(zDigSound* sound);
    bool stop(zDigSound* sound);
    void stopAll(bool quiet);
    void setPaused(bool paused);
    bool isAnyPlaying() const { return m_current != nullptr || m_paused; }
    zSndMixer* getMixer() const { return m_mixer; }
    void setMixer(zSndMixer* mixer) { m_mixer = mixer; }

    // From the hidden window.
    void notifyListener(zDigSound* sound);
    void startNext(plat::WaveOut device);
    void onBufferDone(plat::WaveOut device, plat::WaveHeader* header);
    void onFailed();

    // Ends what the player holds and forgets its window (the end of the program, and tests
    // that take the desktop down between runs).
    void shutdown();

    zSoundPlayer(const zSoundPlayer&) = delete;
    zSoundPlayer& operator=(const zSoundPlayer&) = delete;

private:
    zSoundPlayer() = default;
    ~zSoundPlayer();

    void makeWindow();
    void postFailure();
    void closeDevice();

    std::deque<zDigSound*> m_queue;
    zDigSound* m_current = nullptr;
    zSndMixer* m_mixer = nullptr;
    bool m_paused = false;
    plat::WaveOut m_device = nullptr;
    zSoundPlayerWnd* m_window = nullptr;

    static bool s_destroyed;
};
