#pragma once
// The base of the game's main window: the frame the host sees as a RuntimeObject, the
// player services it was given, the totals of the current play session and an optional status
// bar. Also where a top-level window of the game opens.
#include <cstdint>

#include "RuntimeObject.h"
#include "zMainFrame.h"
#include "zRect.h"
#include "zString.h"

class PlayerHost;
struct SessionTotals;
class zStatusBarEx;

class GameWndBase : public zMainFrame, public RuntimeObject {
public:
    static constexpr int kMinWidth = 632;
    static constexpr int kMinHeight = 412;
    // A finished step sequence to delete, passed as the long parameter.
    static constexpr short kDeleteSequenceMessage = 8082;

    // A frame of the current application and the game's module, at (0, 0, 1, 1) with every
    // frame style and no title; the derived game sets bounds and title in initGame. hosted 0
    // runs stand-alone.
    GameWndBase(PlayerHost* host, std::intptr_t hosted, const zRect* bounds);
    ~GameWndBase() override;

    // The cabinet paints everything: the background is never erased.
    bool onEraseBkgnd() override;
    // Destroys the window, then tells the host the game has ended.
    bool onClose(bool forced) override;
    bool onCommand(int id, int code) override;
    bool onUserMessage(short id, int wParam, long lParam, int& result) override;

    // Sets the game up; false when it could not start.
    virtual bool initGame(const zRect* bounds) = 0;
    // Pane 0 of the status bar; throws zError without one.
    virtual void setStatusText(const zString& text);

    PlayerHost* host() const { return m_host; }
    SessionTotals& totals() const { return *m_totals; }
    zStatusBarEx* statusBar() const { return m_statusBar; }
    void setStatusBar(zStatusBarEx* bar) { m_statusBar = bar; }
    int gameKind() const { return m_gameKind; }
    std::uint32_t startTime() const { return m_startTime; }
    bool isStandAlone() const { return m_standAlone; }

    // The window rectangle stored under name (each edge 0 when absent), fitted to the screen:
    // a rectangle smaller than the minimum becomes a centred minimum-size one; one larger
    // than the screen is cut to it; one sticking out is centred on that axis.
    static zRect initialBounds(const zString& name);
    // The same fitting of a given rectangle to given screen bounds.
    static zRect fitBounds(zRect r, const zRect& screen);

protected:
    PlayerHost* m_host;
    SessionTotals* m_totals;
    zStatusBarEx* m_statusBar = nullptr;
    int m_gameKind = 0;
    std::uint32_t m_startTime;
    bool m_standAlone;
};
