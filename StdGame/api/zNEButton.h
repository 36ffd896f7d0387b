#pragma once
// One arrow button of a spin edit. Pressed with the left mouse button it steps its field at
// once, again after four repeat periods, then once a period while it stays pressed; moving
// off the button pauses the steps until the pointer comes back.
#include "zControl.h"
#include "zTimerListener.h"

class zNumEdit;
class zTimer;

class zNEButton : public zControl, public zTimerListener {
public:
    // A visible child of parent at bounds (parent coordinates), no tab stop.
    zNEButton(zNumEdit* owner, zWindow* parent, int id, const zRect& bounds, bool up);
    ~zNEButton() override;

    bool onPaint() override;
    bool onMouseDown(int button, int keys, const zPoint& at) override;
    bool onMouseUp(int button, int keys, const zPoint& at) override;
    bool onMouseMove(int keys, const zPoint& at) override;
    void timerPopped(zTimer& timer) override;

    bool isPressed() const { return m_pressed; }
    bool isInside() const { return m_inside; }

private:
    friend class zNumEdit;

    void step();

    bool m_pressed = false;
    bool m_inside = false;
    bool m_up;
    zTimer* m_timer = nullptr;
    zNumEdit* m_owner;
};
