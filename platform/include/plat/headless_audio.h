#pragma once
// The headless backend's sound output: plays into memory. It keeps a copy of every buffer
// written to it and of the stream it played, and can be told to refuse an open or a write.
//
// On the virtual clock the stream is played as the clock moves (pump, called by the backend
// on the user-interface thread), so a test hears exactly the time it lets pass; with
// Pacing::RealThread it plays from a thread of its own in real time, the way a sound card's
// thread does.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "plat/audiosink.h"
#include "plat/clock.h"

namespace plat {

class HeadlessAudio final : public AudioSink {
public:
    enum class Pacing { VirtualClock, RealThread };
    // How much the stream plays at a time.
    static constexpr std::uint32_t periodMs = 10;

    HeadlessAudio();
    ~HeadlessAudio() override;

    void setPacing(Pacing p) { pacing_ = p; }
    // The next open, or every write from now on, answers this error (Ok: no more failures).
    void failNextOpen(WaveResult r) { failOpen_ = r; }
    void failWrites(WaveResult r) { failWrite_ = r; }
    // A stalled device plays nothing and hands nothing back, as a hung driver does.
    void setStalled(bool stalled) { stalled_ = stalled; }
    // The formats it accepts (all twelve at first).
    void setFormats(std::uint32_t flags) { formats_ = flags; }

    bool running() const { return running_; }
    PcmFormat format() const { return format_; }
    // Copies of the buffers written, in order, and the bytes played (silence included).
    std::vector<std::vector<std::uint8_t>> writtenBuffers() const;
    std::vector<std::uint8_t> played() const;
    void clearRecords();
    int starts() const { return starts_; }

    // Virtual clock only: plays what the time since the last pump covers, and answers when
    // the next period ends (false when the stream is stopped).
    void pump(Ticks now);
    bool nextDue(Ticks& at) const;

    std::uint32_t formats() override { return formats_; }
    WaveResult start(const PcmFormat& format, AudioSource* source) override;
    void stop() override;
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }
    WaveResult written(const std::uint8_t* data, std::uint32_t bytes) override;

private:
    void renderFrames(std::uint64_t frames); // under mutex_
    void threadMain();

    Pacing pacing_ = Pacing::VirtualClock;
    WaveResult failOpen_ = WaveResult::Ok;
    WaveResult failWrite_ = WaveResult::Ok;
    std::uint32_t formats_ = 0xFFF;
    bool running_ = false;
    bool stalled_ = false;
    int starts_ = 0;
    PcmFormat format_;
    AudioSource* source_ = nullptr;

    // Virtual pacing: where the stream started and how many frames it has played.
    Ticks startTick_ = 0;
    std::uint64_t framesPlayed_ = 0;

    mutable std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> written_;
    std::vector<std::uint8_t> played_;
    std::vector<std::uint8_t> scratch_;

    std::thread thread_;
    std::mutex threadMutex_;
    std::condition_variable threadCv_;
    bool stopThread_ = false;
};

} // namespace plat
