#pragma once
// The message queue of the user-interface thread and the loop calls built on it.
//
// Order of retrieval: posted messages (in posting order), then input from the backend, then a
// pending quit, then Paint for a window that needs painting, then Timer for a due timer.
// Paint and Timer are synthesised only when nothing else waits, and a timer is never queued
// twice (a late timer fires once). Sent messages never enter the queue: they call the window
// procedure at once.
//
// Input and waiting come from the installed backend (plat/backend.h); a program's start-up
// installs the one plat/startup.h chooses. Without one there is no input, and a wait sleeps
// a tick (idleTick) at a time on the real clock.
//
// postMessage is the one call that may be made from any thread; it wakes a blocked wait.
// Everything else belongs to the user-interface thread: the thread that calls
// setUiThread(), by default the one that installed the backend.
#include <cstdint>

#include "plat/msg.h"

namespace plat {

// Posts to a window, or to the thread when window is null. Answers false (and drops the
// message) when the window is known to be gone. Thread-safe.
bool postMessage(Window window, std::uint32_t message, WParam w, LParam l);

// Calls the window's procedure synchronously and answers its result; 0 for a stale handle.
LResult sendMessage(Window window, std::uint32_t message, WParam w, LParam l);

// Asks the loop to end: a Quit message with wParam = code comes out once the posted
// messages and the input before it have been taken.
void postQuitMessage(int code);

// Blocks until a message is available and removes it. Answers false when it is Quit.
bool getMessage(Message& out);

// Message filter for peekMessage: window null = any window (and thread messages); the range
// [first, last] with both 0 = every message.
struct Filter {
    Window window = nullptr;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};
enum class Peek { NoRemove, Remove };

// Answers whether a matching message waits; never blocks.
bool peekMessage(Message& out, Peek mode = Peek::Remove, Filter filter = {});

// Turns a key-down that produces a character into a posted Char (SysChar for a system
// key-down). Answers whether the message was a key message.
bool translateMessage(const Message& msg);

// Hands the message to its window's procedure, or a windowless Timer to its timer callback.
// Exceptions thrown there pass through unchanged; the queue is already consistent.
LResult dispatchMessage(const Message& msg);

// Gives the processor away without spinning: returns at once when something waits,
// otherwise sleeps until a message arrives, a timer falls due or a short tick (idleTick)
// has passed.
void yield();
inline constexpr std::uint32_t idleTick = 10;

// Thread timers: the callback runs when dispatchMessage meets the timer's Timer message.
// A timer repeats every delay milliseconds until killed; delay 0 fires at the next check.
using TimerId = std::uintptr_t;
using TimerProc = void (*)(TimerId id, Ticks now);
TimerId setTimer(std::uint32_t delay, TimerProc proc); // 0 on failure (see lastError)
bool killTimer(TimerId id);

// Marks the calling thread as the user-interface thread (installBackend does so too).
void setUiThread();
bool onUiThread();

// Drops every queued message, timer and pending quit (tests, and the end of a run).
void resetQueue();

} // namespace plat
