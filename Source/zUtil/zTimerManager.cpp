#include "zTimerManager.h"

#include "plat/clock.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "zError.h"
#include "zTimer.h"

zTimerManager& zTimerManager::instance() {
    // Never destroyed: the unload entry may run after the statics have gone.
    static zTimerManager* manager = new zTimerManager;
    return *manager;
}

void zTimerManager::add(zTimer* timer) {
    timers.push_back(timer);
    rearm();
}

void zTimerManager::remove(zTimer* timer) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if ((*it)->serial == timer->serial) {
            timers.erase(it);
            break;
        }
    }
    // A pass in progress skips a timer cancelled before its turn.
    for (zTimer*& p : popped) {
        if (p == timer)
            p = nullptr;
    }
}

void zTimerManager::killPlatformTimer() {
    if (timerId) {
        plat::killTimer(timerId);
        timerId = 0;
    }
}

bool zTimerManager::isRunning(const zTimer* timer) const {
    for (unsigned long serial : running) {
        if (serial == timer->serial)
            return true;
    }
    return false;
}

void zTimerManager::rearm() {
    std::uint32_t now = zTimer::getCurTime();
    const zTimer* first = nullptr;
    for (const zTimer* t : timers) {
        if (t->active && t->due != 0 && !isRunning(t) &&
            (!first || plat::elapsed(now, t->due) < plat::elapsed(now, first->due)))
            first = t;
    }
    std::int64_t wanted = first ? static_cast<std::int64_t>(first->due) : -1;
    if (wanted == armedDue)
        return;
    killPlatformTimer();
    armedDue = wanted;
    if (!first)
        return;
    std::int32_t delay = plat::elapsed(now, first->due);
    timerId = plat::setTimer(delay < 1 ? 0u : static_cast<std::uint32_t>(delay), &timerProc);
    if (!timerId) {
        armedDue = -1;
        throw zError("Windows Timer allocation failure", static_cast<long>(plat::lastError()),
                     __FILE__, __LINE__);
    }
}

void zTimerManager::timerProc(std::uintptr_t, std::uint32_t) {
    instance().pass();
}

void zTimerManager::pass() {
    std::uint32_t now = zTimer::getCurTime();
    killPlatformTimer();
    armedDue = -1;

    for (auto it = timers.begin(); it != timers.end();) {
        zTimer* t = *it;
        if (t->active && t->due != 0 && !isRunning(t) && plat::elapsed(t->due, now) >= 0) {
            popped.push_back(t);
            if (!t->repeat) {
                it = timers.erase(it);
                t->due = 0;
                continue;
            }
            // Missed intervals are not caught up: one pop, then the next interval.
            t->cycle();
        }
        ++it;
    }

    // Listeners may create, cancel and delete timers, and a failure may leave through
    // here; either way the platform timer must be armed again afterwards.
    const std::size_t outerRunning = running.size();
    try {
        for (std::size_t i = 0; i < popped.size(); ++i) {
            zTimer* t = popped[i];
            if (!t)
                continue;
            popped[i] = nullptr;
            // The other timers stay armed while this listener runs, in case it runs a loop.
            running.push_back(t->serial);
            rearm();
            t->dispatch();
            running.resize(outerRunning);
        }
    } catch (...) {
        running.resize(outerRunning);
        popped.clear();
        try {
            rearm();
        } catch (...) {
        }
        throw;
    }
    popped.clear();
    rearm();
}

void zTimerManager::shutdown() {
    std::vector<zTimer*> left;
    left.swap(timers);
    for (zTimer* t : left)
        t->active = false;
    popped.clear();
    running.clear();
    killPlatformTimer();
    armedDue = -1;
    timers.shrink_to_fit();
    popped.shrink_to_fit();
}
