#pragma once
// The base class of every window: owns (or wraps) one native window and turns the messages
// the window receives into calls of virtual operations.
//
// One window procedure serves every window of the library's base class. It hands each message
// to the object's `process`, which decodes it in a raw handler (zOn...) that calls the event
// handler (on...) subclasses override. A window object whose messages reach `process` is
// deleted with its native window, so such objects are made with new.
#include <vector>

#include "zAlloc.h"
#include "zInset.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSize.h"
#include "zString.h"

struct SYSTEM_INFO_STRUCT; // a native handle, opaque to the library's users
struct zCreateInfo;
class zBrush;
class zChildList;
class zColor;
class zControl;
class zGraphics;
class zModule;
class zPalette;
class zScrollBar;
class zWindowPeer;

class zWindow {
public:
    Z_ALLOCATOR

    enum ShowState { SHOW_NORMAL = 0, SHOW_MINIMIZED = 1, SHOW_MAXIMIZED = 2 };
    enum SYSCURSOR {
        CUR_WAIT = 0,
        CUR_IBEAM = 1,
        CUR_ARROW = 2,
        CUR_CROSS = 3,
        CUR_NO = 4,
        CUR_NONE = 5,
    };
    // Mouse buttons and keys as the event handlers receive them.
    enum { BUTTON_LEFT = 1, BUTTON_RIGHT = 4, KEYS_SHIFT = 8, KEYS_CTRL = 16 };
    // Key qualifiers.
    enum { QUAL_SHIFT = 1, QUAL_CTRL = 2, QUAL_ALT = 4, QUAL_CAPSLOCK = 8 };
    // Owner-draw states.
    enum { DRAW_DISABLED = 1, DRAW_FOCUS = 2, DRAW_GRAYED = 4, DRAW_SELECTED = 8 };
    // The code of a key without a library code.
    static constexpr int NO_KEY = 0x1000;
    // Commands that system commands arrive as.
    enum {
        CMD_CLOSE = 0x8001,
        CMD_DEFAULT = 0x8002,
        CMD_MAXIMIZE = 0x8003,
        CMD_MINIMIZE = 0x8004,
        CMD_MOVE = 0x8005,
        CMD_SIZE = 0x8006,
        CMD_RESTORE = 0x8007,
    };

    zWindow(const zWindow&) = delete;
    zWindow& operator=(const zWindow&) = delete;

    // ---- Event handlers (subclasses override) ----
    virtual void onSize(ShowState state, const zSize& clientSize);
    virtual void onMove(const zPoint& position);
    virtual bool onPaint();
    virtual bool onEraseBkgnd();
    virtual bool onActivate(bool active, bool minimized);
    virtual bool onActivateApp(bool active);
    virtual bool onGotFocus(zWindow* previous);
    virtual bool onLostFocus(zWindow* next);
    // By default a double click is a press.
    virtual bool onDoubleClick(int button, int keys, const zPoint& at);
    virtual bool onMouseDown(int button, int keys, const zPoint& at);
    virtual bool onMouseUp(int button, int keys, const zPoint& at);
    virtual bool onMouseMove(int keys, const zPoint& at);
    // Windows registered with setTrackCursor hear of every cursor update; under is the window
    // the cursor is over.
    virtual void onTrackCursor(zWindow* under);
    virtual bool onChar(int qualifiers, int key);
    virtual bool onCharUp(int qualifiers, int key);
    virtual bool onHScroll(int code, zScrollBar* bar, int position);
    virtual bool onVScroll(int code, zScrollBar* bar, int position);
    // A control's colours: a brush (none: the default colours) and optional text and
    // background colours.
    virtual void onSetColor(zBrush*& brush, zColor*& text, zColor*& background);
    virtual void onDestroy();
    virtual void onWindowGone();
    // Answers whether the window may close.
    virtual bool onClose(bool forced);
    virtual bool onCommand(int id, int code);
    virtual void onDraw(zGraphics* g, const zRect& area, bool drawEntire, bool isDefault,
                        int state);
    virtual int onMeasure();
    virtual void onItemDraw(zGraphics* g, const zRect& area, bool drawEntire, int state, short item,
                            unsigned long data);
    virtual int onItemMeasure(short item, unsigned long data);
    virtual void onItemDelete(short item, unsigned long data);
    virtual bool onUserMessage(short id, int wParam, long lParam, int& result);

    // ---- Painting and geometry ----
    // Starts painting: erase tells whether the background still needs erasing, area what is
    // to be painted. The graphics belongs to the window until endPaint.
    virtual zGraphics* beginPaint(bool& erase, zRect& area);
    virtual void endPaint();
    // A graphics over the window's client area; the caller deletes it.
    virtual zGraphics* getGraphics();
    // The restored position and rectangle.
    virtual zPoint getPosition();
    virtual zRect getBounds();
    virtual zInset getInsets();
    virtual zRect getClientBounds();
    virtual void setPosition(const zPoint& position);
    virtual void setBounds(const zRect& bounds);
    // Destroys the native window once the queue reaches a deferred-destroy message, so a
    // window is never destroyed inside one of its own handlers.
    virtual void destroy();
    virtual bool process(int msg, unsigned long wParam, unsigned long lParam,
                         unsigned long& result);
    virtual ~zWindow();

    // ---- Classes and lookup ----
    // Registers the library's window classes for the application called name.
    static void registerClass(const zString& name, SYSTEM_INFO_STRUCT* instance);
    static const zString& getBaseClassName();
    static const char* getClassPrefix() { return "zWin"; }
    // The library's code for a virtual key that has no character; NO_KEY for none.
    static int convVKey(int vk);
    static int getKeyQualifiers();
    static int buttonInfo(unsigned long keys);
    static int convertDrawState(unsigned long state);
    // The object behind a native window, or null.
    static zWindow* findWindow(SYSTEM_INFO_STRUCT* handle);
    static zWindow* getFocus();
    static void killFocus();
    // The window's class name, cut to size - 1 characters and always terminated.
    static void getClassName(SYSTEM_INFO_STRUCT* handle, char* buffer, int size);

    SYSTEM_INFO_STRUCT* getPeer() const { return m_peer; }
    bool isValid() const { return !m_gone; }

    // ---- Relations ----
    zWindow* getParent() const { return m_parent; }
    void setParent(zWindow* parent) { m_parent = parent; }
    // The top of the parent chain.
    zWindow* getMain();
    // The module of the main frame at the top of the parent chain; null when the top is not a
    // main frame.
    zModule* getModule();
    zScrollBar* getHScroll() const { return m_hScroll; }
    zScrollBar* getVScroll() const { return m_vScroll; }
    void setScroller(zScrollBar* bar);
    // Wrappers (the caller deletes them) of the next sibling and of the child at a point.
    zWindow* getNextWindow();
    zWindow* childWindow(const zPoint& at);
    zControl* getControl(int id);
    SYSTEM_INFO_STRUCT* getControlPeer(int id);
    // Visits the direct children, or every descendant; answers true when a visitor stopped.
    bool enumChildren(zChildList& list, bool all);
    // One step of enumChildren; answers true to stop.
    bool childEnum(SYSTEM_INFO_STRUCT* child);

    // ---- Geometry, visibility, painting ----
    zSize getSize();
    void setSize(const zSize& size);
    void move(int dx, int dy);
    zPoint convertToScreen(const zPoint& p);
    bool isVisible() const;
    void setVisible(bool visible);
    void setAutoClip(bool clip);
    void update(bool invalidate);
    void invalidate(const zRect& area, bool erase);
    bool hasPalette() const { return m_palette != nullptr; }
    zPalette* getPalettePtr() const { return m_palette; }
    // A new shared copy, or null; the caller deletes it.
    zPalette* getPalette() const;
    void setPalette(const zPalette* palette);

    // ---- Messages ----
    // Window message 0x8000 + id; ids above 0x2FFF are refused (send answers -1, post
    // drops the message).
    int sendUserMessage(int id, int wParam, long lParam);
    void postUserMessage(int id, int wParam, long lParam);
    void sendCommand(unsigned short id, unsigned short code, zControl* control);
    // The same command, handled once the message loop comes to it.
    void postCommand(unsigned short id, unsigned short code);

    // ---- Cursor and mouse ----
    void setCursor(unsigned short resourceId);
    bool setSysCursor(SYSCURSOR cursor);
    unsigned short getCursor(bool& isSystem) const;
    void setCursorPos(const zPoint& clientPoint);
    void setMouseCapture(bool capture);
    bool hasMouseCapture() const;
    // Adds the window to (or takes it from) the windows told of cursor updates; answers
    // whether that changed anything.
    bool setTrackCursor(bool track);

protected:
    explicit zWindow(zWindow* parent);
    // Wraps an existing native window, which this object never destroys.
    zWindow(zWindow* parent, SYSTEM_INFO_STRUCT* handle);
    zWindow(zWindow* parent, const zRect& bounds, bool sizable);

    void createPeer(const zRect& bounds, zCreateInfo& info);
    // A child window of the base class.
    void createPeer(const zRect& bounds, unsigned long style);
    // A 1 x 1 child of the named class (empty: the base class) from the module (null: the
    // library). Only windows of the base class route their messages to this object.
    void createPeer(const zString& className, zModule* module);

    // ---- Raw handlers ----
    virtual void zOnPaint(bool& handled);
    virtual void zOnActivate(bool& handled, int state, SYSTEM_INFO_STRUCT* other, int minimized);
    virtual void zOnActivateApp(bool& handled, int active, unsigned long thread);
    virtual void zOnSetFocus(bool& handled, SYSTEM_INFO_STRUCT* previous);
    virtual void zOnKillFocus(bool& handled, SYSTEM_INFO_STRUCT* next);
    virtual void zOnLButtonDown(bool& handled, int isDouble, int x, int y, unsigned long keys);
    virtual void zOnLButtonUp(bool& handled, int x, int y, unsigned long keys);
    virtual void zOnRButtonDown(bool& handled, int isDouble, int x, int y, unsigned long keys);
    virtual void zOnRButtonUp(bool& handled, int x, int y, unsigned long keys);
    virtual void zOnMouseMove(bool& handled, int x, int y, unsigned long keys);
    virtual void zOnKeyUD(bool& handled, int vk, int down, int repeat, int flags);
    virtual int zOnEraseBkgnd(bool& handled, SYSTEM_INFO_STRUCT* dc);
    virtual void zOnChar(bool& handled, int character, int repeat);
    virtual void zOnSysKeyUD(bool& handled, int vk, int down, int repeat, int flags);
    virtual void zOnSysChar(bool& handled, int character, int repeat);
    virtual unsigned long zOnColorControl(bool& handled, SYSTEM_INFO_STRUCT* dc,
                                          SYSTEM_INFO_STRUCT* control, int kind);
    virtual void zOnDeleteItem(bool& handled, void* item);
    virtual void zOnCommand(bool& handled, int id, SYSTEM_INFO_STRUCT* control, int code);
    virtual void zOnSysCommand(bool& handled, unsigned long command, int x, int y);
    virtual void zOnHScroll(bool& handled, SYSTEM_INFO_STRUCT* control, int code, int position);
    virtual void zOnVScroll(bool& handled, SYSTEM_INFO_STRUCT* control, int code, int position);
    virtual void zOnCancelMode(bool& handled);
    virtual void zOnDrawItem(bool& handled, void* item);
    virtual void zOnMeasureItem(bool& handled, void* item);
    virtual bool drawMeasure(void* item, bool isDraw);
    virtual void zOnDestroy(bool& handled);
    virtual void zOnClose(bool& handled);
    virtual void zOnSize(bool& handled, int type, int cx, int cy);
    virtual void zOnMove(bool& handled, int x, int y);
    virtual void zOnPaletteChanged(bool& handled, SYSTEM_INFO_STRUCT* changer);

    // The cursor for a mouse message over the window; answers the message's result.
    unsigned long zSetCursor(bool& handled, SYSTEM_INFO_STRUCT* window, int hitTest,
                             int mouseMessage);
    // A menu or a modal dialog runs its own loop and found its queue empty.
    void zOnEnterIdle(bool& handled, unsigned long source, unsigned long window);
    // A control's answer to the reflected colour message: the native brush, or 0.
    unsigned long setControlColor(SYSTEM_INFO_STRUCT* dc);

    // Key presses as event calls.
    bool vkeyUD(int vk, int qualifiers, bool down);

private:
    friend class zWindowPeer;
    // A dialog is given its native window by the dialog manager, at InitDialog.
    friend class zDialog;
    // A wrapper takes over a native window it did not make, and gives it back.
    friend class zControl;

    bool scrollNotify(bool horizontal, SYSTEM_INFO_STRUCT* control, int code, int position);
    void releaseScroller(zScrollBar* bar);

    SYSTEM_INFO_STRUCT* m_peer = nullptr;
    void* m_paintBlock = nullptr;
    zGraphics* m_paintGraphics = nullptr;
    zPalette* m_palette = nullptr;
    unsigned short m_cursorId = CUR_ARROW;
    bool m_systemCursor = true;
    bool m_enumAll = false;
    zChildList* m_enumVisitor = nullptr;
    zWindow* m_parent;
    zScrollBar* m_hScroll = nullptr;
    zScrollBar* m_vScroll = nullptr;
    bool m_gone;

    static zString baseClassName;
    static std::vector<zWindow*> trackCursorList;
};
