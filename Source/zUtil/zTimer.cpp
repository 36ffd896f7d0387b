#include "zTimer.h"

#include "plat/clock.h"
#include "zTimerManager.h"

namespace {
unsigned long g_lastSerial = 0;

// 0 marks an unscheduled timer, so a due time that lands on 0 moves to 1.
std::uint32_t scheduled(std::uint32_t t) {
    return t ? t : 1;
}
} // namespace

zTimer::zTimer(unsigned long milliseconds, zTimerListener* l, unsigned long data, bool rep)
    : userData(data), interval(milliseconds), due(0), repeat(rep), active(true), listener(l),
      serial(++g_lastSerial) {
    reset();
    try {
        zTimerManager::instance().add(this);
    } catch (...) {
        // A constructor that throws leaves no object, so the manager must not keep it.
        cancel();
        throw;
    }
}

zTimer::~zTimer() {
    cancel();
}

void zTimer::cancel() {
    if (!active)
        return;
    active = false;
    zTimerManager::instance().remove(this);
}

std::uint32_t zTimer::getCurTime() {
    return plat::tickCount();
}

void zTimer::reset() {
    due = scheduled(getCurTime() + static_cast<std::uint32_t>(interval));
}

void zTimer::cycle() {
    due = scheduled(due + static_cast<std::uint32_t>(interval));
}

void zTimer::dispatch() {
    if (listener)
        listener->timerPopped(*this);
}
