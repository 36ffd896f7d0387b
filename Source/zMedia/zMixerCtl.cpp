/*
 * Mixes playing programs into a ring of buffers and feeds them to a wave output device. A hidden
 * window ties it together: the device's callback runs on another thread, marks buffers and posts
 * messages, and process does the real work on the window's side. Each buffer goes from FREE
 * through FILLED and QUEUED to DONE and back, driven by mixBuffers, writeBuffer, the callback and
 * serviceBuffers. Opening and closing finish only when their notices arrive, so deviceState holds
 * where the device is and target where it should go. Programs live until their last buffer has
 * come back.
 */
#include "zMixerCtl.h"

#include <algorithm>
#include <cstring>

#include "plat/clock.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zCreateInfo.h"
#include "zMixBufCtl.h"
#include "zMixerProgLoopTo.h"
#include "zMixerProgPanChange.h"
#include "zMixerProgSilence.h"
#include "zMixerProgVolChange.h"
#include "zMixerSound.h"
#include "zPlayingProgram.h"
#include "zSndMixer.h"
#include "zSndObj.h"

namespace {

// Shared by all zMixerCtl objects, so ids do not repeat between devices until the counter wraps.
unsigned long s_nextProgramId = 1;

zWindow* mainWindow() {
    zApp* app = zApp::getCurrentApp();
    return app ? app->getMainWindow() : nullptr;
}

} // namespace

// A buffer holds whole frames, because the division comes before the channel count: 22050 Hz for
// 100 ms is 2205 frames, or 4410 samples in stereo. The window has no size and is never shown; it
// exists to receive the callback's messages, and self keeps its handle for that.
zMixerCtl::zMixerCtl(zSndMixer* mixer, zSoundDefs::zSndFormat fmt, unsigned long ms)
    : zWindow(mainWindow()), format(fmt), owner(mixer),
      samplesPerBuffer(
          static_cast<unsigned>(static_cast<unsigned long>(zSoundDefs::freq(fmt)) * ms / 1000 *
                                static_cast<unsigned long>(zSoundDefs::nChannels(fmt)))),
      latency(ms) {
    zCreateInfo info;
    info.keepWindowLong = false;
    info.style = getParent() ? plat::Style::Child : 0;
    createPeer(zRect(0, 0, 0, 0), info);
    setVisible(false);
    self = reinterpret_cast<plat::Window>(getPeer());
    accumulator.assign(samplesPerBuffer, 0);
    scratch.assign(samplesPerBuffer, 0);
    for (int i = 0; i < kStartBuffers; ++i)
        addBuffer();
}

zMixerCtl::~zMixerCtl() {
    teardown();
    events.clear();
}

void zMixerCtl::addBuffer() {
    int n = bufferCount.load();
    if (n >= kMaxBuffers)
        return;
    // The pointer is stored before the count is raised, because the callback thread reads the
    // count and then follows every pointer below it.
    buffers[n].store(new zMixBufCtl(zSoundDefs::sampleSize(format), samplesPerBuffer, n, this));
    bufferCount.store(n + 1);
}

int zMixerCtl::countInState(unsigned char state) const {
    int n = 0;
    for (int i = 0; i < bufferCount.load(); ++i)
        if (buffers[i].load()->state.load() == state)
            ++n;
    return n;
}

void zMixerCtl::notify(int event, unsigned long a, unsigned long b) {
    if (owner)
        owner->deliver(static_cast<zMixerListener::MIXER_EVENT>(event), a, b);
}

// Asks for the device to open or close and returns before either is complete. Closing moves only a
// RUNNING device to CLOSING; serviceBuffers closes it once no buffer is queued. Opening does its
// work only from CLOSED, and a failed open goes back to CLOSED and tells the listener.
void zMixerCtl::setActive(bool active) {
    if (!active) {
        target = SHUT;
        if (deviceState.load() == RUNNING)
            deviceState.store(CLOSING);
        return;
    }
    if (deviceState.load() != CLOSED) {
        // Already on its way open: stay so. Asked again while it closes: open once closed.
        if (target != OPEN)
            target = REOPEN;
        return;
    }
    target = OPEN;
    deviceState.store(OPENING);
    plat::PcmFormat pcm;
    pcm.channels = static_cast<std::uint16_t>(zSoundDefs::nChannels(format));
    pcm.samplesPerSec = static_cast<std::uint32_t>(zSoundDefs::freq(format));
    pcm.bitsPerSample = static_cast<std::uint16_t>(zSoundDefs::sampleSize(format));
    pcm.blockAlign = static_cast<std::uint16_t>(pcm.bitsPerSample * pcm.channels / 8);
    pcm.avgBytesPerSec = pcm.blockAlign * pcm.samplesPerSec;
    plat::WaveNotify notice;
    notice.function = &zMixerCtl::waveOutCallback;
    notice.instance = reinterpret_cast<std::uintptr_t>(this);
    plat::WaveResult r = plat::openWaveOut(&device, plat::waveMapper, pcm, notice);
    if (r != plat::WaveResult::Ok) {
        device = nullptr;
        deviceState.store(CLOSED);
        target = SHUT;
        notify(zMixerListener::MIXER_OPEN_FAILED, static_cast<unsigned long>(r), 0);
        return;
    }
    underruns = 0;
    // Mixes ahead while the device is opening, so that filled buffers are waiting when the open
    // notice reaches service.
    mixBuffers();
}

void zMixerCtl::waveOutCallback(plat::WaveOut, std::uint32_t message, std::uintptr_t instance,
                                std::uintptr_t param1, std::uintptr_t) {
    // The sound system's thread: atomic bytes and postMessage only.
    auto* self = reinterpret_cast<zMixerCtl*>(instance);
    switch (message) {
    case plat::WaveMsg::Open:
        plat::postMessage(self->self, kOpenNotice, 0, 0);
        break;
    case plat::WaveMsg::Done: {
        auto* header = reinterpret_cast<plat::WaveHeader*>(param1);
        auto* buffer = reinterpret_cast<zMixBufCtl*>(header->user);
        buffer->state.store(zMixBufCtl::DONE);
        // This buffer is already DONE, so if no other is QUEUED the device has run dry. Only a
        // flag is set here; serviceBuffers counts the underruns on the window's side.
        if (self->deviceState.load() == RUNNING) {
            bool anyQueued = false;
            int n = self->bufferCount.load();
            for (int i = 0; i < n; ++i)
                if (self->buffers[i].load()->state.load() == zMixBufCtl::QUEUED)
                    anyQueued = true;
            if (!anyQueued)
                self->underrunFlag.store(1);
        }
        plat::postMessage(self->self, kBufferDone, 0, static_cast<plat::LParam>(param1));
        break;
    }
    case plat::WaveMsg::Close:
        plat::postMessage(self->self, kClosedNotice, 0, 0);
        break;
    default:
        break;
    }
}

bool zMixerCtl::process(int msg, unsigned long wParam, unsigned long lParam,
                        unsigned long& result) {
    switch (static_cast<unsigned>(msg)) {
    case kOpenNotice:
        deviceState.store(OPENED);
        service();
        return true;
    // The message is just a wake-up. serviceBuffers looks at the buffer states themselves, so one
    // pass may handle several finished buffers and later notices then find nothing to do.
    case kBufferDone:
        service();
        return true;
    case kClosedNotice:
        deviceState.store(CLOSED);
        notify(zMixerListener::MIXER_CLOSED, 0, 0);
        // A reopen asked for during the close was only noted in target; now that the state is
        // CLOSED it can be carried out.
        if (target != SHUT)
            setActive(true);
        service();
        return true;
    default:
        return zWindow::process(msg, wParam, lParam, result);
    }
}

void zMixerCtl::service() {
    switch (deviceState.load()) {
    case OPENED:
        if (target == OPEN) {
            notify(zMixerListener::MIXER_STARTED, 0, 0);
            deviceState.store(RUNNING);
            for (int i = 0; i < bufferCount.load(); ++i) {
                zMixBufCtl* b = buffers[i].load();
                if (b->state.load() == zMixBufCtl::FILLED && deviceState.load() == RUNNING)
                    writeBuffer(*b);
            }
            // A write that failed asked for the close: finish it now if nothing is queued.
            if (deviceState.load() == CLOSING)
                serviceBuffers();
        } else {
            // The device finished opening after it was told to shut. It has to pass through
            // RUNNING, because setActive(false) moves no other state to CLOSING.
            deviceState.store(RUNNING);
            setActive(false);
            serviceBuffers();
        }
        break;
    case RUNNING:
    case CLOSING:
        serviceBuffers();
        break;
    default:
        break;
    }
}

// Hands one FILLED buffer to the device. On failure the buffer is FILLED again, the listener is
// told and the device starts to close, which is why callers check for RUNNING before each write.
void zMixerCtl::writeBuffer(zMixBufCtl& b) {
    b.header = plat::WaveHeader{};
    b.header.data = reinterpret_cast<char*>(b.samples.data());
    b.header.bufferLength = static_cast<std::uint32_t>(b.samples.size());
    b.header.user = reinterpret_cast<std::uintptr_t>(&b);
    plat::WaveResult r = plat::prepareWaveHeader(device, &b.header);
    if (r == plat::WaveResult::Ok) {
        // Queued before the write: the device may hand it back before the write returns.
        b.state.store(zMixBufCtl::QUEUED);
        r = plat::writeWaveOut(device, &b.header);
        if (r == plat::WaveResult::Ok)
            return;
        b.state.store(zMixBufCtl::FILLED);
        plat::unprepareWaveHeader(device, &b.header);
    }
    notify(zMixerListener::MIXER_WRITE_FAILED, static_cast<unsigned long>(r), 0);
    setActive(false);
}

// One pass of upkeep, in a fixed order: write what is filled, add a buffer if the device keeps
// running dry, take back finished buffers, then mix the free ones. Buffers mixed at the end stay
// FILLED until the next pass writes them, so the device gets ready data before any mixing starts.
void zMixerCtl::serviceBuffers() {
    if (deviceState.load() == RUNNING) {
        for (int i = 0; i < bufferCount.load(); ++i) {
            zMixBufCtl* b = buffers[i].load();
            if (b->state.load() == zMixBufCtl::FILLED && deviceState.load() == RUNNING)
                writeBuffer(*b);
        }
        if (bufferCount.load() < kMaxBuffers && underrunFlag.load()) {
            // The third underrun since the last reset adds a buffer, trading longer latency for
            // fewer gaps.
            if (++underruns > 2) {
                addBuffer();
                underruns = 0;
                notify(zMixerListener::MIXER_BUFFER_ADDED,
                       static_cast<unsigned long>(bufferCount.load()), 0);
            }
            underrunFlag.store(0);
        }
    }
    for (int i = 0; i < bufferCount.load(); ++i) {
        zMixBufCtl* b = buffers[i].load();
        if (b->state.load() != zMixBufCtl::DONE)
            continue;
        plat::unprepareWaveHeader(device, &b->header);
        b->state.store(zMixBufCtl::FREE);
        // Listeners may change programs: take each event off before telling it.
        for (auto it = events.begin(); it != events.end();) {
            if (it->buffer != i) {
                ++it;
                continue;
            }
            Event e = *it;
            it = events.erase(it);
            notify(e.event, e.a, e.b);
            // The listener may have changed the list, so the search starts again instead of using
            // the old iterator.
            it = std::find_if(events.begin(), events.end(),
                              [i](const Event& x) { return x.buffer == i; });
        }
        // Each buffer has one bit in a program's mask, which is a single byte, so buffer indexes
        // must stay within 0 to 7. A program mixed into buffers 0 and 2 has mask 5, then 4 when
        // buffer 0 returns and 0 after buffer 2.
        const unsigned char bit = static_cast<unsigned char>(1u << i);
        for (zPlayingProgram* p : programs)
            p->bufferMask = static_cast<unsigned char>(p->bufferMask & ~bit);
        for (std::size_t k = 0; k < programs.size();) {
            zPlayingProgram* p = programs[k];
            // Stopped is not enough: its sound may still be in a queued buffer. The id is copied
            // before the delete because the listener is told afterwards, when the program is
            // already off the list.
            if (p->stopFlag && p->bufferMask == 0) {
                programs.erase(programs.begin() + static_cast<long>(k));
                unsigned long id = p->id;
                delete p;
                notify(zMixerListener::MIXER_PROGRAM_DONE, id, 0);
            } else {
                ++k;
            }
        }
    }
    if (deviceState.load() == RUNNING) {
        mixBuffers();
    } else if (deviceState.load() == CLOSING && countInState(zMixBufCtl::QUEUED) == 0 && device) {
        plat::resetWaveOut(device);
        plat::WaveOut closing = device;
        device = nullptr;
        // If the close fails, the notice is posted by hand; otherwise the state would stay CLOSING
        // and no reopen could follow.
        if (plat::closeWaveOut(closing) != plat::WaveResult::Ok)
            plat::postMessage(self, kClosedNotice, 0, 0);
    }
}

// Fills every FREE buffer with the sum of all running programs. The sums are plain ints and are
// clamped once, in convert. With no programs the buffer is still filled, with silence, which keeps
// the device running. rateStep is 1 at 11025 Hz, 2 at 22050 Hz and 4 at 44100 Hz.
void zMixerCtl::mixBuffers() {
    const int rateStep = zSoundDefs::freq(format) / 11025;
    for (int i = 0; i < bufferCount.load(); ++i) {
        zMixBufCtl* b = buffers[i].load();
        if (b->state.load() != zMixBufCtl::FREE)
            continue;
        std::fill(accumulator.begin(), accumulator.end(), 0);
        for (zPlayingProgram* p : programs) {
            if (p->stopFlag)
                continue;
            if (p->fading)
                fadeOut(*p, i, rateStep);
            else
                mixProgram(*p, i, rateStep, accumulator.data());
        }
        b->convert(accumulator.data());
    }
}

// Steps to the next request and prepares it, also when a loop comes back to it, so a silence
// starts again at full length. Past the end the index is left there, and mixProgram ends the
// program.
void zMixerCtl::nextRequest(zPlayingProgram& record) {
    ++record.index;
    if (record.index >= 0 && static_cast<std::size_t>(record.index) < record.requests.size())
        record.requests[static_cast<std::size_t>(record.index)]->prepare(this, &record);
}

void zMixerCtl::fadeOut(zPlayingProgram& p, int buffer, int rateStep) {
    std::fill(scratch.begin(), scratch.end(), 0);
    // Mixed apart from the other programs, so that the ramp below scales this one alone.
    mixProgram(p, buffer, rateStep, scratch.data());
    // 5 ms from the program's level down to nothing.
    const int channels = zSoundDefs::nChannels(format);
    const long frames = zSoundDefs::freq(format) / 200;
    const long n = std::min<long>(frames * channels, static_cast<long>(samplesPerBuffer));
    for (long k = 0; k < n; ++k) {
        // At 22050 Hz the ramp has 110 frames; in stereo k runs to 219 and left falls from 110 to
        // 1, with both channels of a frame scaled alike.
        const long left = frames - k / channels;
        accumulator[static_cast<std::size_t>(k)] += static_cast<int>(
            static_cast<long long>(scratch[static_cast<std::size_t>(k)]) * left / frames);
    }
    p.stopFlag = true;
}

void zMixerCtl::stop(zPlayingProgram& p) {
    // Takes effect in the next buffer to be mixed; buffers already filled or queued play
    // unchanged.
    p.fading = true;
}

void zMixerCtl::mixProgram(zPlayingProgram& p, int buffer, int rateStep, int* sums) {
    const int channels = zSoundDefs::nChannels(format);
    unsigned position = 0;
    if (p.index == -1)
        nextRequest(p);
    // Requests handled since the position last moved: a loop that plays nothing would turn
    // forever inside one buffer, so such a program is ended.
    std::size_t idle = 0;
    // Three requests allow 8 passes without progress, enough to go through the list twice.
    const std::size_t idleLimit = 2 * p.requests.size() + 2;
    auto step = [&](int index) {
        events.push_back(Event{buffer, zMixerListener::MIXER_PROGRAM_STEP, p.id,
                               static_cast<unsigned long>(index)});
    };
    while (position < samplesPerBuffer) {
        if (p.index < 0 || static_cast<std::size_t>(p.index) >= p.requests.size()) {
            p.stopFlag = true;
            return;
        }
        if (++idle > idleLimit) {
            p.stopFlag = true;
            return;
        }
        const unsigned before = position;
        zMixerRequest* r = p.requests[static_cast<std::size_t>(p.index)];
        switch (r->getType()) {
        case zMixerRequest::MIX_SOUND: {
            auto* s = static_cast<zMixerSound*>(r);
            if (!s->mixable()) {
                // Streamed or unknown data has no kernel here: the request is over at once.
                step(p.index);
                nextRequest(p);
                break;
            }
            bool ended = s->data->mix(sums, &position, &s->srcPos, samplesPerBuffer, channels,
                                      rateStep, p.volume, p.pan, s->loops, &s->playsDone);
            p.bufferMask = static_cast<unsigned char>(p.bufferMask | (1u << buffer));
            // The end of the data is not the end of the request while plays remain; a loops value
            // of -1 never finishes.
            if (ended && s->loops != -1 && s->playsDone >= s->loops) {
                step(p.index);
                nextRequest(p);
            }
            break;
        }
        case zMixerRequest::MIX_SILENCE: {
            auto* s = static_cast<zMixerProgSilence*>(r);
            const unsigned room = samplesPerBuffer - position;
            // With 5000 samples left and room for 4410, 590 carry over; in the next buffer the
            // following request then starts at position 590.
            if (s->samplesLeft > room) {
                s->samplesLeft -= room;
                position = samplesPerBuffer;
            } else {
                step(p.index);
                position += static_cast<unsigned>(s->samplesLeft);
                s->samplesLeft = 0;
                nextRequest(p);
            }
            break;
        }
        case zMixerRequest::MIX_VOLUME: {
            int v = p.volume + static_cast<zMixerProgVolChange*>(r)->delta;
            // What the clamp cuts off is lost: volume 200 plus 100 gives 255, and a later change
            // of -100 gives 155.
            p.volume = static_cast<unsigned char>(std::clamp(v, 0, 255));
            step(p.index);
            nextRequest(p);
            break;
        }
        case zMixerRequest::MIX_PAN: {
            int v = p.pan + static_cast<zMixerProgPanChange*>(r)->delta;
            p.pan = static_cast<signed char>(std::clamp(v, -127, 127));
            step(p.index);
            nextRequest(p);
            break;
        }
        case zMixerRequest::MIX_LOOPTO: {
            auto* l = static_cast<zMixerProgLoopTo*>(r);
            step(p.index);
            // A count of 2 jumps back twice, so the section plays three times. A negative count is
            // never used up and loops without end. The count is restored on the way out, so that
            // an enclosing loop can run this one again.
            if (l->loopsLeft != 0) {
                if (l->loopsLeft > 0)
                    --l->loopsLeft;
                // One before the target, because nextRequest adds one before it prepares.
                p.index = l->target - 1;
                nextRequest(p);
            } else {
                l->loopsLeft = l->count;
                nextRequest(p);
            }
            break;
        }
        default:
            step(p.index);
            nextRequest(p);
            break;
        }
        if (position != before)
            idle = 0;
    }
}

// The program takes over the request pointers and is first heard in the next buffer mixed, after
// those already filled. The returned id is what find and the listener's events use.
unsigned long zMixerCtl::play(std::vector<zMixerRequest*>&& requests) {
    auto* p = new zPlayingProgram;
    p->requests = std::move(requests);
    p->id = s_nextProgramId++;
    programs.push_back(p);
    return p->id;
}

zPlayingProgram* zMixerCtl::find(unsigned long id) const {
    for (zPlayingProgram* p : programs)
        if (p->id == id)
            return p;
    return nullptr;
}

// Ends every program without a fade. They are deleted later, by serviceBuffers, once their buffers
// are back.
void zMixerCtl::flush() {
    for (zPlayingProgram* p : programs)
        p->stopFlag = true;
}

unsigned long zMixerCtl::getLatency() const {
    unsigned long n = static_cast<unsigned long>(countInState(zMixBufCtl::FILLED) +
                                                 countInState(zMixBufCtl::QUEUED));
    // Counts the buffer being played as half done: three waiting buffers of 100 ms give 250 ms.
    return n == 0 ? 0 : (n - 1) * latency + latency / 2;
}

void zMixerCtl::abandon() {
    if (device) {
        plat::resetWaveOut(device);
        plat::closeWaveOut(device);
        device = nullptr;
    }
    // The close notice may still be queued for a window that is about to go.
    plat::Message msg;
    while (plat::peekMessage(msg, plat::Peek::Remove, plat::Filter{self, 0, 0}))
        if (msg.message != kClosedNotice)
            plat::dispatchMessage(msg);
    deviceState.store(CLOSED);
    target = SHUT;
}

void zMixerCtl::onDestroy() {
    teardown();
    zWindow::onDestroy();
}

// Reached from both the destructor and onDestroy, so the flag lets it run once. The device is
// closed before the buffers are deleted, because the callback writes to them, and clearing owner
// turns any later notify into a no-op.
void zMixerCtl::teardown() {
    if (tornDown)
        return;
    tornDown = true;
    if (deviceState.load() != CLOSED)
        abandon();
    if (owner)
        owner->deviceGone();
    owner = nullptr;
    while (!programs.empty()) {
        delete programs.back();
        programs.pop_back();
    }
    for (int i = 0; i < bufferCount.load(); ++i) {
        delete buffers[i].load();
        buffers[i].store(nullptr);
    }
    bufferCount.store(0);
}
