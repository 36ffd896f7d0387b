#pragma once
// The headless backend with the game's loop handed, step by step, to a second thread.
//
// The game runs on the user-interface thread (the one that installs the backend) in its own
// loops: the program's, a dialog's, a message box's, a menu's. A player script runs on another
// thread and never touches the game while it runs: it asks for work to be done on the
// user-interface thread (call), for the virtual clock to move on (runUntil with no condition)
// or for it to move on until a condition holds (runUntil). The user-interface thread does that
// work only where its loop would wait, with the queue empty, whichever loop that is, and holds
// there between two requests. The two threads never run at once: a call sees the game as it
// stands between two messages, and what a script does is as repeatable as the virtual clock.
//
// Threading: call, runUntil and release are the script thread's; wait is the user-interface
// thread's (the layer calls it); loopEnded is the user-interface thread's, once its loop and
// the game's end are over. A request after the end answers false at once. A request the
// user-interface thread does not take up within kPatience of real time (the game stuck in a
// loop that never waits) ends the process with a message: no test can go on from there.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "plat/headless.h"

class LockstepBackend : public plat::HeadlessBackend {
public:
    static constexpr std::chrono::seconds kPatience{300};

    LockstepBackend() : plat::HeadlessBackend(ClockMode::Virtual) {}

    // Runs fn on the user-interface thread where its loop waits; false when the loop ended
    // first (fn did not run).
    bool call(const std::function<void()>& fn);
    // Lets the game run until until holds (checked each time its loop would wait, and at once)
    // or the virtual clock reaches deadline. Answers whether until held; without until,
    // whether the deadline was reached. False when the loop ended first.
    bool runUntil(const std::function<bool()>& until, plat::Ticks deadline);
    // From now on the user-interface thread never holds: the game runs free on the virtual
    // clock, and message boxes are answered by their default (the script has gone).
    void release();
    bool released() const;

    // The user-interface thread's loop and the game's end are over.
    void loopEnded();
    bool ended() const;

    void wait(std::int32_t timeout) override;
    // The script answers every box, as a player would, unless it has let go.
    bool canAnswerBoxes() override { return !released(); }

private:
    enum class Job { None, Call, Until };
    // Waits (script thread, lock held) until the user-interface thread holds or has ended.
    bool awaitHolding(std::unique_lock<std::mutex>& lock);
    void awaitOrDie(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                    const char* what);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    Job job_ = Job::None;
    std::function<void()> fn_;
    std::function<bool()> until_;
    plat::Ticks deadline_ = 0;
    bool result_ = false;
    bool holding_ = false;
    bool released_ = false;
    bool ended_ = false;
    // A call's own waits (it runs inside wait) go straight to the clock.
    bool inCall_ = false;
};
