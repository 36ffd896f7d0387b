#pragma once
// The headless backend: no display, scripted input, and a clock that tests drive.
//
// With the virtual clock, time stands still until a test advances it, or until the queue
// would block: then the clock jumps straight to the next due timer or scripted input, so a
// run of timers costs no waiting. With the real clock, waits sleep on the monotonic clock
// (long soak runs). Either way a post from another thread ends a wait at once.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "plat/backend.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    enum class ClockMode { Virtual, Real };
    explicit HeadlessBackend(ClockMode mode = ClockMode::Virtual, Ticks start = 1000);

    // Virtual clock only: moves time forward by ms, or sets it.
    void advance(std::uint32_t ms);
    void setTime(Ticks t);
    ClockMode clockMode() const { return mode_; }

    // Scripted input: the message is delivered once the clock reaches `at` (now when
    // omitted). Keys follow a plain US layout and track Shift and Alt: a key pressed while
    // Alt is down arrives as a system key, and a key-down carries its character.
    void injectKey(Window w, std::uint32_t vk, bool down);
    void injectKeyAt(Ticks at, Window w, std::uint32_t vk, bool down);
    void injectMouse(Window w, std::uint32_t message, Point p);
    void inject(const Message& m, Ticks at);

    // What the layer asked of the backend.
    struct BoxRecord {
        std::string title;
        std::string text;
    };
    std::vector<BoxRecord> messageBoxes() const;
    std::vector<unsigned> beeps() const { return beeps_; }
    std::vector<Rect> presented() const { return presented_; }
    Cursor cursor() const { return cursor_; }
    std::uint64_t waits() const { return waits_.load(); }

    void setScreen(const ScreenInfo& s) { screen_ = s; }
    void setCursorPos(Point p) { cursorPos_ = p; }

    Ticks now() override;
    void prepareWait() override;
    void wait(std::int32_t timeout) override;
    void wake() override;
    bool pollInput(Message& out) override;
    ScreenInfo screen() override { return screen_; }
    Point cursorPos() override { return cursorPos_; }
    void setCursor(Cursor shape) override { cursor_ = shape; }
    void present(const Rect& r, const std::uint32_t* pixels, int stride) override;
    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    void beep(unsigned kind) override { beeps_.push_back(kind); }
    void messageBox(const std::string& title, const std::string& text) override;

private:
    struct Scripted {
        Ticks at;
        Message msg;
    };
    bool inputDueLocked(Ticks now) const;

    const ClockMode mode_;
    std::atomic<Ticks> virtualNow_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::deque<Scripted> script_;
    bool shift_ = false;
    bool alt_ = false;
    std::atomic<std::uint64_t> waits_{0};

    ScreenInfo screen_;
    Point cursorPos_;
    Cursor cursor_ = Cursor::Arrow;
    std::string clipboard_;
    std::vector<unsigned> beeps_;
    std::vector<Rect> presented_;
    std::vector<BoxRecord> boxes_;
};

} // namespace plat
