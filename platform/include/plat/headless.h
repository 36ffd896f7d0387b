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
#include "plat/headless_audio.h"

namespace plat {

class HeadlessBackend : public Backend {
public:
    enum class ClockMode { Virtual, Real };
    explicit HeadlessBackend(ClockMode mode = ClockMode::Virtual, Ticks start = 1000);

    // Virtual clock only: moves time forward by ms, or sets it.
    void advance(std::uint32_t ms);
    void setTime(Ticks t);
    ClockMode clockMode() const { return mode_; }

    // Scripted input: an event is delivered once the clock reaches `at` (now when omitted).
    // The backend keeps the modifier keys and mouse buttons held in the script's order, as a
    // keyboard and mouse would, and reports them with each event. Input aimed at a window goes
    // to it as it stands (a mouse point is then in its client coordinates); with a null
    // window the layer routes it (keys to the focus, the mouse by its screen point through
    // capture and hit testing).
    void injectKey(Window w, std::uint32_t vk, bool down);
    void injectKeyAt(Ticks at, Window w, std::uint32_t vk, bool down);
    void injectMove(Window w, Point client);
    void injectButton(Window w, std::uint8_t button, bool down, Point client);
    // Mouse input at a screen point, routed by the layer; moves the pointer there.
    void injectScreenMove(Point screen);
    void injectScreenButton(std::uint8_t button, bool down, Point screen);
    // The backend's window gaining or losing the user's focus.
    void injectAppActivation(bool active);
    // An event as given: nothing is filled in but its time.
    void inject(const InputEvent& e, Ticks at);

    // What the layer asked of the backend.
    struct BoxRecord {
        std::string title;
        std::string text;
    };
    std::vector<BoxRecord> messageBoxes() const;
    std::vector<unsigned> beeps() const { return beeps_; }
    std::vector<Rect> presented() const { return presented_; }
    Cursor cursor() const { return cursor_; }
    // The module cursor shown last (null module: a system cursor is shown).
    const void* cursorModule() const { return cursorModule_; }
    int cursorId() const { return cursorId_; }
    std::uint64_t waits() const { return waits_.load(); }
    int raises() const { return raises_; }

    void setScreen(const ScreenInfo& s) { screen_ = s; }
    // The sound output; it plays as the virtual clock moves.
    HeadlessAudio& audioDevice() { return audio_; }
    AudioSink* audio() override { return &audio_; }

    Ticks now() override;
    void prepareWait() override;
    void wait(std::int32_t timeout) override;
    void wake() override;
    bool pollInput(InputEvent& out) override;
    ScreenInfo screen() override { return screen_; }
    Point cursorPos() override { return cursorPos_; }
    void setCursor(Cursor shape) override {
        cursor_ = shape;
        cursorModule_ = nullptr;
        cursorId_ = 0;
    }
    void setModuleCursor(const void* module, int id) override {
        cursorModule_ = module;
        cursorId_ = id;
    }
    void setCursorPos(Point p) override { cursorPos_ = p; }
    void present(const Rect& r, const std::uint32_t* pixels, int stride) override;
    std::string clipboardText() override { return clipboard_; }
    void setClipboardText(const std::string& text) override { clipboard_ = text; }
    void beep(unsigned kind) override { beeps_.push_back(kind); }
    void raiseWindow() override { ++raises_; }
    // True while scripted input is still to come.
    bool canAnswerBoxes() override;
    void messageBox(const std::string& title, const std::string& text) override;

private:
    struct Scripted {
        Ticks at;
        InputEvent event;
    };
    bool inputDueLocked(Ticks now) const;
    void injectMouse(Window w, InputKind kind, std::uint8_t button, Point p);

    const ClockMode mode_;
    std::atomic<Ticks> virtualNow_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::deque<Scripted> script_;
    std::uint8_t modifiers_ = 0;
    std::uint8_t buttons_ = 0;
    std::atomic<std::uint64_t> waits_{0};

    ScreenInfo screen_;
    Point cursorPos_;
    Cursor cursor_ = Cursor::Arrow;
    const void* cursorModule_ = nullptr;
    int cursorId_ = 0;
    std::string clipboard_;
    std::vector<unsigned> beeps_;
    int raises_ = 0;
    std::vector<Rect> presented_;
    std::vector<BoxRecord> boxes_;
    HeadlessAudio audio_;
};

} // namespace plat
