/*
 * Interpolates an object's position from the clock and handles the end of the move. The start
 * calls record times and join the context's running list; updatePosition then places the object
 * and hands the elapsed time to checkFinished, which leaves the list, posts the message and calls
 * done. The meaning of m_start switches with m_running, so the two must change together.
 */
#include "zAnimator.h"

#include <cstdint>

#include "zAnimObject.h"
#include "zSpriteContext.h"
#include "zTimer.h"
#include "zWindow.h"

zAnimator::zAnimator() = default;

zAnimator::zAnimator(zAnimObject* object, int message) : m_object(object), m_message(message) {
    if (object)
        object->setAnimator(this);
}

zAnimator::~zAnimator() {
    // Deleted by someone other than its object: the object and the running list must not
    // keep it.
    if (m_object && m_object->m_animator == this) {
        m_object->m_animator = nullptr;
        if (m_running && context())
            context()->removeAnimator(this);
    }
}

zSpriteContext* zAnimator::context() const {
    return m_object ? m_object->getContext() : nullptr;
}

void zAnimator::startMove(const zPoint& to, unsigned long duration) {
    startMove(to, duration, zTimer::getCurTime());
}

void zAnimator::startMove(const zPoint& to, unsigned long duration, unsigned long startTime) {
    if (m_object)
        m_from = m_object->getPosition();
    m_to = to;
    start(duration, startTime);
}

void zAnimator::start(unsigned long duration) {
    start(duration, zTimer::getCurTime());
}

void zAnimator::start(unsigned long duration, unsigned long startTime) {
    m_start = static_cast<std::uint32_t>(startTime);
    // updatePosition divides by the duration, so zero becomes 1.
    m_duration = duration ? static_cast<long>(duration) : 1;
    // Starting again during a move only replaces the times; the animator is already listed and
    // must not be added twice.
    if (!m_running) {
        if (zSpriteContext* c = context())
            c->addAnimator(this);
        m_running = true;
    }
}

unsigned long zAnimator::getStartTime() const {
    return m_running ? m_start : zTimer::getCurTime();
}

long zAnimator::getRunningTime(unsigned long now) const {
    // The 32-bit difference survives a clock wrap: start 0xFFFFFFF0 and now 0x10 give 32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                     static_cast<std::uint32_t>(m_start));
}

bool zAnimator::updatePosition(unsigned long now) {
    std::int32_t t = static_cast<std::int32_t>(getRunningTime(now));
    if (t > m_duration)
        t = static_cast<std::int32_t>(m_duration);
    // The division truncates toward zero: from 10 to 20 over 400 ms, t = 100 gives 1000 / 400 = 2,
    // so x is 12. At t equal to d the result is exactly the end point.
    std::int32_t d = static_cast<std::int32_t>(m_duration);
    // 32-bit arithmetic as the move is defined: distance times duration must fit.
    std::int32_t x = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_to.x - m_from.x) *
                                               static_cast<std::uint32_t>(t)) /
                         d +
                     m_from.x;
    std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_to.y - m_from.y) *
                                               static_cast<std::uint32_t>(t)) /
                         d +
                     m_from.y;
    if (!m_object)
        return false;
    zPoint p(x, y);
    // An unchanged position, as in a slow or zero-length move, must still be tested for the end,
    // or the animator would stay listed.
    if (p == m_object->getPosition())
        return checkFinished(t);
    m_object->setPosition(p);
    checkFinished(t);
    return true;
}

bool zAnimator::checkFinished(long elapsed) {
    if (elapsed < m_duration)
        return false;
    // State is settled and the list left before done, so its handler can start a new move on this
    // animator.
    m_running = false;
    m_start = static_cast<unsigned long>(m_duration);
    zSpriteContext* c = context();
    if (c)
        c->removeAnimator(this);
    if (m_message >= 0 && c && c->getWindow())
        c->getWindow()->postUserMessage(m_message, 0, m_object->getId());
    return done(true);
}

bool zAnimator::done(bool completed) {
    return m_object ? m_object->animationDone(this, completed) : false;
}

void zAnimator::stop(bool toEnd) {
    if (!m_running)
        return;
    std::uint32_t now = zTimer::getCurTime();
    long run = getRunningTime(now);
    // Keeps the elapsed time, which restart subtracts from the clock.
    m_start = static_cast<unsigned long>(run);
    if (!toEnd && run < m_duration) {
        m_running = false;
        if (zSpriteContext* c = context())
            c->removeAnimator(this);
        done(false);
        return;
    }
    // Backdating the start makes the elapsed time equal the duration, so updatePosition lands on
    // m_to and takes the normal finishing path.
    m_start = now - static_cast<std::uint32_t>(m_duration);
    updatePosition(now);
}

void zAnimator::restart() {
    if (m_running || !m_object)
        return;
    // Stopped after 300 ms and restarted at 5000, the start becomes 4700, so the move resumes at
    // 300.
    m_start = zTimer::getCurTime() - static_cast<std::uint32_t>(m_start);
    m_running = true;
    if (zSpriteContext* c = context())
        c->addAnimator(this);
}
