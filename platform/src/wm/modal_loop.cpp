#include "wm/modal_loop.h"

#include "plat/input.h"
#include "plat/instance.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat::wm {

namespace {

Window rootOwner(Window w) {
    while (Window up = ownerWindow(topLevelOf(w)))
        w = up;
    return topLevelOf(w);
}

bool gone(const ModalOptions& o) {
    return (o.window && !isWindow(o.window)) || (o.owner && !isWindow(o.owner));
}

ModalEnd loop(const ModalOptions& o, const std::function<ModalStep(const Message&)>& step) {
    for (;;) {
        if (gone(o))
            return ModalEnd::Gone;
        Message m;
        if (o.owner && !peekMessage(m, Peek::NoRemove)) {
            sendMessage(o.owner, Msg::EnterIdle, o.idleSource, reinterpret_cast<LParam>(o.window));
            if (gone(o))
                return ModalEnd::Gone;
        }
        if (!getMessage(m)) {
            postQuitMessage(static_cast<int>(m.wParam));
            return ModalEnd::Quit;
        }
        // A later start's request is the program's own loop's to answer, and a windowless
        // message dispatched here would be lost; a dialog can hold the program here for as long
        // as the user likes, so its loop answers it, for the dialog's whole family.
        if (!m.window && m.message == Msg::ActivateInstance && o.disableOwner) {
            comeForward(rootOwner(o.owner ? o.owner : o.window));
            continue;
        }
        switch (step(m)) {
        case ModalStep::Dispatch:
            translateMessage(m);
            dispatchMessage(m);
            break;
        case ModalStep::Handled:
            break;
        case ModalStep::End:
            return ModalEnd::Done;
        }
    }
}

} // namespace

ModalLoop::ModalLoop(const ModalOptions& options) : options_(options) {
    if (options_.capture && isWindow(options_.window))
        setCapture(options_.window);
    // An owner already disabled (by an outer loop, say) is left for that one to enable.
    if (options_.disableOwner && options_.owner && isWindowEnabled(options_.owner)) {
        enableWindow(options_.owner, false);
        disabledOwner_ = true;
    }
}

ModalLoop::~ModalLoop() {
    if (left_)
        return;
    try {
        leave();
    } catch (...) {
        // The exception unwinding the loop is the one to hear of; a second one, from a handler
        // told of the capture or the activation, would end the program.
    }
}

ModalEnd ModalLoop::run(const std::function<ModalStep(const Message&)>& step) {
    ModalEnd end = loop(options_, step);
    leave();
    return end;
}

// Each part is undone before the handlers hear of it, so that when one of them throws, the
// destructor's second pass finishes the rest and repeats nothing.
void ModalLoop::leave() {
    if (options_.capture && options_.window && captureWindow() == options_.window)
        releaseCapture();
    if (disabledOwner_) {
        disabledOwner_ = false;
        if (isWindow(options_.owner)) {
            enableWindow(options_.owner, true);
            if (activeWindow() != options_.owner)
                setActiveWindow(options_.owner);
        }
    }
    left_ = true;
}

} // namespace plat::wm
