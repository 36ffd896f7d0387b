#include "zWindow.h"

#include "plat/msg.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zError.h"

zString zWindow::s_baseClassName;

namespace {

constexpr std::uint32_t deferredDestroy = 0xB000;
constexpr int lastUserId = 0x2FFF;

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Window w) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(w);
}

} // namespace

// The one window procedure of the library's base class: the object behind the window
// handles the message, or the default handling does.
class zWindowPeer {
public:
    static plat::LResult procedure(plat::Window w, std::uint32_t msg, plat::WParam wp,
                                   plat::LParam lp) {
        auto* object = static_cast<zWindow*>(plat::windowUserData(w));
        if (object) {
            unsigned long result = 0;
            if (object->process(static_cast<int>(msg), wp, static_cast<unsigned long>(lp), result))
                return static_cast<plat::LResult>(result);
        }
        return plat::defWindowProc(w, msg, wp, lp);
    }
};

zWindow::zWindow(zWindow* parent) : m_parent(parent), m_gone(false) {}

zWindow::zWindow(zWindow* parent, SYSTEM_INFO_STRUCT* handle)
    : m_peer(handle), m_parent(parent), m_gone(true) {}

zWindow::~zWindow() {
    if (!m_gone && m_peer) {
        m_gone = true;
        plat::setWindowUserData(native(m_peer), nullptr);
        plat::destroyWindow(native(m_peer));
    }
}

void zWindow::registerClass(const zString& name, SYSTEM_INFO_STRUCT*) {
    // Window classes here are names the registry keeps on each window; registering one
    // only fixes the name.
    s_baseClassName = zString("zWinBase") + name;
}

const zString& zWindow::getBaseClassName() {
    return s_baseClassName;
}

void zWindow::createPeer(const zString& className, zModule*) {
    bool base = className.empty();
    plat::Window w = plat::createWindow(base ? s_baseClassName.c_str() : className.c_str(),
                                        &zWindowPeer::procedure, nullptr);
    if (!w)
        throw zError("Failed to create control peer", 0, __FILE__, __LINE__);
    m_peer = opaque(w);
    if (base)
        plat::setWindowUserData(w, this);
}

zWindow* zWindow::findWindow(SYSTEM_INFO_STRUCT* handle) {
    if (!handle || plat::windowClassName(native(handle)) != s_baseClassName.c_str())
        return nullptr;
    return static_cast<zWindow*>(plat::windowUserData(native(handle)));
}

int zWindow::convVKey(int vk) {
    if (vk >= 0x70 && vk <= 0x7B) // F1 .. F12
        return 0x1001 + (vk - 0x70);
    switch (vk) {
    case 0x2D:
        return 0x100D; // Insert
    case 0x2E:
        return 0x100E; // Delete
    case 0x24:
        return 0x100F; // Home
    case 0x23:
        return 0x1010; // End
    case 0x21:
        return 0x1011; // Page up
    case 0x22:
        return 0x1012; // Page down
    case 0x26:
        return 0x1013; // Up
    case 0x28:
        return 0x1014; // Down
    case 0x25:
        return 0x1015; // Left
    case 0x27:
        return 0x1016; // Right
    case 0x14:
        return 0x1017; // Caps lock
    case 0x90:
        return 0x1018; // Num lock
    case 0x10:
        return 0x1019; // Shift
    case 0x11:
        return 0x101A; // Control
    case 0x03:
        return 0x101B; // Cancel
    default:
        return 0x1000;
    }
}

bool zWindow::isVisible() const {
    return m_peer && plat::isWindowVisible(native(m_peer));
}

void zWindow::setVisible(bool visible) {
    if (m_peer)
        plat::showWindow(native(m_peer), visible);
}

int zWindow::sendUserMessage(int id, int wParam, long lParam) {
    if (id < 0 || id > lastUserId)
        return -1;
    return static_cast<int>(plat::sendMessage(native(m_peer), plat::Msg::App + id,
                                              static_cast<plat::WParam>(wParam), lParam));
}

void zWindow::postUserMessage(int id, int wParam, long lParam) {
    if (id < 0 || id > lastUserId)
        return;
    plat::postMessage(native(m_peer), plat::Msg::App + id, static_cast<plat::WParam>(wParam),
                      lParam);
}

bool zWindow::onUserMessage(short, int, long, int&) {
    return false;
}

void zWindow::destroy() {
    if (!m_gone)
        plat::postMessage(native(m_peer), deferredDestroy, 0, 0);
}

bool zWindow::process(int msg, unsigned long wParam, unsigned long lParam, unsigned long& result) {
    result = 0;
    bool handled = false;
    auto m = static_cast<std::uint32_t>(msg);
    if (m == plat::Msg::Destroy) {
        m_gone = true;
        onDestroy();
    } else if (m == plat::Msg::NcDestroy) {
        onWindowGone();
        m_peer = nullptr;
        delete this;
    } else if (m == plat::Msg::EnterIdle) {
        zOnEnterIdle(handled, wParam, lParam);
    } else if (m == deferredDestroy) {
        if (!m_gone) {
            m_gone = true;
            plat::destroyWindow(native(m_peer));
            handled = true;
        }
    } else if (m >= plat::Msg::App && m <= plat::Msg::App + lastUserId) {
        int r = 0;
        handled = onUserMessage(static_cast<short>(m - plat::Msg::App), static_cast<int>(wParam),
                                static_cast<long>(lParam), r);
        result = static_cast<unsigned long>(r);
    }
    return handled;
}

void zWindow::zOnEnterIdle(bool&, unsigned long, unsigned long) {
    zApp* app = zApp::getCurrentApp();
    if (!app)
        return;
    plat::Message waiting;
    for (unsigned long count = 0;
         !plat::peekMessage(waiting, plat::Peek::NoRemove) && !app->processIdle(count); ++count)
        plat::yield();
}
