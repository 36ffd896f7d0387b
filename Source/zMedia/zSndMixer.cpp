/*
 * Fronts the mixing device: programs and single sounds are handed to it as lists of requests, and
 * later calls reach a playing program through the id that play returned. The device object can
 * disappear on its own through deviceGone, so the calls test m_device first and do nothing or
 * return 0 without it. Events go out to the listeners and also pause or resume the simple player,
 * which shares the wave device. The object lives on the heap and ends itself in destroy.
 */
#include "zSndMixer.h"

#include <algorithm>

#include "plat/clock.h"
#include "plat/queue.h"
#include "zApp.h"
#include "zDigSound.h"
#include "zError.h"
#include "zMixerCtl.h"
#include "zMixerProgram.h"
#include "zMixerSound.h"
#include "zPlayingProgram.h"
#include "zSoundPlayer.h"

zSndMixer::zSndMixer(zMixerListener* listener, bool openNow, zSoundDefs::zSndFormat format,
                     unsigned long latency) {
    zSoundPlayer& player = zSoundPlayer::get();
    // Both checks come before the device object is made and the mixer registered, so a throw
    // leaves nothing to undo.
    if (player.getMixer())
        throw zError("Mixer already active!", 0, "zSndMixer", 23);
    if (format < 1 || format > 12)
        throw zError("Invalid Mixer sound format", 0, "zSndMixer", 27);
    if (listener)
        m_listeners.push_back(listener);
    if (latency < 100)
        latency = 100;
    m_device = new zMixerCtl(this, format, latency);
    player.setMixer(this);
    if (openNow)
        m_device->setActive(true);
}

zSndMixer::~zSndMixer() {
    zSoundPlayer& player = zSoundPlayer::get();
    player.setPaused(false);
    if (player.getMixer() == this)
        player.setMixer(nullptr);
    m_listeners.clear();
    delete m_device;
    m_device = nullptr;
}

void zSndMixer::destroy() {
    // With the listeners gone first, none of them hears the events of the closing below.
    m_listeners.clear();
    if (m_device) {
        m_device->setActive(false);
        m_device->service();
        // Bounded: a device that never reports closed is given up.
        const plat::Ticks start = plat::tickCount();
        zApp* app = zApp::getCurrentApp();
        // Handling messages can bring deviceGone, which nulls m_device, so it is tested anew on
        // each round and again after the loop.
        while (m_device && !m_device->isClosed() &&
               plat::elapsed(start, plat::tickCount()) < static_cast<std::int32_t>(kCloseWaitMs)) {
            if (app) {
                if (app->handleMessages())
                    break;
            } else {
                plat::Message msg;
                while (plat::peekMessage(msg, plat::Peek::Remove))
                    plat::dispatchMessage(msg);
                plat::yield();
            }
        }
        if (m_device && !m_device->isClosed())
            m_device->abandon();
    }
    delete this;
}

int zSndMixer::play(zMixerProgram* program) {
    if (!m_device || !program)
        return 0;
    unsigned long id = m_device->play(std::move(program->requests));
    // The requests have moved to the device's program; the emptied list keeps the deleted
    // zMixerProgram from reaching them. The caller's pointer is dead after a successful call.
    program->requests.clear();
    delete program;
    return static_cast<int>(id);
}

int zSndMixer::play(zDigSound* sound, int loops, unsigned char volume, signed char pan) {
    if (!m_device || !sound)
        return 0;
    auto* request = new zMixerSound(sound, loops, volume, pan);
    if (!request->mixable()) {
        // Deleting the request also gives back the use of the data that its constructor took.
        delete request;
        return 0;
    }
    std::vector<zMixerRequest*> list{request};
    return static_cast<int>(m_device->play(std::move(list)));
}

bool zSndMixer::stop(int id) {
    if (!m_device)
        return false;
    zPlayingProgram* p = m_device->find(static_cast<unsigned long>(id));
    if (!p)
        return false;
    // A program already stopping is not stopped twice, but still counts as found.
    if (!p->stopFlag)
        m_device->stop(*p);
    return true;
}

void zSndMixer::flush() {
    if (m_device)
        m_device->flush();
}

void zSndMixer::quiesce(bool q) {
    if (m_device)
        m_device->setActive(!q);
}

// Holds until the program comes to a sound request with settings of its own, whose prepare
// overwrites volume and pan.
void zSndMixer::setVolume(int id, unsigned char volume) {
    if (zPlayingProgram* p = m_device ? m_device->find(static_cast<unsigned long>(id)) : nullptr)
        p->volume = volume;
}

unsigned char zSndMixer::getVolume(int id) {
    zPlayingProgram* p = m_device ? m_device->find(static_cast<unsigned long>(id)) : nullptr;
    // An unknown id reads as 0, the same as a silent program.
    return p ? p->volume : 0;
}

void zSndMixer::setPan(int id, signed char pan) {
    if (zPlayingProgram* p = m_device ? m_device->find(static_cast<unsigned long>(id)) : nullptr)
        p->pan = pan;
}

signed char zSndMixer::getPan(int id) {
    zPlayingProgram* p = m_device ? m_device->find(static_cast<unsigned long>(id)) : nullptr;
    return p ? p->pan : 0;
}

unsigned long zSndMixer::getLatency() {
    return m_device ? m_device->getLatency() : 0;
}

void zSndMixer::service() {
    if (m_device)
        m_device->service();
}

void zSndMixer::addNotify(zMixerListener* listener) {
    m_listeners.push_back(listener);
}

void zSndMixer::removeNotify(zMixerListener* listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void zSndMixer::mixerNotify(MIXER_EVENT event, unsigned long a, unsigned long b) {
    // Over a copy: a listener may add or remove listeners.
    std::vector<zMixerListener*> copy = m_listeners;
    for (zMixerListener* l : copy)
        l->mixerNotify(event, a, b);
    // The simple player follows after the listeners: STARTED holds its queue back, CLOSED lets the
    // next queued sound open the device.
    if (event == MIXER_STARTED)
        zSoundPlayer::get().setPaused(true);
    else if (event == MIXER_CLOSED)
        zSoundPlayer::get().setPaused(false);
}
