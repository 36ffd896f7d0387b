#pragma once
// A bounded integer field: an edit item of a dialog with two small arrow buttons at its right
// edge. The arrows and the Up, Down, Page Up and Page Down keys step or set the value; every
// change reaches the parent's onCommand with the control id and STEP_UP, STEP_DOWN or SET.
// User-interface thread only.
#include <cstdint>

#include "zEdit.h"
#include "zRect.h"

class zNEButton;

class zNumEdit : public zEdit {
public:
    // The codes the parent's onCommand hears.
    enum { STEP_UP = 4096, STEP_DOWN = 4097, SET = 4098 };
    // The arrow buttons' control ids.
    enum { UP_BUTTON_ID = 32073, DOWN_BUTTON_ID = 32074 };

    // Wraps the parent's edit item id, whose rectangle becomes the whole field's.
    zNumEdit(zWindow* parent, int id, int minimum, int maximum, int value);
    ~zNumEdit() override;

    // The value within minimum..maximum (an empty field holds 0, which may lie outside).
    int getValue() const;
    void setValue(int value, bool force, bool clamp);
    void setRange(int minimum, int maximum);
    int getMinimum() const { return m_minimum; }
    int getMaximum() const { return m_maximum; }
    // The arrow buttons' auto-repeat interval in milliseconds.
    std::uint32_t getRepeatPeriod() const { return m_repeatPeriod; }

    bool onChar(int qualifiers, int key) override;
    // The outer rectangle: the edit and its buttons.
    zRect getBounds() override;
    void setPosition(const zPoint& position) override;
    void setBounds(const zRect& bounds) override;
    void setEnable(bool enable) override;
    // Always false, so that the parent also hears the edit's own notifications.
    bool onNotifyParent(int code) override;

    // The decimal value at the start of a text (leading blanks, a sign, digits; 0 without a
    // digit), held at the 32-bit bounds when it lies beyond them; held tells whether it did.
    static int decimalValue(const zString& text, bool* held = nullptr);

private:
    friend class zNEButton;

    void layout(const zRect& outer);
    int clamped(int value) const;
    void rewriteText();
    void tellParent(int code);

    int m_step = 1;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    std::uint32_t m_repeatPeriod = 200;
    zRect m_upRect;
    zRect m_downRect;
    zNEButton* m_up = nullptr;
    zNEButton* m_down = nullptr;
};
