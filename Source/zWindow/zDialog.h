#pragma once
// A top-level window made from a dialog template: modal (go answers the end code) or modeless
// (the object lives on and is deleted with its window). The dialog manager hands its messages
// to one dialog procedure, which runs them through the same dispatch as every other window.
#include "zTopLevel.h"

class zModule;

class zDialog : public zTopLevel {
public:
    zDialog(zWindow* parent, bool modal);
    // A modeless dialog, made at once.
    zDialog(zWindow* parent, unsigned short resourceId, bool noInitialFocus, zModule* module);
    // A dialog whose window is still there (its construction unwound, or its owner deleted
    // it while open) lets go of the window first: the window is then destroyed without
    // calling into an object that is being taken apart.
    ~zDialog() override;

    // Modal: the code given to destroy(int); modeless: 0 once the dialog exists.
    int go(unsigned short resourceId, bool noInitialFocus, zModule* module);

    // True lets the dialog manager put the focus on the first tab stop.
    virtual bool onInitDialog();

    void destroy() override;
    virtual void destroy(int code);

    using zTopLevel::process;
    // The dialog procedure's answer.
    unsigned long process(SYSTEM_INFO_STRUCT* handle, int msg, unsigned long wParam,
                          unsigned long lParam);

    unsigned short getDefaultControlId();
    void setDefaultControlId(unsigned short id);
    // Moves the dialog back inside the screen.
    void reposition();

    // The object of a native dialog run by this class's dialog procedure, or null. The name is
    // not used.
    static zDialog* findDWindow(SYSTEM_INFO_STRUCT* handle, const char* name);

protected:
    unsigned long zOnColorControl(bool& handled, SYSTEM_INFO_STRUCT* dc,
                                  SYSTEM_INFO_STRUCT* control, int kind) override;

private:
    bool m_focusRemoved = false;
    bool m_noInitialFocus = false;
    bool m_modal;
};
