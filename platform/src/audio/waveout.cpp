/*
 * Plays caller-owned wave headers through the backend's audio sink and reports when they end. A
 * client opens a device, prepares a header and writes it; the write queues the header's address,
 * and the sink pulls bytes through render, which drains the queue front to back. Finished headers
 * go back to the client by window message or callback. The queue and the read position are guarded
 * by the sink's lock, and handles are looked up in one table. A close succeeds only once the queue
 * is empty, by playing out or by a reset.
 */
#include "plat/waveout.h"

#include <cstring>
#include <deque>
#include <memory>

#include "handle_table.h"
#include "plat/audiosink.h"
#include "plat/backend.h"
#include "plat/queue.h"

namespace plat {

namespace {

// One open device: the queue of written headers, shared with the sink's render thread under
// the sink's lock.
class Device final : public AudioSource {
public:
    Device(AudioSink& sink, const PcmFormat& format, const WaveNotify& notify)
        : sink_(sink), format_(format), notify_(notify) {}

    // Set only after the sink has started, since the handle comes from the table. Until then the
    // queue is empty, so render has no notice to send with a null handle.
    void setHandle(WaveOut h) { handle_ = h; }
    AudioSink& sink() { return sink_; }
    const PcmFormat& format() const { return format_; }

    // Under the sink's lock (render holds it by contract).
    void render(std::uint8_t* out, std::size_t bytes) override {
        // 8-bit samples are unsigned with their midpoint at 0x80; 16-bit samples are signed and
        // rest at 0.
        const std::uint8_t silence = format_.bitsPerSample == 8 ? 0x80 : 0x00;
        while (bytes > 0) {
            if (queue_.empty()) {
                std::memset(out, silence, bytes);
                return;
            }
            WaveHeader* h = queue_.front();
            // A header may span several calls, and one call several headers. With 1000 bytes asked
            // and headers of 600 and 800, the first ends and 400 bytes of the second follow,
            // leaving offset_ at 400.
            std::size_t left = h->bufferLength - offset_;
            std::size_t n = left < bytes ? left : bytes;
            // An empty header may carry null data, which memcpy must not be given even for zero
            // bytes.
            if (n > 0)
                std::memcpy(out, h->data + offset_, n);
            out += n;
            bytes -= n;
            offset_ += n;
            if (offset_ < h->bufferLength)
                continue;
            offset_ = 0;
            ++h->played;
            // loops counts plays in total: with 3, the header repeats after plays 1 and 2 and ends
            // after the third; 0 or 1 plays it once. An empty header must not repeat, since it
            // uses up no bytes and waveLoopForever would spin here.
            if (loops(*h) && h->bufferLength > 0 &&
                (h->loops == waveLoopForever || h->played < h->loops))
                continue;
            queue_.pop_front();
            finish(h);
        }
    }

    // The user-interface thread's side.
    void push(WaveHeader* h) {
        sink_.lock();
        h->played = 0;
        queue_.push_back(h);
        sink_.unlock();
    }
    bool idle() {
        sink_.lock();
        bool empty = queue_.empty();
        sink_.unlock();
        return empty;
    }
    // Hands back the queued headers in order without playing the rest. They stay Prepared, and
    // offset_ returns to 0 so that the next header written starts at its first byte.
    void reset() {
        sink_.lock();
        std::deque<WaveHeader*> pending;
        pending.swap(queue_);
        offset_ = 0;
        // Still under the lock, so that these follow every header render has handed back.
        for (WaveHeader* h : pending)
            finish(h);
        sink_.unlock();
    }

    // A window takes precedence over a function; with neither, nothing is reported. The function
    // runs on the calling thread, and for Done that is with the sink's lock held.
    void notify(std::uint32_t message, WaveHeader* h) {
        if (notify_.window)
            postMessage(notify_.window, message, reinterpret_cast<WParam>(handle_),
                        reinterpret_cast<LParam>(h));
        else if (notify_.function)
            notify_.function(handle_, message, notify_.instance,
                             reinterpret_cast<std::uintptr_t>(h), 0);
    }

private:
    // Only a header that both begins and ends a loop repeats; a loop spread over several headers
    // plays through once.
    static bool loops(const WaveHeader& h) {
        constexpr std::uint32_t both = WaveHeaderFlag::BeginLoop | WaveHeaderFlag::EndLoop;
        return (h.flags & both) == both;
    }
    // The flags change before the notice goes out, so its receiver finds the header already marked
    // as out of the queue.
    void finish(WaveHeader* h) {
        h->flags = (h->flags & ~WaveHeaderFlag::InQueue) | WaveHeaderFlag::Done;
        notify(WaveMsg::Done, h);
    }

    AudioSink& sink_;
    PcmFormat format_;
    WaveNotify notify_;
    WaveOut handle_ = nullptr;
    std::deque<WaveHeader*> queue_;
    std::size_t offset_ = 0;
};

detail::HandleTable<Device>& devices() {
    static detail::HandleTable<Device> table{"a wave-out device"};
    return table;
}

Device* find(WaveOut h) {
    return devices().find(reinterpret_cast<std::uintptr_t>(h));
}

AudioSink* sink() {
    Backend* b = backend();
    return b ? b->audio() : nullptr;
}

// The derived fields must agree with the sample layout: 22050 Hz 16-bit stereo needs blockAlign 16
// * 2 / 8 = 4 and avgBytesPerSec 4 * 22050 = 88200.
bool validFormat(const PcmFormat& f) {
    return f.formatTag == 1 && waveFormatFlag(f.samplesPerSec, f.bitsPerSample, f.channels) != 0 &&
           f.blockAlign == f.bitsPerSample * f.channels / 8 &&
           f.avgBytesPerSec == static_cast<std::uint32_t>(f.blockAlign) * f.samplesPerSec;
}

} // namespace

// One bit per format, four to a rate: 22050 Hz 16-bit mono gives 1 * 4 + 2 + 0 = 6, so 0x40. Any
// other rate, depth or channel count gives 0, which no mask can match.
std::uint32_t waveFormatFlag(std::uint32_t rate, std::uint32_t bits, std::uint32_t channels) {
    int r = rate == 11025 ? 0 : rate == 22050 ? 1 : rate == 44100 ? 2 : -1;
    if (r < 0 || (bits != 8 && bits != 16) || (channels != 1 && channels != 2))
        return 0;
    int bit = r * 4 + (bits == 16 ? 2 : 0) + (channels == 2 ? 1 : 0);
    return 1u << bit;
}

std::uint32_t waveOutDeviceCount() {
    return sink() ? 1 : 0;
}

WaveResult waveOutCaps(std::uint32_t deviceId, WaveOutCaps& out) {
    if (deviceId != 0 && deviceId != waveMapper)
        return WaveResult::BadDeviceId;
    AudioSink* s = sink();
    if (!s)
        return WaveResult::NoDriver;
    out.name = "Sound output";
    out.formats = s->formats();
    out.channels = 2;
    return WaveResult::Ok;
}

WaveResult openWaveOut(WaveOut* out, std::uint32_t deviceId, const PcmFormat& format,
                       const WaveNotify& notify) {
    if (!out)
        return WaveResult::InvalidParam;
    *out = nullptr;
    if (deviceId != 0 && deviceId != waveMapper)
        return WaveResult::BadDeviceId;
    AudioSink* s = sink();
    if (!s)
        return WaveResult::NoDriver;
    if (!validFormat(format) ||
        !(s->formats() &
          waveFormatFlag(format.samplesPerSec, format.bitsPerSample, format.channels)))
        return WaveResult::BadFormat;
    auto device = std::make_unique<Device>(*s, format, notify);
    Device* d = device.get();
    // The sink may call render as soon as it starts. If it refuses, the unique_ptr still owns the
    // device and frees it, and *out stays null.
    WaveResult r = s->start(format, d);
    if (r != WaveResult::Ok)
        return r;
    auto h = reinterpret_cast<WaveOut>(devices().add(std::move(device)));
    d->setHandle(h);
    *out = h;
    d->notify(WaveMsg::Open, nullptr);
    return WaveResult::Ok;
}

WaveResult prepareWaveHeader(WaveOut device, WaveHeader* header) {
    if (!find(device))
        return WaveResult::InvalidHandle;
    if (!header || (!header->data && header->bufferLength > 0))
        return WaveResult::InvalidParam;
    if (header->flags & WaveHeaderFlag::InQueue)
        return WaveResult::StillPlaying;
    header->flags |= WaveHeaderFlag::Prepared;
    return WaveResult::Ok;
}

WaveResult unprepareWaveHeader(WaveOut device, WaveHeader* header) {
    if (!find(device))
        return WaveResult::InvalidHandle;
    if (!header)
        return WaveResult::InvalidParam;
    if (header->flags & WaveHeaderFlag::InQueue)
        return WaveResult::StillPlaying;
    header->flags &= ~WaveHeaderFlag::Prepared;
    return WaveResult::Ok;
}

WaveResult writeWaveOut(WaveOut device, WaveHeader* header) {
    Device* d = find(device);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!header)
        return WaveResult::InvalidParam;
    if (!(header->flags & WaveHeaderFlag::Prepared))
        return WaveResult::Unprepared;
    if (header->flags & WaveHeaderFlag::InQueue)
        return WaveResult::StillPlaying;
    // Whole frames only: the stream would lose its alignment otherwise.
    if (header->bufferLength % d->format().blockAlign != 0)
        return WaveResult::InvalidParam;
    // The sink is asked before the header is touched, so a refusal leaves its flags and the queue
    // as they were.
    WaveResult r = d->sink().written(reinterpret_cast<const std::uint8_t*>(header->data),
                                     header->bufferLength);
    if (r != WaveResult::Ok)
        return r;
    // InQueue goes in before the push: once queued, the header may be finished by the render
    // thread at once, and a later write of the flags would undo its Done.
    header->flags = (header->flags & ~WaveHeaderFlag::Done) | WaveHeaderFlag::InQueue;
    d->push(header);
    return WaveResult::Ok;
}

WaveResult resetWaveOut(WaveOut device) {
    Device* d = find(device);
    if (!d)
        return WaveResult::InvalidHandle;
    d->reset();
    return WaveResult::Ok;
}

WaveResult closeWaveOut(WaveOut device) {
    Device* d = find(device);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!d->idle())
        return WaveResult::StillPlaying;
    // Stopping first ends the sink's use of the device. The Close notice still reads the device's
    // members, so removal from the table, which owns it, comes last.
    d->sink().stop();
    d->notify(WaveMsg::Close, nullptr);
    devices().remove(reinterpret_cast<std::uintptr_t>(device));
    return WaveResult::Ok;
}

} // namespace plat
