#pragma once
// A child control that plays a digital-video file: the video is opened as a media device whose
// display window is a child of the control, played from one position to another, paused,
// resumed, stopped and asked for its position. Positions are milliseconds.
//
// A play never blocks the caller: it returns at once, and its end sets the state back to
// stopped. A play started with notify tells the parent window at its end by user message
// 8449 (parameters 0 and 0).
//
// User-interface thread only: the device's notices arrive there as messages to the control.
#include "zControl.h"
#include "zSize.h"

class zVideoDevice;

class zVideoCtl : public zControl {
public:
    enum vidState { stopped = 0, paused = 1, playing = 2 };
    // The user message the parent hears when a play with notify has ended.
    enum { ENDED_MESSAGE = 8449 };
    // from / to meaning "where the video stands" / "its end".
    static constexpr unsigned long HERE = 0xFFFFFFFFul;

    // Wraps the parent's child control with the id, of the window class "zVIDEOCTL".
    zVideoCtl(zWindow* parent, int id, const zString& file);
    // A new, visible control in the parent at the rectangle.
    zVideoCtl(zWindow* parent, int id, const zRect& bounds, const zString& file);
    ~zVideoCtl() override;
    zVideoCtl(const zVideoCtl&) = delete;
    zVideoCtl& operator=(const zVideoCtl&) = delete;

    static void registerClass();

    // Answers whether the device accepted the play.
    bool startPlay(unsigned long from, unsigned long to, bool notify);
    // Pause (true) or resume (false); a refusal leaves the state.
    void pausePlay(bool pause);
    // The state is stopped afterwards whatever the device said; false when it refused.
    bool stopPlay();
    // 0 when the device cannot say.
    unsigned long curPosition();
    vidState curState() const { return m_state; }
    // (0, 0) when the device cannot say.
    zSize getVideoSize() const;
    void resizeToVideo();

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;

private:
    void open(const zString& file);
    void dropWaitingNotices();

    vidState m_state = stopped;
    zVideoDevice* m_device = nullptr;
    // Whether the running play tells the parent at its end.
    bool m_notifyParent = false;
    static bool s_registered;
};
