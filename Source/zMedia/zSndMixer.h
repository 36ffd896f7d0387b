#pragma once
// The software mixer: plays any number of programs at once on the wave-out device, in one
// output format, through a ring of buffers. Events go to its listeners. At most one exists;
// end it with destroy, which waits (a bounded time) for the device to close.
#include <vector>

#include "zAlloc.h"
#include "zMixerListener.h"
#include "zSoundDefs.h"

class zDigSound;
class zMixerCtl;
class zMixerProgram;

class zSndMixer final : public zMixerListener {
public:
    Z_ALLOCATOR

    // The longest destroy waits for the device to report closed.
    static constexpr unsigned kCloseWaitMs = 2000;

    explicit zSndMixer(zMixerListener* listener = nullptr, bool openNow = true,
                       zSoundDefs::zSndFormat format = 10, unsigned long latency = 100);
    zSndMixer(const zSndMixer&) = delete;
    zSndMixer& operator=(const zSndMixer&) = delete;

    void destroy();

    // The program's id (1, 2, ...), or 0 without a device object (the program stays the
    // caller's then).
    int play(zMixerProgram* program);
    // One sound; 0 when it cannot be mixed (no samples in memory, or no format of its own).
    int play(zDigSound* sound, int loops, unsigned char volume, signed char pan);
    bool stop(int id);
    void flush();
    void quiesce(bool q);
    void setVolume(int id, unsigned char volume);
    unsigned char getVolume(int id);
    void setPan(int id, signed char pan);
    signed char getPan(int id);
    unsigned long getLatency();
    void service();
    void addNotify(zMixerListener* listener);
    void removeNotify(zMixerListener* listener);

    // From the device object.
    void deliver(MIXER_EVENT event, unsigned long a, unsigned long b) { mixerNotify(event, a, b); }
    void deviceGone() { m_device = nullptr; }
    zMixerCtl* getDevice() const { return m_device; }

private:
    ~zSndMixer();
    void mixerNotify(MIXER_EVENT event, unsigned long a, unsigned long b) override;

    std::vector<zMixerListener*> m_listeners;
    zMixerCtl* m_device = nullptr;
};
