/*
 * Keeps an integer, the text of the edit and two arrow buttons in agreement. Typing arrives in
 * onNotifyParent as UPDATE, and the arrow buttons and the Up and Down keys arrive there as steps,
 * while Page Up and Page Down go to setValue. A changed value is stored in m_value first and then
 * written to the text, because the new text brings an UPDATE of its own, which must find the value
 * already current.
 */
#include "zNumEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "zNEButton.h"

namespace {

// The class the arrow buttons were once made of; registered by the first spin edit only.
bool g_buttonClassRegistered = false;

constexpr int keyPageUp = 4113;
constexpr int keyPageDown = 4114;
constexpr int keyUp = 4115;
constexpr int keyDown = 4116;

zString decimalText(int value) {
    return zString(std::to_string(value).c_str());
}

} // namespace

zNumEdit::zNumEdit(zWindow* parent, int id, int minimum, int maximum, int value)
    : zEdit(parent, id) {
    if (!g_buttonClassRegistered) {
        registerControlClass(nullptr, zString("plnNEBUTTON"), false);
        g_buttonClassRegistered = true;
    }
    // The layout comes first because the buttons are created from the rectangles it computes; m_up
    // and m_down are still null, so it moves only the edit.
    layout(zEdit::getBounds());
    m_up = new zNEButton(this, parent, UP_BUTTON_ID, m_upRect, true);
    m_down = new zNEButton(this, parent, DOWN_BUTTON_ID, m_downRect, false);
    setRange(minimum, maximum);
    // The range must be set before this call clamps to it. Force makes the text appear even when
    // the value equals the one already held, such as an initial 0, so the parent's onCommand is
    // called during construction.
    setValue(value, true, true);
}

zNumEdit::~zNumEdit() {
    // The buttons may outlive this wrapper by a message or two: they must not reach back.
    for (zNEButton** b : {&m_up, &m_down}) {
        zNEButton* button = *b;
        *b = nullptr;
        if (button) {
            button->m_owner = nullptr;
            button->destroy();
        }
    }
}

// Text too long even for 64 bits is held by strtoll at its own bounds and then here: "3000000000"
// gives 2147483647 with held true, and "-12ab" gives -12 with held false.
int zNumEdit::decimalValue(const zString& text, bool* held) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    const long long kept =
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (held)
        *held = kept != v;
    return static_cast<int>(kept);
}

int zNumEdit::clamped(int value) const {
    if (value < m_minimum)
        return m_minimum;
    if (value > m_maximum)
        return m_maximum;
    return value;
}

int zNumEdit::getValue() const {
    return clamped(m_value);
}

// Each button is as wide as the field is high and takes half the height, with an odd pixel going
// to the lower one. An outer rectangle of 100 by 21 at the origin leaves the edit 0 to 79, the up
// button rows 0 to 10 and the down button rows 10 to 21. The edit is moved through
// zEdit::setBounds, since this class's override would call layout again without end.
void zNumEdit::layout(const zRect& outer) {
    const int h = outer.height();
    m_upRect = zRect(outer.right - h, outer.top, outer.right, outer.top + h / 2);
    m_downRect = zRect(outer.right - h, outer.top + h / 2, outer.right, outer.bottom);
    zEdit::setBounds(zRect(outer.left, outer.top, outer.right - h, outer.bottom));
    if (m_up)
        m_up->setBounds(m_upRect);
    if (m_down)
        m_down->setBounds(m_downRect);
}

zRect zNumEdit::getBounds() {
    zRect r = zEdit::getBounds();
    r.right += m_upRect.width();
    return r;
}

void zNumEdit::setBounds(const zRect& bounds) {
    layout(bounds);
}

void zNumEdit::setPosition(const zPoint& position) {
    const zRect outer = getBounds();
    layout(zRect(position.x, position.y, position.x + outer.width(), position.y + outer.height()));
}

void zNumEdit::setEnable(bool enable) {
    if (m_up)
        m_up->setEnable(enable);
    if (m_down)
        m_down->setEnable(enable);
    zEdit::setEnable(enable);
}

void zNumEdit::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    if (clamped(m_value) != m_value)
        setValue(m_value, false, true);
    // The longer of the two bounds sets the limit, with a minus sign counted: -1000 to 10 allows
    // five characters.
    const int digits =
        static_cast<int>(std::max(std::to_string(minimum).size(), std::to_string(maximum).size()));
    setTextLimit(digits);
    // The span wraps through unsigned arithmetic: the full 32-bit range gives -1, which is
    // "below 20" like any narrow range.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(maximum) -
                                                static_cast<std::uint32_t>(minimum));
    // Wider ranges repeat faster, down to 75 ms: a span of 40 gives 125 ms, while a span of 100
    // would give 50 and is held at 75. Testing for small spans first also keeps a zero span out of
    // the division.
    if (span < 20)
        m_repeatPeriod = 200;
    else
        m_repeatPeriod = std::max<std::uint32_t>(75, static_cast<std::uint32_t>(5000 / span));
}

// Without force an unchanged value ends here, which stops the UPDATE from rewriteText from going
// round again. That UPDATE also sends SET, so the parent can hear SET more than once for one
// change and must tolerate it.
void zNumEdit::setValue(int value, bool force, bool clamp) {
    if (clamp)
        value = clamped(value);
    if (!force && value == m_value)
        return;
    m_value = value;
    rewriteText();
    onNotifyParent(SET);
    tellParent(SET);
}

void zNumEdit::rewriteText() {
    const zString text = decimalText(m_value);
    if (getText() != text)
        setText(text);
}

void zNumEdit::tellParent(int code) {
    if (zWindow* parent = getParent())
        parent->onCommand(getId(), code);
}

bool zNumEdit::onNotifyParent(int code) {
    switch (code) {
    case UPDATE:
        // The text is left empty and the 0 unclamped, so that the user can clear the field and
        // type a new number; clamping here would put the minimum back at once.
        if (getTextLength() == 0) {
            m_value = 0;
        } else {
            bool held = false;
            const int typed = decimalValue(getText(), &held);
            setValue(typed, false, true);
            // A number beyond the range shows the bound even when the value already was the
            // bound (setValue then changes nothing).
            if (held || clamped(typed) != typed)
                rewriteText();
        }
        tellParent(SET);
        break;
    case KILLFOCUS:
        // An empty field shows 0 first; the update that brings clamps it into the range.
        if (getTextLength() == 0)
            setText(zString("0"));
        // Typing leaves text alone when its value is unchanged, so 7 edited into "07" stays that
        // way until this line makes it "7".
        rewriteText();
        tellParent(SET);
        break;
    case STEP_UP:
    case STEP_DOWN: {
        const bool up = code == STEP_UP;
        if (up ? m_value >= m_maximum : m_value <= m_minimum)
            break;
        // The sum is taken in 64 bits so that it cannot overflow near the int bounds before it is
        // limited to the range.
        const std::int64_t next = static_cast<std::int64_t>(m_value) + (up ? m_step : -m_step);
        const int bounded = static_cast<int>(up ? std::min<std::int64_t>(next, m_maximum)
                                                : std::max<std::int64_t>(next, m_minimum));
        if (bounded == m_value)
            break;
        m_value = bounded;
        rewriteText();
        tellParent(code);
        break;
    }
    default:
        return zEdit::onNotifyParent(code);
    }
    return false;
}

// Up and Down share the arrow buttons' path and its bounds checks. The page keys force the set, so
// the parent hears SET even when the value is already at that bound.
bool zNumEdit::onChar(int qualifiers, int key) {
    switch (key) {
    case keyUp:
        onNotifyParent(STEP_UP);
        return true;
    case keyDown:
        onNotifyParent(STEP_DOWN);
        return true;
    case keyPageUp:
        setValue(m_maximum, true, true);
        return true;
    case keyPageDown:
        setValue(m_minimum, true, true);
        return true;
    default:
        return zEdit::onChar(qualifiers, key);
    }
}
