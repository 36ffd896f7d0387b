/*
 * Passes control between a script thread and the game's thread through a single request slot:
 * job_, its arguments and result_, guarded by mutex_ and announced through cv_. The script side
 * waits for the game to hold, fills the slot and sleeps until it is empty again. The game side
 * serves the slot from wait(), and once released or ended it just steps the clock.
 */
#include "LockstepBackend.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A wait while the script has let go is cut to this, so that what it injects is seen soon.
constexpr std::int32_t kFreeStepMs = 10;

// A negative timeout means no limit of its own, so with most at 10, both -1 and 25 give 10, while
// 4 stays 4.
std::int32_t capped(std::int32_t timeout, std::int32_t most) {
    return timeout < 0 || timeout > most ? most : timeout;
}

} // namespace

void LockstepBackend::awaitOrDie(std::unique_lock<std::mutex>& lock,
                                 const std::function<bool()>& ready, const char* what) {
    if (!cv_.wait_for(lock, kPatience, ready)) {
        std::fprintf(stderr,
                     "play: the game did not come back to the script (%s) within %lld s of real "
                     "time; it is stuck in a loop that never waits\n",
                     what, static_cast<long long>(kPatience.count()));
        std::fflush(stderr);
        std::abort();
    }
}

bool LockstepBackend::awaitHolding(std::unique_lock<std::mutex>& lock) {
    awaitOrDie(
        lock, [this] { return ended_ || (holding_ && job_ == Job::None); }, "holding");
    return !ended_;
}

bool LockstepBackend::call(const std::function<void()>& fn) {
    std::unique_lock lock(mutex_);
    if (released_ || !awaitHolding(lock))
        return false;
    fn_ = fn;
    job_ = Job::Call;
    cv_.notify_all();
    awaitOrDie(
        lock, [this] { return ended_ || job_ == Job::None; }, "a call");
    return result_;
}

bool LockstepBackend::runUntil(const std::function<bool()>& until, plat::Ticks deadline) {
    std::unique_lock lock(mutex_);
    if (released_ || !awaitHolding(lock))
        return false;
    until_ = until;
    deadline_ = deadline;
    result_ = false;
    job_ = Job::Until;
    cv_.notify_all();
    // Done once the user-interface thread holds again (or the game has ended meanwhile).
    awaitOrDie(
        lock, [this] { return ended_ || job_ == Job::None; }, "running the clock");
    return !ended_ && result_;
}

void LockstepBackend::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    cv_.notify_all();
}

bool LockstepBackend::released() const {
    std::lock_guard lock(mutex_);
    return released_;
}

void LockstepBackend::loopEnded() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    // Drops a request still in the slot, so a script that waits for it wakes up.
    job_ = Job::None;
    cv_.notify_all();
}

bool LockstepBackend::ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

void LockstepBackend::wait(std::int32_t timeout) {
    // Work done for the script may open a loop that waits again; serving the slot there would
    // block both threads on each other.
    if (inCall_) {
        HeadlessBackend::wait(timeout);
        return;
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        if (released_ || ended_) {
            lock.unlock();
            HeadlessBackend::wait(capped(timeout, kFreeStepMs));
            return;
        }
        switch (job_) {
        case Job::None:
            holding_ = true;
            cv_.notify_all();
            cv_.wait(lock, [this] { return job_ != Job::None || released_; });
            holding_ = false;
            continue;
        case Job::Call: {
            std::function<void()> fn = std::move(fn_);
            fn_ = nullptr;
            // fn runs unlocked because it can reach code that takes mutex_, such as
            // canAnswerBoxes() through released().
            lock.unlock();
            inCall_ = true;
            fn();
            inCall_ = false;
            lock.lock();
            result_ = true;
            job_ = Job::None;
            cv_.notify_all();
            // What the call did (input, posts) is handled before the next request.
            return;
        }
        case Job::Until: {
            bool met = false;
            if (until_) {
                lock.unlock();
                inCall_ = true;
                met = until_();
                inCall_ = false;
                lock.lock();
            }
            const std::int32_t left = plat::elapsed(now(), deadline_);
            if (met || left <= 0) {
                result_ = until_ ? met : true;
                until_ = nullptr;
                job_ = Job::None;
                cv_.notify_all();
                // Goes round to hold instead of returning, so the script finds the game at this
                // very point.
                continue;
            }
            lock.unlock();
            // With 40 ms left, a wait of 300 is cut to 40 so the deadline is not overrun; the job
            // stays for the next wait.
            HeadlessBackend::wait(capped(timeout, left));
            return;
        }
        }
    }
}
