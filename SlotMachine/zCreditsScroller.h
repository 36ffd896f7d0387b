#pragma once
// The credits' scrolling text, on a static control of a dialog: the text is drawn once into
// an off-screen image at least the control's width, and a repeating timer moves the band the
// control shows down that image by one pixel a tick. The text first rises into view from
// below; when its end has passed the top it enters from the bottom edge again. Above the
// text's start and below its end the control shows the window background.
//
// The wrapper is deleted with its control; its timer runs until then. User-interface thread
// only.
#include "zSize.h"
#include "zStatic.h"
#include "zTimerListener.h"

class zBrush;
class zGraphics;
class zTimer;

class zCreditsScroller : public zStatic, public zTimerListener {
public:
    zCreditsScroller(zWindow* parent, int id, unsigned long period, const zString& text);
    ~zCreditsScroller() override;
    zCreditsScroller(const zCreditsScroller&) = delete;
    zCreditsScroller& operator=(const zCreditsScroller&) = delete;

    // Pixels from the top of the text image to the top of the control; negative while the
    // text's start is below the control's top.
    int offset() const { return m_offset; }
    zSize imageSize() const { return m_imageSize; }

    bool onPaint() override;
    bool onEraseBkgnd() override { return true; }
    void timerPopped(zTimer& timer) override;

private:
    zSize m_imageSize;
    zGraphics* m_image = nullptr;
    zTimer* m_timer = nullptr;
    int m_offset = 0;
    zBrush* m_brush = nullptr;
};
