/*
 * Plays one sound at a time on the wave device and queues the others. play opens the device for
 * the sound and hands it buffers; the device's notices come back through the window to
 * onBufferDone, which refills a stream or ends the play and closes the device. The close notice
 * then reaches startNext, which plays the next in the queue. m_device stays set from opening until
 * that notice, so nothing starts in between. A failed start travels as a posted message to
 * onFailed instead. The mixer holds the queue back through m_paused.
 */
#include "zSoundPlayer.h"

#include <algorithm>
#include <cstring>

#include "plat/queue.h"
#include "zDigSound.h"
#include "zSndMixer.h"
#include "zSndObj.h"
#include "zSoundListener.h"
#include "zSoundPlayerWnd.h"

namespace {

constexpr std::uint32_t kMemoryTag = 0x7661777Au; // "zwav"
constexpr std::uint32_t kStreamTag = 0x74636264u; // "dbct"
constexpr int kHalf = 65536;

// A sound in memory: one header over all of its samples.
struct MemoryBlock {
    // Must stay the first member in both block types, since tagOf reads the first four bytes
    // before the type is known.
    std::uint32_t tag = kMemoryTag;
    zDigSound* sound;
    // The block holds a use of its own, so the samples outlast the sound while the device reads
    // them.
    zSndObj* data;
    plat::WaveHeader* header;
};

// A streamed sound: two halves refilled from the file in turn.
struct StreamBlock {
    std::uint32_t tag = kStreamTag;
    zDigSound* sound;
    zSndObj* data;
    // Bytes of the current pass through the file not read yet; stop sets it to 0.
    unsigned long toRead;
    // Which halves the device holds. The block may be freed only when both are false.
    bool queued[2];
    plat::WaveHeader headers[2];
    unsigned char halves[2][kHalf];
};

std::uint32_t tagOf(const void* block) {
    std::uint32_t tag = 0;
    std::memcpy(&tag, block, sizeof tag);
    return tag;
}

} // namespace

bool zSoundPlayer::s_destroyed = false;

zSoundPlayer& zSoundPlayer::get() {
    static zSoundPlayer player;
    return player;
}

zSoundPlayer* zSoundPlayer::existing() {
    // Makes the player if there is none yet, as get does; null comes only after its destructor has
    // run.
    return s_destroyed ? nullptr : &get();
}

zSoundPlayer::~zSoundPlayer() {
    stopAll(true);
    delete m_window;
    m_window = nullptr;
    m_queue.clear();
    s_destroyed = true;
}

void zSoundPlayer::shutdown() {
    stopAll(false);
    if (m_device)
        plat::resetWaveOut(m_device);
    // The headers the device handed back free their blocks and close it.
    if (m_window) {
        plat::Message msg;
        // Only this window's messages are taken, so the rest of the program's queue stays as it
        // was.
        plat::Filter only{reinterpret_cast<plat::Window>(m_window->getPeer()), 0, 0};
        while (plat::peekMessage(msg, plat::Peek::Remove, only))
            plat::dispatchMessage(msg);
    }
    if (m_device)
        plat::closeWaveOut(m_device);
    m_device = nullptr;
    m_queue.clear();
    m_current = nullptr;
    m_paused = false;
    delete m_window;
    m_window = nullptr;
}

void zSoundPlayer::makeWindow() {
    if (!m_window)
        m_window = new zSoundPlayerWnd(*this);
}

void zSoundPlayer::postFailure() {
    if (m_window)
        m_window->postUserMessage(zSoundPlayerWnd::kFailedMessage, 0, 0);
}

// m_device is left set on purpose: startNext clears it when the close notice arrives, and until
// then play only queues.
void zSoundPlayer::closeDevice() {
    if (m_device)
        plat::closeWaveOut(m_device);
}

// True means started or queued. A sound that cannot start returns false at once, and its listener
// hears of it later, through the message postFailure sends.
bool zSoundPlayer::play(zDigSound* sound) {
    sound->playing = false;
    makeWindow();
    if (m_current || m_device || m_paused) {
        m_queue.push_back(sound);
        return true;
    }
    // Set before anything can fail, because onFailed takes the failed sound from m_current.
    m_current = sound;
    zSndObj* data = sound->data;
    const int bits = sound->getSampSize();
    if (!data || (bits != 8 && bits != 16)) {
        sound->error = zDigSound::ERR_SAMPLE_SIZE;
        postFailure();
        return false;
    }
    plat::PcmFormat format;
    format.channels = sound->isStereo() ? 2 : 1;
    format.samplesPerSec = static_cast<std::uint32_t>(sound->getFreq());
    format.bitsPerSample = static_cast<std::uint16_t>(bits);
    // 16 bits in stereo give 16 * 2 / 8 = 4 bytes a frame, and at 22050 Hz 88200 bytes a second.
    format.blockAlign = static_cast<std::uint16_t>(bits * format.channels / 8);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    plat::WaveNotify notify;
    notify.window = reinterpret_cast<plat::Window>(m_window->getPeer());
    notify.instance = reinterpret_cast<std::uintptr_t>(sound);
    plat::WaveResult r = plat::openWaveOut(&m_device, plat::waveMapper, format, notify);
    if (r != plat::WaveResult::Ok) {
        // Nothing was opened, so no close notice will come; with m_device null, onFailed itself
        // can start the next sound.
        m_device = nullptr;
        sound->error = static_cast<unsigned long>(r);
        postFailure();
        return false;
    }

    if (!data->file) {
        if (!data->samples) {
            postFailure();
            closeDevice();
            return false;
        }
        auto* block = new MemoryBlock{kMemoryTag, sound, data, new plat::WaveHeader};
        data->use();
        block->header->data = reinterpret_cast<char*>(data->samples);
        // Whole frames only.
        block->header->bufferLength =
            static_cast<std::uint32_t>(data->length / format.blockAlign * format.blockAlign);
        // The way back from the header to its block when onBufferDone gets it.
        block->header->user = reinterpret_cast<std::uintptr_t>(block);
        sound->block = block;
        r = plat::prepareWaveHeader(m_device, block->header);
        if (r == plat::WaveResult::Ok) {
            // The device repeats the single buffer by itself, so a looping sound in memory brings
            // no Done notice until it is reset.
            if (sound->looping) {
                block->header->flags |=
                    plat::WaveHeaderFlag::BeginLoop | plat::WaveHeaderFlag::EndLoop;
                block->header->loops = plat::waveLoopForever;
            }
            r = plat::writeWaveOut(m_device, block->header);
        }
        if (r == plat::WaveResult::Ok) {
            sound->playing = true;
            return true;
        }
        delete block->header;
        data->release();
        delete block;
        sound->block = nullptr;
        sound->error = static_cast<unsigned long>(r);
        postFailure();
        closeDevice();
        return false;
    }

    // The fields without initializers hold garbage until they are set below, before the first half
    // goes to the device.
    auto* block = new StreamBlock;
    block->tag = kStreamTag;
    block->sound = sound;
    block->data = data;
    data->use();
    sound->block = block;
    sound->restartFile();
    block->toRead = data->length;
    // Both halves are filled ahead, so one plays while the other is refilled. A length of 100000
    // gives 65536 bytes and then 34464.
    for (int half = 0; half < 2; ++half) {
        block->queued[half] = false;
        block->headers[half] = plat::WaveHeader{};
        int n = static_cast<int>(std::min<unsigned long>(block->toRead, kHalf));
        if (n == 0)
            continue;
        int got = sound->readData(block->halves[half], n);
        block->toRead -= static_cast<unsigned long>(got);
        if (got == 0) {
            // The first half is already with the device, so an empty second one is no failure;
            // onBufferDone ends the play.
            if (half == 1)
                return true;
            data->release();
            delete block;
            sound->block = nullptr;
            sound->error = zDigSound::ERR_STREAM;
            postFailure();
            closeDevice();
            return false;
        }
        plat::WaveHeader& h = block->headers[half];
        h.data = reinterpret_cast<char*>(block->halves[half]);
        // Cut to whole frames: 1001 bytes at 4 bytes a frame become 1000.
        h.bufferLength = static_cast<std::uint32_t>(got) / format.blockAlign * format.blockAlign;
        h.user = reinterpret_cast<std::uintptr_t>(block);
        r = plat::prepareWaveHeader(m_device, &h);
        if (r == plat::WaveResult::Ok)
            r = plat::writeWaveOut(m_device, &h);
        if (r == plat::WaveResult::Ok) {
            block->queued[half] = true;
            sound->playing = true;
            continue;
        }
        if (half == 0) {
            postFailure();
            data->release();
            delete block;
            sound->block = nullptr;
            sound->error = zDigSound::ERR_STREAM;
            closeDevice();
            return false;
        }
        block->toRead = 0;
        sound->error = zDigSound::ERR_STREAM;
        return false;
    }
    return true;
}

// Runs for each buffer the device hands back, whether played to its end or returned early by a
// reset in stop or shutdown.
void zSoundPlayer::onBufferDone(plat::WaveOut device, plat::WaveHeader* header) {
    if (!header)
        return;
    // The device must let go of the header before it is reused or freed.
    plat::unprepareWaveHeader(device, header);
    void* raw = reinterpret_cast<void*>(header->user);
    std::uint32_t tag = raw ? tagOf(raw) : 0;
    if (tag == kMemoryTag) {
        auto* block = static_cast<MemoryBlock*>(raw);
        m_current = nullptr;
        plat::closeWaveOut(device);
        // Null after stop, which detached the sound; then only the block is cleaned up and no
        // listener is told.
        if (zDigSound* sound = block->sound) {
            sound->playing = false;
            sound->block = nullptr;
            // A listener that calls play from here gets its sound queued, since m_device is still
            // set. Nothing below touches the sound.
            notifyListener(sound);
        }
        block->data->release();
        delete block->header;
        delete block;
        return;
    }
    if (tag != kStreamTag) {
        m_current = nullptr;
        plat::closeWaveOut(device);
        return;
    }
    auto* block = static_cast<StreamBlock*>(raw);
    // The header's address tells which half came back.
    const int half = header == &block->headers[0] ? 0 : 1;
    block->queued[half] = false;
    *header = plat::WaveHeader{};
    zDigSound* sound = block->sound;
    // Stays 0 for a stopped sound, so no refill follows and the block is freed once both halves
    // are back.
    int got = 0;
    if (sound) {
        const unsigned long length = block->data->length;
        int n = static_cast<int>(std::min<unsigned long>(block->toRead, kHalf));
        if (n > 0) {
            got = sound->readData(block->halves[half], n);
            block->toRead -= static_cast<unsigned long>(got);
            // With 20000 bytes left, got is 20000 and up to 45536 more from the start of the data
            // fill the rest of the half, so the loop has no gap.
            if (got < kHalf && sound->looping && sound->restartFile()) {
                // The loop point falls inside this half: the start follows at once.
                block->toRead = length;
                int more = static_cast<int>(std::min<unsigned long>(kHalf - got, length));
                got += sound->readData(block->halves[half] + got, more);
                block->toRead -= static_cast<unsigned long>(more);
            }
        } else if (sound->looping && sound->restartFile()) {
            // Nothing was left of this pass, so the half begins again at the start of the data.
            block->toRead = length;
            int more = static_cast<int>(std::min<unsigned long>(block->toRead, kHalf));
            got = sound->readData(block->halves[half], more);
            block->toRead -= static_cast<unsigned long>(got);
        }
    }
    if (got > 0) {
        const std::uint32_t align =
            static_cast<std::uint32_t>(block->data->bits / 8 * block->data->channels);
        // The header was cleared above, so its buffer, length and way back to the block are set
        // anew.
        header->data = reinterpret_cast<char*>(block->halves[half]);
        header->bufferLength = static_cast<std::uint32_t>(got) / align * align;
        header->user = reinterpret_cast<std::uintptr_t>(block);
        if (plat::prepareWaveHeader(m_device, header) == plat::WaveResult::Ok &&
            plat::writeWaveOut(m_device, header) == plat::WaveResult::Ok) {
            block->queued[half] = true;
            return;
        }
    }
    // The other half is still playing; its own notice will finish the work below.
    if (block->queued[0] || block->queued[1])
        return;
    block->data->release();
    plat::closeWaveOut(device);
    m_current = nullptr;
    if (sound) {
        sound->block = nullptr;
        sound->playing = false;
        notifyListener(sound);
    }
    delete block;
}

bool zSoundPlayer::stop(zDigSound* sound) {
    bool found = false;
    // Takes out every entry of the sound, even if it was queued more than once. Its listener is
    // not told here.
    auto it = std::remove(m_queue.begin(), m_queue.end(), sound);
    if (it != m_queue.end()) {
        found = true;
        m_queue.erase(it, m_queue.end());
    }
    if (sound == m_current) {
        found = true;
        if (sound->error == 0) {
            if (sound->block) {
                // The block cannot be freed yet, as the device still holds its buffers. It is cut
                // off from the sound, and the reset below makes the device return the buffers, so
                // that onBufferDone frees it.
                void* raw = sound->block;
                if (tagOf(raw) == kStreamTag) {
                    static_cast<StreamBlock*>(raw)->toRead = 0;
                    sound->listener = nullptr;
                    static_cast<StreamBlock*>(raw)->sound = nullptr;
                } else {
                    static_cast<MemoryBlock*>(raw)->sound = nullptr;
                }
                sound->block = nullptr;
                if (m_device)
                    plat::resetWaveOut(m_device);
            }
            sound->playing = false;
            m_current = nullptr;
        } else if (sound->block == nullptr) {
            // A sound that failed to start is forgotten, so a later notice never reaches it.
            m_current = nullptr;
        }
    }
    return found;
}

void zSoundPlayer::stopAll(bool quiet) {
    if (m_mixer)
        m_mixer->flush();
    std::deque<zDigSound*> waiting;
    // The queue is emptied before any listener runs, so a sound that a listener plays again lands
    // in the new queue and is not dropped with the old one.
    waiting.swap(m_queue);
    for (zDigSound* s : waiting)
        if (!quiet)
            notifyListener(s);
    // Quiet leaves the current sound as it is.
    if (quiet || !m_current)
        return;
    zDigSound* current = m_current;
    // Put aside because stop clears the listener of a stream; it is restored afterwards so that
    // notifyListener can tell it.
    zSoundListener* who = current->listener;
    current->listener = nullptr;
    stop(current);
    current->listener = who;
    notifyListener(current);
}

void zSoundPlayer::setPaused(bool paused) {
    if (paused) {
        // Only holds back new starts: a sound already playing runs on, and play queues what comes.
        m_paused = true;
        return;
    }
    bool was = m_paused;
    m_paused = false;
    // Ending a pause that was not on changes nothing, so the mixer's destructor can always call
    // this.
    if (was) {
        // Lets startNext(nullptr) pass its check against m_device.
        m_device = nullptr;
        startNext(nullptr);
    }
}

void zSoundPlayer::notifyListener(zDigSound* sound) {
    if (zSoundListener* who = sound->listener) {
        // Cleared before the call, so the listener is told once and may set a new one from inside
        // soundComplete.
        sound->listener = nullptr;
        who->soundComplete(sound);
    }
}

void zSoundPlayer::startNext(plat::WaveOut device) {
    // Ignores a notice for another device. A null from onFailed also stops here while a device is
    // still closing; its close notice then starts the next sound.
    if (device != m_device)
        return;
    m_device = nullptr;
    // m_current is still set when the close notice overtakes the failure message; onFailed then
    // calls again and goes on.
    if (m_paused || m_current || m_queue.empty())
        return;
    zDigSound* next = m_queue.front();
    m_queue.pop_front();
    // The result can be ignored: a sound that fails to start posts a failure, and onFailed moves
    // on to the one after it.
    play(next);
}

void zSoundPlayer::onFailed() {
    // Null when stop forgot the failed sound before this message came; the queue still moves on.
    if (m_current) {
        zDigSound* failed = m_current;
        m_current = nullptr;
        notifyListener(failed);
    }
    startNext(nullptr);
}
