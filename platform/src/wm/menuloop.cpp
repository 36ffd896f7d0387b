// The menu's modal loop.
#include "wm/menuloop.h"

#include "plat/menu.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat::wm {

// Pumps messages for a tracked menu by peeking first, and blocks in getMessage only once the owner
// has had its idle notice.
void runMenuLoop(Window owner, const std::function<bool(Message&)>& onMessage,
                 const std::function<bool()>& finished) {
    bool idleSent = false;
    while (!finished()) {
        Message m;
        if (!peekMessage(m, Peek::Remove)) {
            if (!idleSent && isWindow(owner)) {
                idleSent = true;
                sendMessage(owner, Msg::EnterIdle, MenuSource::Menu,
                            reinterpret_cast<LParam>(owner));
                // The notice may have ended the tracking or queued messages, so both are looked at
                // again before blocking.
                continue;
            }
            if (!getMessage(m)) {
                postQuitMessage(static_cast<int>(m.wParam));
                return;
            }
        } else if (m.message == Msg::Quit) {
            postQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        // A message ends the idle spell; the next empty queue is announced again.
        idleSent = false;
        if (onMessage(m))
            return;
    }
}

} // namespace plat::wm
