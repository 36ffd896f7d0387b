/*
 * Supplies the default behaviour of the main window and works out where it opens. Construction
 * creates the session totals and records the start time; closing destroys the window and informs
 * the host. initialBounds feeds a stored placement through fitBounds, which settles the size first
 * and the position second.
 */
#include "GameWndBase.h"

#include "GameModule.h"
#include "GameProfile.h"
#include "PlayerHost.h"
#include "SessionTotals.h"
#include "zApp.h"
#include "zError.h"
#include "zSequence.h"
#include "zStatusBarEx.h"
#include "zTimer.h"

namespace {

// Border, sizable, maximise and minimise boxes, close box and system menu.
constexpr int kFrameStyle = 63;

} // namespace

// gameModule() is read here, so the module has to be set before a frame is constructed.
GameWndBase::GameWndBase(PlayerHost* host, std::intptr_t hosted, const zRect*)
    : zMainFrame(zApp::getCurrentApp(), gameModule(), zRect(0, 0, 1, 1), kFrameStyle, zString(""),
                 0),
      m_host(host), m_totals(new SessionTotals()), m_startTime(zTimer::getCurTime()),
      m_standAlone(hosted == 0) {}

GameWndBase::~GameWndBase() {
    // The totals belong to this object; the host and the status bar are not deleted here.
    delete m_totals;
}

bool GameWndBase::onEraseBkgnd() {
    return true;
}

bool GameWndBase::onClose(bool) {
    // m_host is read after this call, so the object itself must outlive destroy().
    destroy();
    if (m_host)
        m_host->onGameEnd();
    return true;
}

bool GameWndBase::onCommand(int, int) {
    return false;
}

bool GameWndBase::onUserMessage(short id, int, long lParam, int&) {
    if (id != kDeleteSequenceMessage)
        return false;
    // The sender gives up ownership with the message and must not use the sequence afterwards.
    delete reinterpret_cast<zSequence*>(lParam);
    return true;
}

void GameWndBase::setStatusText(const zString& text) {
    if (!m_statusBar)
        throw zError("Status bar not initialized!", 0, __FILE__, __LINE__);
    m_statusBar->setText(0, text);
}
zRect GameWndBase::initialBounds(const zString& name) {
    return fitBounds(readWindowPlacement(name), zApp::getScreenBounds());
}

zRect GameWndBase::fitBounds(zRect r, const zRect& screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    if (r.width() >= kMinWidth && r.height() >= kMinHeight) {
        // Either side being too large resets both.
        if (r.width() > sw || r.height() > sh) {
            r.right = r.left + sw - 1;
            r.bottom = r.top + sh - 1;
        }
    } else {
        // On a 1024 by 768 screen at the origin, a missing placement becomes left 196, top 178,
        // right 828, bottom 590.
        r.left = (sw - kMinWidth) / 2;
        r.top = (sh - kMinHeight) / 2;
        r.right = r.left + kMinWidth;
        r.bottom = r.top + kMinHeight;
    }
    // Measured after sizing and before moving, so that centring keeps the size.
    const int w = r.width();
    const int h = r.height();
    if (r.right > sw || r.left < screen.left) {
        r.left = screen.left + (screen.right - w - screen.left) / 2;
        r.right = r.left + w;
    }
    if (r.bottom > sh || r.top < screen.top) {
        r.top = (sh - h) / 2 + screen.top;
        r.bottom = r.top + h;
    }
    return r;
}
