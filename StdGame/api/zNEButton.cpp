/*
 * Turns a held left mouse button into step notifications to the owning field and paints the arrow.
 * A press steps at once and starts a first timer; when that pops, a second one with the plain
 * repeat period takes its place until the release deletes it. The handlers share m_pressed and
 * m_inside, and both the timed steps and the button's sunken look follow m_inside.
 */
#include "zNEButton.h"

#include <algorithm>

#include "zBrush.h"
#include "zColor.h"
#include "zGraphics.h"
#include "zNumEdit.h"
#include "zPen.h"
#include "zTimer.h"

namespace {

// The arrow's full size; a smaller button gets a smaller one.
constexpr int arrowWidth = 6;
constexpr int arrowHeight = 4;

// The first delay of a held button is this many repeat periods; the timer carrying it is
// marked with firstDelay in its user data.
constexpr unsigned long firstDelayPeriods = 4;
constexpr unsigned long firstDelay = 1;

} // namespace

zNEButton::zNEButton(zNumEdit* owner, zWindow* parent, int id, const zRect& bounds, bool up)
    : zControl(parent, id, bounds, zString(), true), m_up(up), m_owner(owner) {
    setTabStop(false);
}

// The field keeps pointers to its buttons for layout and enabling, so a button that goes first
// clears the one naming it. If the field went first, m_owner is already null.
zNEButton::~zNEButton() {
    if (m_owner) {
        if (m_owner->m_up == this)
            m_owner->m_up = nullptr;
        if (m_owner->m_down == this)
            m_owner->m_down = nullptr;
    }
    delete m_timer;
}

void zNEButton::step() {
    if (m_owner)
        m_owner->onNotifyParent(m_up ? zNumEdit::STEP_UP : zNumEdit::STEP_DOWN);
}

bool zNEButton::onMouseDown(int button, int, const zPoint&) {
    if (button != BUTTON_LEFT || !m_owner)
        return true;
    m_pressed = true;
    m_inside = true;
    setMouseCapture(true);
    update(true);
    delete m_timer;
    // With a repeat period of 200 ms this timer pops after 800 ms.
    m_timer = new zTimer(firstDelayPeriods * m_owner->getRepeatPeriod(), this, firstDelay, false);
    step();
    // The step has run the parent's onCommand, which may have deleted the field and so cleared
    // m_owner; hence the second test.
    if (m_owner)
        m_owner->focus();
    return true;
}

// The capture keeps moves coming from outside the button, which is how leaving it is noticed. Only
// a crossing of the edge repaints.
bool zNEButton::onMouseMove(int, const zPoint& at) {
    if (!m_pressed)
        return true;
    const bool inside = getClientBounds().hasPoint(at);
    if (inside != m_inside) {
        m_inside = inside;
        update(true);
    }
    return true;
}

bool zNEButton::onMouseUp(int button, int, const zPoint&) {
    if (button != BUTTON_LEFT || !m_pressed)
        return true;
    m_pressed = false;
    m_inside = false;
    setMouseCapture(false);
    update(true);
    delete m_timer;
    m_timer = nullptr;
    return true;
}

void zNEButton::timerPopped(zTimer& timer) {
    if (m_inside)
        step();
    if (timer.getUserData() == firstDelay && &timer == m_timer) {
        delete m_timer;
        m_timer = m_owner ? new zTimer(m_owner->getRepeatPeriod(), this, 0, true) : nullptr;
    }
}

bool zNEButton::onPaint() {
    bool erase = false;
    zRect area;
    zGraphics* g = beginPaint(erase, area);
    zRect inner = getClientBounds();
    inner -= g->controlRect3D(inner, !m_inside, false);
    g->fillRect(inner, zColor::SC_BTNFACE);

    // In an inner area of 12 by 8 at the origin, w is 6 and k is 4, so the up arrow has its tip at
    // (6, 2) and its base from (3, 6) to (9, 6).
    const int w = std::min(arrowWidth, inner.width());
    const int k = std::min(arrowHeight, inner.height());
    const int top = inner.top + (inner.height() - k) / 2;
    const int x0 = inner.left + (inner.width() - w) / 2;
    const int cx = inner.left + inner.width() / 2;
    zPoint points[3];
    if (m_up) {
        points[0] = zPoint(cx, top);
        points[1] = zPoint(x0, top + k);
        points[2] = zPoint(x0 + w, top + k);
    } else {
        points[0] = zPoint(x0, top);
        points[1] = zPoint(x0 + w, top);
        points[2] = zPoint(cx, top + k);
    }
    zPen pen(zColor(0, 0, 0), 1);
    zBrush brush(zColor(0, 0, 0));
    g->setPen(&pen);
    g->setBrush(&brush);
    g->polygon(points, 3);
    g->reset();
    endPaint();
    return true;
}
