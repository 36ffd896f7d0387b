#pragma once
// The one modal loop: menus, dialogs, message boxes, the file dialogs and the move/size loop
// each run their own message loop through it, on the user-interface thread.
//
// Entering gives the loop's window the mouse capture and disables the owner, where asked.
// The loop dispatches what its step hands back (timers included) and, when the queue runs
// dry, sends EnterIdle to the owner before it waits. Leaving happens however the loop ends
// (its step's end, the window or the owner destroyed, a quit request, an exception out of a
// handler): the capture is released, and an owner the loop disabled is enabled again and
// given back activation. A quit request ends the loop and is posted again, so the loop
// outside it ends too.
#include <functional>

#include "plat/msg.h"

namespace plat::wm {

// EnterIdle's wParam: which kind of loop went idle.
namespace IdleSource {
inline constexpr WParam Dialog = 0;
inline constexpr WParam Menu = 2;
} // namespace IdleSource

struct ModalOptions {
    Window window = nullptr; // the window the loop works for: the loop ends when it goes
    Window owner = nullptr;  // hears EnterIdle (lParam = window); the loop ends when it goes
    bool capture = false;    // the window holds the mouse capture while the loop runs
    bool disableOwner = false;
    WParam idleSource = IdleSource::Dialog;
};

// What the step does with a message it was shown.
enum class ModalStep {
    Dispatch, // translated and dispatched as any loop would
    Handled,  // the step dealt with it
    End,      // the loop is over (the message is not dispatched)
};

enum class ModalEnd { Done, Gone, Quit };

class ModalLoop {
public:
    // Enters the loop.
    explicit ModalLoop(const ModalOptions& options);
    // Leaves it, if run() has not: an exception on its way out of the loop leaves it too.
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    // Runs until the step answers End, the window or the owner is destroyed, or a quit request
    // comes up, then leaves; answers which. Exceptions from the step or a handler pass through.
    ModalEnd run(const std::function<ModalStep(const Message&)>& step);

private:
    void leave();

    const ModalOptions options_;
    bool disabledOwner_ = false;
    bool left_ = false;
};

} // namespace plat::wm
