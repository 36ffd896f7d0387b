#include "zVideoCtl.h"

#include "plat/media.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zVideoDevice.h"

bool zVideoCtl::s_registered = false;

zVideoCtl::zVideoCtl(zWindow* parent, int id, const zString& file)
    : zControl(parent, id, (registerClass(), "zVIDEOCTL")) {
    open(file);
}

zVideoCtl::zVideoCtl(zWindow* parent, int id, const zRect& bounds, const zString& file) {
    registerClass();
    createUserPeer(zString("zVIDEOCTL"), parent, id, bounds, zString(""), true, false);
    open(file);
}

zVideoCtl::~zVideoCtl() {
    if (m_state != stopped)
        stopPlay();
    delete m_device;
    m_device = nullptr;
}

void zVideoCtl::registerClass() {
    // The flag alone would miss a class the window system has dropped since (as a reset of
    // the windows does).
    if (s_registered && plat::classInfo("zVIDEOCTL"))
        return;
    s_registered = registerControlClass(nullptr, zString("zVIDEOCTL"), false);
}

void zVideoCtl::open(const zString& file) {
    m_device = new zVideoDevice(this, file);
}

bool zVideoCtl::startPlay(unsigned long from, unsigned long to, bool notify) {
    // The device always reports the end to the control, so that the state follows it; the
    // parent hears of it only when asked.
    const plat::MediaError e = plat::mediaPlay(
        m_device->getId(), from == HERE ? plat::mediaHere : static_cast<std::uint32_t>(from),
        to == HERE ? plat::mediaHere : static_cast<std::uint32_t>(to),
        reinterpret_cast<plat::Window>(getPeer()));
    if (e != plat::MediaError::None)
        return false;
    dropWaitingNotices();
    m_notifyParent = notify;
    m_state = playing;
    return true;
}

// The device's notices come through the queue, and one posted when an earlier play ended may
// not have arrived yet: it would be taken for the end of the play just started. Every notice
// waiting for this control is of a play that is over now.
void zVideoCtl::dropWaitingNotices() {
    const plat::Filter own{reinterpret_cast<plat::Window>(getPeer()), plat::msgMediaNotify,
                           plat::msgMediaNotify};
    plat::Message m;
    while (plat::peekMessage(m, plat::Peek::Remove, own)) {
    }
}

void zVideoCtl::pausePlay(bool pause) {
    if (pause) {
        if (plat::mediaPause(m_device->getId()) == plat::MediaError::None)
            m_state = paused;
    } else if (plat::mediaResume(m_device->getId()) == plat::MediaError::None) {
        m_state = playing;
    }
}

bool zVideoCtl::stopPlay() {
    const bool ok = plat::mediaStop(m_device->getId()) == plat::MediaError::None;
    m_state = stopped;
    return ok;
}

unsigned long zVideoCtl::curPosition() {
    std::uint32_t ms = 0;
    if (plat::mediaPosition(m_device->getId(), ms) != plat::MediaError::None)
        return 0;
    return ms;
}

zSize zVideoCtl::getVideoSize() const {
    plat::Rect r;
    if (!m_device || plat::mediaWhere(m_device->getId(), r) != plat::MediaError::None)
        return zSize(0, 0);
    return zSize(r.right, r.bottom);
}

void zVideoCtl::resizeToVideo() {
    setSize(getVideoSize());
}

bool zVideoCtl::process(int msg, unsigned long wParam, unsigned long lParam,
                        unsigned long& result) {
    if (msg != static_cast<int>(plat::msgMediaNotify))
        return zControl::process(msg, wParam, lParam, result);
    result = 0;
    // Notices of a device since closed, or of a play another one replaced, are not ours.
    if (!m_device || lParam != m_device->getId() || m_state == stopped)
        return true;
    if (wParam == plat::notifySuccessful) {
        m_state = stopped;
        if (m_notifyParent) {
            m_notifyParent = false;
            if (zWindow* parent = getParent())
                result = static_cast<unsigned long>(parent->sendUserMessage(ENDED_MESSAGE, 0, 0));
        }
    }
    return true;
}
