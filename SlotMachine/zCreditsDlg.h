#pragma once
// The about box's scrolling credits: a modeless dialog around a zCreditsScroller, closed by
// any of its buttons or by Escape. As it goes it tells its parent with command 8061, so the
// parent can offer the credits again. It deletes itself when its window is destroyed.
#include "zDialog.h"
#include "zString.h"

class zCreditsScroller;

class zCreditsDlg : public zDialog {
public:
    static constexpr unsigned short kTemplate = 8019;
    // The static the text scrolls in, and the command the parent hears when the dialog goes.
    static constexpr int kScrollerId = 8061;
    static constexpr unsigned long kScrollPeriod = 25;

    zCreditsDlg(zWindow* parent, unsigned short templateId, const zString& text);
    ~zCreditsDlg() override;

    zCreditsScroller* scroller() const { return m_scroller; }

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    void destroy() override;
    using zDialog::destroy;

private:
    zString m_text;
    zCreditsScroller* m_scroller = nullptr; // owned by its control
    bool m_ending = false;
};
