/*
 * Stands in for sound hardware by pulling bytes from an AudioSource and recording them instead of
 * playing them. After start, time moves the stream: either pump is called with a virtual clock's
 * time, or a thread renders one period at a time against the steady clock. mutex_ guards the
 * records and the rendering, while threadMutex_ guards only the thread's stop flag. The records
 * outlive stop, until clearRecords.
 */
#include "plat/headless_audio.h"

#include <chrono>

#include "plat/backend.h"

namespace plat {

HeadlessAudio::HeadlessAudio() = default;

HeadlessAudio::~HeadlessAudio() {
    stop();
}

std::vector<std::vector<std::uint8_t>> HeadlessAudio::writtenBuffers() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::uint8_t> HeadlessAudio::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void HeadlessAudio::clearRecords() {
    std::lock_guard lock(mutex_);
    written_.clear();
    played_.clear();
}

WaveResult HeadlessAudio::start(const PcmFormat& format, AudioSource* source) {
    if (running_)
        return WaveResult::Allocated;
    // A set open failure is used up by one start, whereas failWrite_ keeps refusing writes while
    // it is set.
    if (failOpen_ != WaveResult::Ok) {
        WaveResult r = failOpen_;
        failOpen_ = WaveResult::Ok;
        return r;
    }
    format_ = format;
    source_ = source;
    framesPlayed_ = 0;
    Backend* b = backend();
    startTick_ = b ? b->now() : tickCount();
    running_ = true;
    ++starts_;
    if (pacing_ == Pacing::RealThread) {
        stopThread_ = false;
        thread_ = std::thread([this] { threadMain(); });
    }
    return WaveResult::Ok;
}

void HeadlessAudio::stop() {
    if (!running_)
        return;
    // The flag is set under threadMutex_ so that the thread cannot miss it between its test and
    // its sleep. The join comes before mutex_ is taken, because the thread needs mutex_ to finish
    // a render.
    if (thread_.joinable()) {
        {
            std::lock_guard lock(threadMutex_);
            stopThread_ = true;
        }
        threadCv_.notify_all();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    running_ = false;
    source_ = nullptr;
}

WaveResult HeadlessAudio::written(const std::uint8_t* data, std::uint32_t bytes) {
    if (failWrite_ != WaveResult::Ok)
        return failWrite_;
    std::lock_guard lock(mutex_);
    written_.emplace_back(data, data + bytes);
    return WaveResult::Ok;
}

// Called with mutex_ held, as it uses scratch_ and played_.
void HeadlessAudio::renderFrames(std::uint64_t frames) {
    std::size_t bytes = static_cast<std::size_t>(frames) * format_.blockAlign;
    if (bytes == 0 || !source_)
        return;
    scratch_.resize(bytes);
    source_->render(scratch_.data(), bytes);
    played_.insert(played_.end(), scratch_.begin(), scratch_.end());
}

void HeadlessAudio::pump(Ticks now) {
    if (!running_ || pacing_ != Pacing::VirtualClock)
        return;
    std::int32_t ms = elapsed(startTick_, now);
    if (ms <= 0)
        return;
    // Counted from the start rather than from the last pump, so rounding does not build up: 100 ms
    // at 22050 Hz is 2205 frames in total.
    std::uint64_t due = static_cast<std::uint64_t>(ms) * format_.samplesPerSec / 1000;
    std::lock_guard lock(mutex_);
    if (stalled_) {
        // Time passes, nothing plays.
        framesPlayed_ = due;
        return;
    }
    // Period by period, so a long jump of the clock plays as the device would have.
    std::uint64_t period = format_.samplesPerSec * periodMs / 1000;
    while (framesPlayed_ < due) {
        std::uint64_t n = due - framesPlayed_ < period ? due - framesPlayed_ : period;
        renderFrames(n);
        framesPlayed_ += n;
    }
}

bool HeadlessAudio::nextDue(Ticks& at) const {
    if (!running_ || pacing_ != Pacing::VirtualClock)
        return false;
    // The time already rendered plus one period: 2205 frames at 22050 Hz make 100 ms, so the
    // answer is startTick_ + 100 + periodMs.
    std::uint64_t playedMs = framesPlayed_ * 1000 / format_.samplesPerSec;
    at = startTick_ + static_cast<Ticks>(playedMs + periodMs);
    return true;
}

void HeadlessAudio::threadMain() {
    using clock = std::chrono::steady_clock;
    const std::uint64_t period = format_.samplesPerSec * periodMs / 1000;
    auto next = clock::now();
    std::unique_lock wait(threadMutex_);
    while (!stopThread_) {
        wait.unlock();
        {
            std::lock_guard lock(mutex_);
            renderFrames(period);
        }
        wait.lock();
        // Deadlines advance from the previous one, not from the current time, so time spent
        // rendering does not slow the stream.
        next += std::chrono::milliseconds(periodMs);
        threadCv_.wait_until(wait, next, [this] { return stopThread_; });
    }
}

} // namespace plat
