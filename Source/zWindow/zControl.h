#pragma once
// A window object that stands for a child control: a dialog item, any native control, or a
// window of one of the library's own control classes.
//
// The wrapper takes the control over by subclassing: its window procedure becomes the
// library's, and what the wrapper leaves unhandled goes on to the control's own procedure.
// A wrapper is deleted with its control (at the control's last message); one deleted
// earlier gives the control its own procedure back and leaves it alive. User-interface
// thread only.
#include "zWindow.h"

class zFont;

class zControl : public zWindow {
public:
    // The dialog-code bits added to the control's own answer.
    enum { DLG_WANTTAB = 2, DLG_WANTALLKEYS = 4 };

    // Attaches to the handle without any check.
    explicit zControl(SYSTEM_INFO_STRUCT* handle);
    ~zControl() override;

    virtual void setEnable(bool enable);
    virtual void setText(const zString& text);
    virtual zString getText();
    virtual long getTextLength();
    // A notification of the control, as a library code: true keeps it from the parent's
    // onCommand.
    virtual bool onNotifyParent(int code);

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;

    // The wrapper of a native control, or null.
    static zControl* findCWindow(SYSTEM_INFO_STRUCT* handle);
    // The newest wrapper whose parent is parent and whose id is id, or null.
    static zControl* findControl(zWindow* parent, int id);

    int getId() const { return m_id; }
    // The control's own window procedure, as an untyped function pointer.
    void (*getOrigProc() const)() { return m_origProc; }
    // A new copy of the font set with setFont, or null; the caller deletes it.
    zFont* getFont() const;
    void setFont(const zFont* font);
    void tabProcessing(bool on);
    void allKeyProcessing(bool on);
    void setTabStop(bool on);
    bool isTabStop() const;
    bool isEnabled() const;
    void focus();
    // The focus goes to the previous or next window in z-order, when there is one.
    void transferFocus(bool backwards);

    // The owner-draw dispatch: buttons and statics, and list and combo items.
    static bool oDraw(zWindow* parent, const void* item, bool isDraw);
    static bool oDrawItem(zWindow* parent, const void* item, bool isDraw, bool isDelete);

protected:
    zControl();
    zControl(SYSTEM_INFO_STRUCT* handle, const char* className);
    zControl(zWindow* parent, int id, const char* className);
    // A new window of the library's generic control class.
    zControl(zWindow* parent, int id, const zRect& bounds, const zString& text, bool visible);

    void attach(SYSTEM_INFO_STRUCT* handle);
    static bool isClass(SYSTEM_INFO_STRUCT* handle, const char* name);
    static bool registerControlClass(zModule* module, const zString& name, bool background);
    void createUserPeer(const zString& className, zWindow* parent, int id, const zRect& bounds,
                        const zString& text, bool visible, bool group);
    // A new native control of a platform class with that style, attached.
    void createControl(const char* className, zWindow* parent, int id, const zRect& bounds,
                       const zString& text, unsigned long style, unsigned long exStyle);

private:
    void detach();
    void checkAndAttach(SYSTEM_INFO_STRUCT* handle, const char* className);
    unsigned long zOnGetDlgCode(unsigned long lParam);

    void (*m_origProc)() = nullptr;
    int m_id = 0;
    unsigned long m_dlgCodeFlags = 0;
    zFont* m_font = nullptr;
};
