#pragma once
// The mixer's device object: a hidden window that owns the wave-out device, the ring of
// output buffers, the accumulator and the playing programs.
//
// The device's callback runs on the sound system's thread. It only sets a buffer's state to
// done and the underrun flag, reads the device state, and posts a message here; everything
// else (mixing, writing, events, program changes) runs on the user-interface thread in the
// handlers of those messages. The bytes both sides touch are atomic.
#include <atomic>
#include <deque>
#include <vector>

#include "plat/waveout.h"
#include "zSoundDefs.h"
#include "zWindow.h"

class zMixBufCtl;
class zMixerRequest;
class zPlayingProgram;
class zSndMixer;

class zMixerCtl : public zWindow {
public:
    enum DeviceState : unsigned char {
        OPENING = 0,
        OPENED = 1,
        RUNNING = 2,
        CLOSING = 3,
        CLOSED = 4
    };
    enum Target : unsigned char { REOPEN = 0, OPEN = 1, SHUT = 4 };
    static constexpr int kMaxBuffers = 6;
    static constexpr int kStartBuffers = 3;
    // The private messages the callback posts.
    static constexpr unsigned kOpenNotice = 0xB002;
    static constexpr unsigned kBufferDone = 0xB003;
    static constexpr unsigned kClosedNotice = 0xB004;

    zMixerCtl(zSndMixer* owner, zSoundDefs::zSndFormat format, unsigned long latency);
    ~zMixerCtl() override;

    void setActive(bool active);
    void service();
    unsigned long getLatency() const;
    zSoundDefs::zSndFormat getFormat() const { return format; }
    bool isClosed() const { return deviceState.load() == CLOSED; }
    // Gives the handle up without waiting for the device (a device that never reports).
    void abandon();

    // Programs.
    unsigned long play(std::vector<zMixerRequest*>&& requests);
    zPlayingProgram* find(unsigned long id) const;
    void flush();
    // Ends a program with a short fade in the next buffer mixed, so that it stops without a
    // click; its record goes once no buffer holds its samples.
    void stop(zPlayingProgram& record);

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;
    void onDestroy() override;

    // For the tests' view of the ring.
    int getBufferCount() const { return bufferCount.load(); }
    unsigned getSamplesPerBuffer() const { return samplesPerBuffer; }
    int getDeviceState() const { return deviceState.load(); }
    int countInState(unsigned char state) const;

private:
    struct Event {
        int buffer;
        int event;
        unsigned long a;
        unsigned long b;
    };

    static void waveOutCallback(plat::WaveOut device, std::uint32_t message,
                                std::uintptr_t instance, std::uintptr_t param1,
                                std::uintptr_t param2);
    void mixBuffers();
    void mixProgram(zPlayingProgram& record, int buffer, int rateStep, int* sums);
    void fadeOut(zPlayingProgram& record, int buffer, int rateStep);
    void nextRequest(zPlayingProgram& record);
    void writeBuffer(zMixBufCtl& buffer);
    void serviceBuffers();
    void notify(int event, unsigned long a, unsigned long b);
    void addBuffer();
    void teardown();

    zSoundDefs::zSndFormat format;
    // A fixed ring the callback may read while a buffer is added: a new buffer is published by
    // the count that follows it.
    std::atomic<zMixBufCtl*> buffers[kMaxBuffers] = {};
    std::atomic<int> bufferCount{0};
    int underruns = 0;
    std::vector<int> accumulator;
    // A stopped program's last buffer, mixed apart to be faded into the accumulator.
    std::vector<int> scratch;
    std::vector<zPlayingProgram*> programs;
    std::deque<Event> events;
    zSndMixer* owner;
    unsigned samplesPerBuffer;
    unsigned long latency;
    std::atomic<unsigned char> deviceState{CLOSED};
    unsigned char target = SHUT;
    std::atomic<unsigned char> underrunFlag{0};
    plat::WaveOut device = nullptr;
    plat::Window self = nullptr;
    bool tornDown = false;
};
