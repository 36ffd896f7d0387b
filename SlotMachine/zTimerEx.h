#pragma once
// A timer made of a step sequence: every period it sends a user message with a parameter to
// a window, once or over and over. Timed by the sprite context's idle pass (a high-resolution
// timeout step), so it runs on the same clock as the animations it drives: the reels' 30 ms
// tick and the coin fall of a cash out.
//
// Lifetime: the sequence is started by the constructor and, when it ends (stopped, or a
// one-shot timer after its message), sends user message 8082 (wParam its id, lParam the
// sequence) to the same window, whose handler deletes it. Whoever keeps a pointer to a timer
// must therefore not keep it past that: watch() names the pointer the timer clears when it
// is destroyed. User-interface thread only.
#include "zSequence.h"

class zSpriteContext;
class zWindow;

class zTimerEx : public zSequence {
public:
    // The message that a finished timer sends to its window.
    static constexpr int kFinishedMessage = 8082;

    zTimerEx(int milliseconds, zWindow* window, int message, bool repeat, int parameter,
             zSpriteContext* context, int id);
    ~zTimerEx() override;

    // The timer clears *slot when it is destroyed, if *slot still points at it. One slot.
    void watch(zTimerEx** slot) { m_watcher = slot; }

private:
    zTimerEx** m_watcher = nullptr;
};
