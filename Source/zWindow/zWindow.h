#pragma once
// The base class of every window: owns (or wraps) one native window and turns the messages
// the window receives into calls of virtual operations.
//
// This holds what the application object and the message loop rely on: creation of the
// native window, the one window procedure, deferred destruction, user messages, visibility
// and idle processing inside menu and dialog loops.
#include "zAlloc.h"
#include "zString.h"

struct SYSTEM_INFO_STRUCT; // a native handle, opaque to the library's users
class zModule;

class zWindow {
public:
    Z_ALLOCATOR

    virtual ~zWindow();
    zWindow(const zWindow&) = delete;
    zWindow& operator=(const zWindow&) = delete;

    // Registers the library's window classes for the application called name.
    static void registerClass(const zString& name, SYSTEM_INFO_STRUCT* instance);
    static const zString& getBaseClassName();
    static const char* getClassPrefix() { return "zWin"; }

    // The library's code for a virtual key that has no character; 0x1000 for none.
    static int convVKey(int vk);

    // The object behind a native window of the library's base class, or null.
    static zWindow* findWindow(SYSTEM_INFO_STRUCT* handle);

    SYSTEM_INFO_STRUCT* getPeer() const { return m_peer; }
    bool isValid() const { return !m_gone; }
    zWindow* getParent() const { return m_parent; }

    bool isVisible() const;
    void setVisible(bool visible);

    // Window message 0x8000 + id; ids above 0x2FFF are refused (send answers -1, post
    // drops the message).
    int sendUserMessage(int id, int wParam, long lParam);
    void postUserMessage(int id, int wParam, long lParam);

    virtual void onDestroy() {}
    virtual void onWindowGone() {}
    virtual bool onUserMessage(short id, int wParam, long lParam, int& result);

    // Destroys the native window once the queue reaches a deferred-destroy message, so a
    // window is never destroyed inside one of its own handlers.
    virtual void destroy();
    virtual bool process(int msg, unsigned long wParam, unsigned long lParam,
                         unsigned long& result);

protected:
    explicit zWindow(zWindow* parent);
    // Wraps an existing native window, which this object never destroys.
    zWindow(zWindow* parent, SYSTEM_INFO_STRUCT* handle);

    // A native window of the named class (empty: the base class). Only windows of the base
    // class route their messages to this object.
    void createPeer(const zString& className, zModule* module);

    // A menu or a modal dialog runs its own loop and found its queue empty.
    virtual void zOnEnterIdle(bool& handled, unsigned long source, unsigned long window);

private:
    friend class zWindowPeer;

    SYSTEM_INFO_STRUCT* m_peer = nullptr;
    zWindow* m_parent;
    bool m_gone;

    static zString s_baseClassName;
};
