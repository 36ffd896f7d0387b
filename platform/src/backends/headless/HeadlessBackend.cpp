/*
 * Runs the platform layer without a display: input comes from a script kept in time order, and
 * message boxes and presented rectangles are recorded. Injected events enter the script with a due
 * time, and pollInput gives them out once the clock reaches it. In virtual mode wait moves the
 * clock to the next thing due instead of sleeping; in real time it sleeps on a condition variable.
 * mutex_ guards the script, the wake flag and the input state, while the virtual clock is atomic
 * and can be read with or without it.
 */
#include "plat/headless.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace plat {

namespace {

Ticks monotonicTicks() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened to 64 bits before the multiplication so that the product cannot overflow; 5 s and
    // 250000000 ns give 5250.
    return static_cast<Ticks>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

} // namespace

HeadlessBackend::HeadlessBackend(ClockMode mode, Ticks start) : mode_(mode), virtualNow_(start) {
    screen_.width = 1280;
    screen_.height = 960;
    screen_.workArea = Rect{0, 0, 1280, 960};
    screen_.colorDepth = 16;
}

Ticks HeadlessBackend::now() {
    return mode_ == ClockMode::Virtual ? virtualNow_.load() : monotonicTicks();
}

// Moves the virtual clock and plays the sound due by then. Scripted input that falls due stays in
// the script until it is polled.
void HeadlessBackend::advance(std::uint32_t ms) {
    virtualNow_.fetch_add(ms);
    audio_.pump(now());
}

void HeadlessBackend::setTime(Ticks t) {
    virtualNow_.store(t);
    audio_.pump(now());
}

void HeadlessBackend::injectKey(Window w, std::uint32_t vk, bool down) {
    injectKeyAt(now(), w, vk, down);
}

void HeadlessBackend::injectKeyAt(Ticks at, Window w, std::uint32_t vk, bool down) {
    InputEvent e;
    e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    e.vk = vk;
    e.window = w;
    {
        // The modifiers are those of the script's order, which is the order keys arrive in.
        std::lock_guard lock(mutex_);
        std::uint8_t bit = vk == Key::Shift     ? Modifier::Shift
                           : vk == Key::Control ? Modifier::Control
                           : vk == Key::Menu    ? Modifier::Alt
                                                : 0;
        // The state is updated first, so pressing Shift reports Shift as held and releasing it
        // does not. Other keys have bit 0 and change nothing.
        if (down)
            modifiers_ |= bit;
        else
            modifiers_ &= static_cast<std::uint8_t>(~bit);
        e.modifiers = modifiers_;
    }
    inject(e, at);
}

// The event carries the buttons held after it. A null window means screen coordinates, and then
// the cursor position changes now, at injection, not when the event is polled.
void HeadlessBackend::injectMouse(Window w, InputKind kind, std::uint8_t button, Point p) {
    InputEvent e;
    e.kind = kind;
    e.point = p;
    e.button = button;
    e.window = w;
    {
        std::lock_guard lock(mutex_);
        if (kind == InputKind::ButtonDown)
            buttons_ |= button;
        else if (kind == InputKind::ButtonUp)
            buttons_ &= static_cast<std::uint8_t>(~button);
        e.buttons = buttons_;
        e.modifiers = modifiers_;
        if (!w)
            cursorPos_ = p;
    }
    inject(e, now());
}

void HeadlessBackend::injectMove(Window w, Point client) {
    injectMouse(w, InputKind::MouseMove, 0, client);
}

void HeadlessBackend::injectButton(Window w, std::uint8_t button, bool down, Point client) {
    injectMouse(w, down ? InputKind::ButtonDown : InputKind::ButtonUp, button, client);
}

void HeadlessBackend::injectScreenMove(Point screen) {
    injectMouse(nullptr, InputKind::MouseMove, 0, screen);
}

void HeadlessBackend::injectScreenButton(std::uint8_t button, bool down, Point screen) {
    injectMouse(nullptr, down ? InputKind::ButtonDown : InputKind::ButtonUp, button, screen);
}

void HeadlessBackend::injectAppActivation(bool active) {
    InputEvent e;
    e.kind = active ? InputKind::AppActivated : InputKind::AppDeactivated;
    inject(e, now());
}

void HeadlessBackend::inject(const InputEvent& e, Ticks at) {
    {
        std::lock_guard lock(mutex_);
        auto pos = script_.end();
        // Walks back past later events only, so equal times keep their order of injection. With
        // events at 10, 20 and 20, a new one for 20 goes last and one for 15 goes after the 10.
        while (pos != script_.begin() && elapsed(at, std::prev(pos)->at) > 0)
            --pos;
        script_.insert(pos, Scripted{at, e});
    }
    wake();
}

// The caller holds mutex_. The script is sorted, so the front decides for all of it.
bool HeadlessBackend::inputDueLocked(Ticks t) const {
    return !script_.empty() && elapsed(script_.front().at, t) >= 0;
}

bool HeadlessBackend::pollInput(InputEvent& out) {
    // The sound plays up to now first; what it hands back is posted, not input.
    audio_.pump(now());
    std::lock_guard lock(mutex_);
    Ticks t = now();
    if (!inputDueLocked(t))
        return false;
    out = script_.front().event;
    // Stamped with the time of the poll, which may be later than the time it was scripted for.
    out.time = t;
    script_.pop_front();
    return true;
}

void HeadlessBackend::wake() {
    {
        // Set under the mutex, so a waiter cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_all();
}

// Call this before the last look for work and wait after it: a wake that falls in between then
// stays set and ends the wait at once.
void HeadlessBackend::prepareWait() {
    std::lock_guard lock(mutex_);
    woken_ = false;
}

// A negative timeout means no limit. In virtual mode at time 1000, a timeout of 50 aims at 1050,
// input scripted for 1030 lowers that to 1030, and a sound period due at 1020 to 1020. The clock
// then jumps there without sleeping.
void HeadlessBackend::wait(std::int32_t timeout) {
    waits_.fetch_add(1);
    std::unique_lock lock(mutex_);
    auto ready = [&] { return woken_ || inputDueLocked(now()); };
    if (mode_ == ClockMode::Virtual) {
        if (!ready()) {
            // Jump to whichever comes first: the caller's deadline or the next scripted input.
            Ticks t = now();
            bool haveTarget = false;
            Ticks target = 0;
            if (timeout >= 0) {
                target = t + static_cast<Ticks>(timeout);
                haveTarget = true;
            }
            if (!script_.empty() && (!haveTarget || elapsed(script_.front().at, target) > 0)) {
                target = script_.front().at;
                haveTarget = true;
            }
            // A playing sound ends a period at a time and hands its buffers back.
            Ticks sound = 0;
            if (audio_.nextDue(sound) && (!haveTarget || elapsed(sound, target) > 0)) {
                target = sound;
                haveTarget = true;
            }
            if (haveTarget) {
                // A target already reached leaves the clock alone, so waiting never turns it back.
                if (elapsed(t, target) > 0)
                    virtualNow_.store(target);
            } else {
                // Nothing can happen on this thread; only another thread can end the wait.
                cv_.wait(lock, [&] { return woken_; });
            }
        }
    } else {
        // Scripted input in real time needs waking when it falls due.
        std::int32_t limit = timeout;
        if (!script_.empty()) {
            // The sleep is cut to the next input: no limit with input due in 30 ms sleeps at most
            // 30, while a timeout of 10 stays 10. Overdue input counts as 0, since a negative
            // value would read as no limit.
            std::int32_t untilInput = elapsed(now(), script_.front().at);
            if (untilInput < 0)
                untilInput = 0;
            if (limit < 0 || untilInput < limit)
                limit = untilInput;
        }
        if (limit < 0)
            cv_.wait(lock, ready);
        else
            cv_.wait_for(lock, std::chrono::milliseconds(limit), ready);
    }
    woken_ = false;
}

// Only the rectangle is recorded; the pixels are not read.
void HeadlessBackend::present(const Rect& r, const std::uint32_t*, int) {
    presented_.push_back(r);
}

// Any input left in the script counts, even if it is not due yet, because a wait can reach it.
bool HeadlessBackend::canAnswerBoxes() {
    std::lock_guard lock(mutex_);
    return !script_.empty();
}

void HeadlessBackend::messageBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    std::lock_guard lock(mutex_);
    boxes_.push_back(BoxRecord{title, text});
}

std::vector<HeadlessBackend::BoxRecord> HeadlessBackend::messageBoxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

} // namespace plat
