#include "plat/queue.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "plat/backend.h"
#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/window.h"
#include "ui_thread.h"
#include "wm/window_table.h"

namespace plat {

namespace {

struct TimerRec {
    TimerId id;
    std::uint32_t delay;
    Ticks due;
    TimerProc proc;
};

struct Queue {
    std::mutex postedMutex;
    std::deque<Message> posted; // guarded by postedMutex: the one part other threads touch
    std::deque<InputEvent> raw; // input from the backend, not yet routed
    std::deque<Message> input;  // routed input
    bool quitPending = false;
    int quitCode = 0;
    std::vector<TimerRec> timers;
    TimerId nextTimer = 1;
};

Queue& queue() {
    // Never destroyed: a library's unload entry, run after the program's statics have gone,
    // still kills the platform timer it holds.
    static Queue* q = new Queue;
    return *q;
}

std::atomic<Backend*> g_backend{nullptr};

void prepareWait(Backend* b) {
    if (b)
        b->prepareWait();
}

// Without a backend nothing but posts and timers can arrive, and nothing can end a wait
// early: it sleeps a tick at most, so a post from another thread is seen within one.
void wait(Backend* b, std::int32_t timeout) {
    if (b) {
        b->wait(timeout);
        return;
    }
    std::int32_t limit = static_cast<std::int32_t>(idleTick);
    if (timeout >= 0 && timeout < limit)
        limit = timeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(limit));
}

Ticks backendClock() {
    Backend* b = g_backend.load(std::memory_order_acquire);
    return b ? b->now() : 0;
}

bool inRange(std::uint32_t message, const Filter& f) {
    if (f.first == 0 && f.last == 0)
        return true;
    return message >= f.first && message <= f.last;
}

bool matches(const Message& m, const Filter& f) {
    return (!f.window || m.window == f.window) && inRange(m.message, f);
}

// A queued message whose window has gone is dropped when it comes up.
bool deliverable(const Message& m) {
    return !m.window || isWindow(m.window);
}

// Input that nobody will hear still moves the key state: a release must not leave its key
// down for the programs that ask.
bool takeFrom(std::deque<Message>& from, Message& out, Peek mode, const Filter& f,
              bool input = false) {
    for (auto it = from.begin(); it != from.end();) {
        if (!deliverable(*it)) {
            if (input)
                detail::inputTaken(*it);
            it = from.erase(it);
            continue;
        }
        if (matches(*it, f)) {
            out = *it;
            if (mode == Peek::Remove)
                from.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

void pullInput(Queue& q) {
    Backend* b = backend();
    if (!b)
        return;
    InputEvent e;
    while (b->pollInput(e))
        q.raw.push_back(e);
}

// The earliest due timer, or null.
TimerRec* dueTimer(Queue& q, Ticks now) {
    TimerRec* best = nullptr;
    for (TimerRec& t : q.timers) {
        if (elapsed(t.due, now) >= 0 && (!best || elapsed(best->due, t.due) < 0))
            best = &t;
    }
    return best;
}

// Milliseconds until the next timer falls due (0 when one is due), -1 without timers.
std::int32_t untilNextTimer(Queue& q, Ticks now) {
    std::int32_t best = -1;
    for (const TimerRec& t : q.timers) {
        std::int32_t d = elapsed(now, t.due);
        if (d < 0)
            d = 0;
        if (best < 0 || d < best)
            best = d;
    }
    return best;
}

bool find(Message& out, Peek mode, const Filter& f) {
    Queue& q = queue();
    {
        std::lock_guard lock(q.postedMutex);
        if (takeFrom(q.posted, out, mode, f))
            return true;
    }
    pullInput(q);
    if (takeFrom(q.input, out, mode, f, true)) {
        if (mode == Peek::Remove)
            detail::inputTaken(out);
        return true;
    }
    // Input is routed as it comes up, in order, so that what an earlier message did (a
    // capture taken, a key held) applies to the next.
    while (!q.raw.empty()) {
        InputEvent e = q.raw.front();
        q.raw.pop_front();
        Message m;
        if (!detail::routeInput(e, m))
            continue;
        if (matches(m, f)) {
            out = m;
            if (mode == Peek::NoRemove)
                q.input.push_back(m);
            else
                detail::inputTaken(m);
            return true;
        }
        q.input.push_back(m);
    }

    Ticks now = tickCount();
    if (q.quitPending && !f.window && inRange(Msg::Quit, f)) {
        out = Message{};
        out.message = Msg::Quit;
        out.wParam = static_cast<WParam>(q.quitCode);
        out.time = now;
        if (mode == Peek::Remove)
            q.quitPending = false;
        return true;
    }
    if (inRange(Msg::Paint, f)) {
        if (Window w = detail::windowNeedingPaint(f.window)) {
            out = Message{};
            out.window = w;
            out.message = Msg::Paint;
            out.time = now;
            return true;
        }
    }
    if (!f.window && inRange(Msg::Timer, f)) {
        if (TimerRec* t = dueTimer(q, now)) {
            out = Message{};
            out.message = Msg::Timer;
            out.wParam = t->id;
            out.time = now;
            // Taking the message re-arms the timer from now: a late timer fires once.
            if (mode == Peek::Remove)
                t->due = now + t->delay;
            return true;
        }
    }
    return false;
}

} // namespace

void installBackend(Backend* b) {
    g_backend.store(b, std::memory_order_release);
    setClockSource(b ? &backendClock : nullptr);
    if (b) {
        setUiThread();
        // A new backend has shown nothing yet.
        screenChanged();
    }
}

Backend* backend() {
    return g_backend.load(std::memory_order_acquire);
}

bool postMessage(Window window, std::uint32_t message, WParam w, LParam l) {
    // The registry belongs to the user-interface thread; a post from elsewhere is checked
    // when it comes up instead.
    if (window && onUiThread() && !isWindow(window)) {
        setLastError(Error::InvalidWindowHandle);
        return false;
    }
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = tickCount();
    Queue& q = queue();
    {
        std::lock_guard lock(q.postedMutex);
        q.posted.push_back(m);
    }
    if (Backend* b = backend())
        b->wake();
    return true;
}

LResult sendMessage(Window window, std::uint32_t message, WParam w, LParam l) {
    detail::requireUiThread("sendMessage");
    if (!isWindow(window))
        return 0;
    if (WindowProc proc = windowProc(window))
        return proc(window, message, w, l);
    return defWindowProc(window, message, w, l);
}

void postQuitMessage(int code) {
    detail::requireUiThread("postQuitMessage");
    Queue& q = queue();
    q.quitPending = true;
    q.quitCode = code;
}

bool peekMessage(Message& out, Peek mode, Filter filter) {
    detail::requireUiThread("peekMessage");
    return find(out, mode, filter);
}

bool getMessage(Message& out) {
    detail::requireUiThread("getMessage");
    Queue& q = queue();
    Backend* b = backend();
    for (;;) {
        prepareWait(b);
        if (find(out, Peek::Remove, Filter{}))
            return out.message != Msg::Quit;
        presentIfChanged();
        wait(b, untilNextTimer(q, tickCount()));
    }
}

void yield() {
    detail::requireUiThread("yield");
    Backend* b = backend();
    prepareWait(b);
    Message m;
    if (find(m, Peek::NoRemove, Filter{}))
        return;
    std::int32_t limit = static_cast<std::int32_t>(idleTick);
    std::int32_t timer = untilNextTimer(queue(), tickCount());
    if (timer >= 0 && timer < limit)
        limit = timer;
    presentIfChanged();
    wait(b, limit);
}

bool translateMessage(const Message& msg) {
    detail::requireUiThread("translateMessage");
    bool system = msg.message == Msg::SysKeyDown || msg.message == Msg::SysKeyUp;
    bool key = system || msg.message == Msg::KeyDown || msg.message == Msg::KeyUp;
    if (!key)
        return false;
    if ((msg.message == Msg::KeyDown || msg.message == Msg::SysKeyDown) && msg.character)
        postMessage(msg.window, system ? Msg::SysChar : Msg::Char, msg.character, msg.lParam);
    return true;
}

LResult dispatchMessage(const Message& msg) {
    detail::requireUiThread("dispatchMessage");
    if (msg.message == Msg::Timer && !msg.window) {
        // Looked up afresh: a timer killed after its message was taken does not fire.
        for (const TimerRec& t : queue().timers) {
            if (t.id == msg.wParam) {
                TimerProc proc = t.proc;
                proc(t.id, msg.time);
                break;
            }
        }
        return 0;
    }
    if (!msg.window || !isWindow(msg.window))
        return 0;
    WindowProc proc = windowProc(msg.window);
    if (!proc)
        return defWindowProc(msg.window, msg.message, msg.wParam, msg.lParam);
    return proc(msg.window, msg.message, msg.wParam, msg.lParam);
}

TimerId setTimer(std::uint32_t delay, TimerProc proc) {
    detail::requireUiThread("setTimer");
    if (!proc) {
        setLastError(Error::InvalidParameter);
        return 0;
    }
    Queue& q = queue();
    TimerId id = q.nextTimer++;
    if (q.nextTimer == 0)
        q.nextTimer = 1;
    q.timers.push_back(TimerRec{id, delay, tickCount() + delay, proc});
    if (Backend* b = backend())
        b->wake();
    return id;
}

bool killTimer(TimerId id) {
    detail::requireUiThread("killTimer");
    auto& timers = queue().timers;
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->id == id) {
            timers.erase(it);
            return true;
        }
    }
    setLastError(Error::InvalidParameter);
    return false;
}

void resetQueue() {
    detail::requireUiThread("resetQueue");
    Queue& q = queue();
    {
        std::lock_guard lock(q.postedMutex);
        q.posted.clear();
    }
    q.raw.clear();
    q.input.clear();
    q.quitPending = false;
    q.quitCode = 0;
    q.timers.clear();
}

} // namespace plat
