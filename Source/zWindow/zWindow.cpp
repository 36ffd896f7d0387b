/*
 * Ties a C++ object to a native window and turns the window's messages into calls of virtual
 * handlers. createPeer stores the object's pointer in the window; the window procedure reads it
 * back and calls process, which unpacks the message for a zOn method, and that calls the handler a
 * subclass may override. An answer of false lets the default handling run. The object either goes
 * with its window on NcDestroy or destroys the window from its destructor, and m_gone keeps the
 * two paths apart. Controls, menus and scroll bars are reached through zWindowLinks.
 */
#include "zWindow.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "plat/error.h"
#include "plat/gdi.h"
#include "plat/input.h"
#include "plat/keyboard.h"
#include "plat/msg.h"
#include "plat/ownerdraw.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zApp.h"
#include "zBrush.h"
#include "zChildList.h"
#include "zColor.h"
#include "zCreateInfo.h"
#include "zError.h"
#include "zGraphics.h"
#include "zMainFrame.h"
#include "zModule.h"
#include "zPalette.h"
#include "zWindowLinks.h"

// Set by registerClass, which must run before a window of the base class is created or looked up.
zString zWindow::baseClassName;
// Windows that asked for cursor updates. The list doesn't own them; the destructor takes its
// window out.
std::vector<zWindow*> zWindow::trackCursorList;

namespace {

// The library's private messages.
constexpr std::uint32_t deferredDestroy = 0xB000;
// Sent by a parent to a control whose colours are wanted, with the device context in wParam and
// the kind in lParam. It lies above userLast, so process doesn't take it for a user message.
constexpr std::uint32_t reflectedColor = 0xB001;
constexpr std::uint32_t userFirst = 0x8000;
constexpr std::uint32_t userLast = 0xAFFF;
// Ids 0 to 0x2FFF become messages 0x8000 to 0xAFFF, which end just below the private ones.
constexpr int lastUserId = 0x2FFF;

// A size message's kind for a window hidden because another one was maximized.
constexpr unsigned long sizeMaxHide = 4;

// What beginPaint fills in and endPaint hands back.
struct PaintBlock {
    plat::PaintInfo info;
    // Null means that there is no context for endPaint to release.
    plat::Dc dc = nullptr;
};

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Window w) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(w);
}

SYSTEM_INFO_STRUCT* opaque(plat::Dc dc) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(dc);
}

plat::Dc dcOf(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Dc>(h);
}

// The library's own module.
SYSTEM_INFO_STRUCT* libraryInstance() {
    const zModule* pellan = zModule::getPellan();
    return pellan ? pellan->getInstance() : nullptr;
}

// Slot 0 holds what createPeer stored. It reads as null before that and after the destructor has
// cleared it.
zWindow* objectOf(plat::Window w) {
    return reinterpret_cast<zWindow*>(plat::windowLong(w, 0));
}

int loWord(unsigned long v) {
    return static_cast<int>(v & 0xFFFF);
}

int hiWord(unsigned long v) {
    return static_cast<int>((v >> 16) & 0xFFFF);
}

// Positions can be negative, left of or above the origin: 0xFFFB has to read as -5, not as 65531.
int signedLo(unsigned long v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}

int signedHi(unsigned long v) {
    return static_cast<std::int16_t>((v >> 16) & 0xFFFF);
}

SYSTEM_INFO_STRUCT* handleArg(unsigned long v) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(static_cast<std::uintptr_t>(v));
}

// A character message's character: codes 128-255 arrive as -128..-1.
int signedChar(unsigned long v) {
    return static_cast<signed char>(static_cast<unsigned char>(v & 0xFF));
}

// Set while windows repaint after a palette change. A palette realized by such a repaint changes
// the system palette again, and answering that change would make two windows with palettes of their
// own repaint each other without end.
bool g_paletteRepaint = false;

} // namespace

// The table is built on the first call, so the static initialisers of other files can fill it in
// whatever order they run.
zWindowLinks& zWindowLinks::get() {
    static zWindowLinks links;
    return links;
}

// The one window procedure of the library's base class: the object behind the window
// handles the message, or the default handling does.
class zWindowPeer {
public:
    static plat::LResult zWinBaseProc(plat::Window w, std::uint32_t msg, plat::WParam wp,
                                      plat::LParam lp) {
        // A window without an object yet, as during its creation, gets the default handling. The
        // object may have deleted itself inside process, so it isn't touched after the call.
        if (zWindow* object = objectOf(w)) {
            unsigned long result = 0;
            if (object->process(static_cast<int>(msg), wp, static_cast<unsigned long>(lp), result))
                return static_cast<plat::LResult>(result);
        }
        return plat::defWindowProc(w, msg, wp, lp);
    }
};

// ---- Construction ----

zWindow::zWindow(zWindow* parent) : m_parent(parent), m_gone(false) {
    m_paintBlock = zApp::malloc(sizeof(PaintBlock));
    if (!m_paintBlock)
        throw zError("Out of memory", sizeof(PaintBlock), __FILE__, __LINE__);
    // The memory is raw, so the block is constructed in place; the destructor has to undo both
    // steps, first ~PaintBlock and then zApp::free.
    new (m_paintBlock) PaintBlock;
}

// Wraps a window that this object doesn't own. With m_gone true from the start, the destructor
// leaves the native window alone and destroy() does nothing.
zWindow::zWindow(zWindow* parent, SYSTEM_INFO_STRUCT* handle)
    : m_peer(handle), m_parent(parent), m_gone(true) {}

// The delegated constructor has finished before createPeer runs, so if that throws, the destructor
// still runs and frees the paint block.
zWindow::zWindow(zWindow* parent, const zRect& bounds, bool sizable) : zWindow(parent) {
    createPeer(bounds, sizable ? plat::Style::ThickFrame : 0ul);
}

zWindow::~zWindow() {
    // A window that is gone must never be told of cursor updates again.
    auto it = std::find(trackCursorList.begin(), trackCursorList.end(), this);
    if (it != trackCursorList.end())
        trackCursorList.erase(it);
    // Reached when the object is deleted before its window. Clearing slot 0 first means that the
    // messages sent by destroyWindow, NcDestroy among them, find no object and can't delete it a
    // second time.
    if (!m_gone && m_peer) {
        m_gone = true;
        plat::setWindowLong(native(m_peer), 0, 0);
        plat::destroyWindow(native(m_peer));
    }
    delete m_paintGraphics;
    if (m_paintBlock) {
        static_cast<PaintBlock*>(m_paintBlock)->~PaintBlock();
        zApp::free(m_paintBlock);
    }
    delete m_palette;
    releaseScroller(m_hScroll);
    releaseScroller(m_vScroll);
}

// Deletes a window's own bar only. A bar that is a control has a window of its own and isn't
// released by this one.
void zWindow::releaseScroller(zScrollBar* bar) {
    const zWindowLinks& links = zWindowLinks::get();
    if (bar && links.scrollerHasPeer && !links.scrollerHasPeer(bar) && links.deleteScroller)
        links.deleteScroller(bar);
}

// ---- Classes ----

void zWindow::registerClass(const zString& name, SYSTEM_INFO_STRUCT* instance) {
    baseClassName = zString("zWinBase") + name;
    plat::WindowClass cls;
    cls.name = baseClassName.c_str();
    // HRedraw and VRedraw make the whole window invalid when its width or height changes, not just
    // the uncovered strip.
    cls.style =
        plat::ClassStyle::GlobalClass | plat::ClassStyle::HRedraw | plat::ClassStyle::VRedraw;
    cls.proc = &zWindowPeer::zWinBaseProc;
    cls.windowExtra = 4;
    cls.instance = instance ? instance : libraryInstance();
    cls.cursor = plat::loadCursor(plat::SystemCursor::Arrow);
    cls.background = plat::sysColorXrgb(plat::SysColor::Window);
    // A class registered by an earlier application object of this process stays in force.
    plat::registerClass(cls);
    // A second class that differs only in NoClose. createPeer and findWindow build its name with
    // the same suffix, so the three must agree.
    cls.name += "nc";
    cls.style |= plat::ClassStyle::NoClose;
    plat::registerClass(cls);
}

const zString& zWindow::getBaseClassName() {
    return baseClassName;
}

void zWindow::createPeer(const zRect& bounds, zCreateInfo& info) {
    zString className = info.className;
    if (className.empty())
        className = info.noClose ? baseClassName + "nc" : baseClassName;
    // -1 stands for a value that the platform is to choose. Left 10 and right 210 give a width of
    // 200, but with either of them at -1 the width is left to the platform as well.
    auto given = [](long v) { return v != -1; };
    plat::CreateParams p;
    p.exStyle = info.exStyle;
    p.className = className.c_str();
    p.title = info.title.c_str();
    p.style = info.style;
    p.x = given(bounds.left) ? static_cast<int>(bounds.left) : plat::useDefault;
    p.y = given(bounds.top) ? static_cast<int>(bounds.top) : plat::useDefault;
    p.width = given(bounds.left) && given(bounds.right)
                  ? static_cast<int>(bounds.right - bounds.left)
                  : plat::useDefault;
    p.height = given(bounds.top) && given(bounds.bottom)
                   ? static_cast<int>(bounds.bottom - bounds.top)
                   : plat::useDefault;
    p.parent = m_parent ? native(m_parent->m_peer) : nullptr;
    // Only a child window has a control id; for other windows the platform uses the same parameter
    // for a menu.
    p.id = (p.style & plat::Style::Child) ? info.controlId : 0;
    p.instance = info.instance;
    plat::Window w = plat::createWindow(p);
    if (!w)
        throw zError("Failed to create control peer", static_cast<long>(plat::lastError()),
                     __FILE__, __LINE__);
    m_peer = opaque(w);
    // Slot 0 is filled only after createWindow has returned, so messages sent during creation
    // don't reach the object. A window class with its own procedure may use that slot itself, and
    // keepWindowLong leaves it alone.
    if (!info.keepWindowLong)
        plat::setWindowLong(w, 0, reinterpret_cast<std::intptr_t>(this));
}

void zWindow::createPeer(const zRect& bounds, unsigned long style) {
    zCreateInfo info;
    // ClipChildren keeps this window's painting off its child windows.
    info.style = static_cast<std::uint32_t>(style) | plat::Style::Child | plat::Style::ClipChildren;
    info.instance = libraryInstance();
    info.keepWindowLong = false;
    createPeer(bounds, info);
}

void zWindow::createPeer(const zString& className, zModule* module) {
    zCreateInfo info;
    info.className = className;
    info.style = plat::Style::Child | plat::Style::ClipChildren;
    info.instance = module ? module->getInstance() : libraryInstance();
    // A class of its own has its own window procedure.
    info.keepWindowLong = !className.empty();
    createPeer(zRect(0, 0, 1, 1), info);
}

// ---- Lookup ----

zWindow* zWindow::findWindow(SYSTEM_INFO_STRUCT* handle) {
    if (!handle)
        return nullptr;
    // The class is checked before slot 0 is read: in a window of another class the slot may hold
    // anything, and it would be taken for an object pointer.
    zString cls(plat::windowClassName(native(handle)).c_str());
    if (cls == baseClassName || cls == baseClassName + "nc")
        return objectOf(native(handle));
    // Dialogs and controls are found through their own links. A link that isn't installed is
    // passed over, and an unknown window answers null.
    const zWindowLinks& links = zWindowLinks::get();
    if (links.findDialog) {
        if (zWindow* w = links.findDialog(handle))
            return w;
    }
    if (links.findControl) {
        if (zWindow* w = links.findControl(handle))
            return w;
    }
    return nullptr;
}

zWindow* zWindow::getFocus() {
    // Null when no window has the focus or when it isn't one the library knows.
    return findWindow(opaque(plat::focusWindow()));
}

void zWindow::killFocus() {
    plat::setFocus(nullptr);
}

void zWindow::getClassName(SYSTEM_INFO_STRUCT* handle, char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    std::string name = plat::windowClassName(native(handle));
    // Leaves room for the terminator: a size of 5 copies "butt" of "button".
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    buffer[size - 1] = '\0';
}

// ---- Codes ----

int zWindow::convVKey(int vk) {
    // F1 (0x70) becomes 0x1001 and F12 (0x7B) becomes 0x100C, right before the code for Insert.
    if (vk >= 0x70 && vk <= 0x7B) // F1 .. F12
        return 0x1001 + (vk - 0x70);
    switch (vk) {
    case 0x2D:
        return 0x100D; // Insert
    case 0x2E:
        return 0x100E; // Delete
    case 0x24:
        return 0x100F; // Home
    case 0x23:
        return 0x1010; // End
    case 0x21:
        return 0x1011; // Page up
    case 0x22:
        return 0x1012; // Page down
    case 0x26:
        return 0x1013; // Up
    case 0x28:
        return 0x1014; // Down
    case 0x25:
        return 0x1015; // Left
    case 0x27:
        return 0x1016; // Right
    case 0x14:
        return 0x1017; // Caps lock
    case 0x90:
        return 0x1018; // Num lock
    case 0x10:
        return 0x1019; // Shift
    case 0x11:
        return 0x101A; // Control
    case 0x03:
        return 0x101B; // Cancel
    default:
        // Keys that make characters end here. vkeyUD drops them, and they reach onChar through the
        // character message instead.
        return NO_KEY;
    }
}

// Shift and Control count while held, Caps lock while switched on. Alt is missing on purpose of
// the callers: zOnSysKeyUD and zOnSysChar add QUAL_ALT themselves.
int zWindow::getKeyQualifiers() {
    int q = 0;
    if (plat::keyDown(plat::Key::Shift))
        q |= QUAL_SHIFT;
    if (plat::keyDown(plat::Key::Control))
        q |= QUAL_CTRL;
    if (plat::isKeyToggled(plat::Key::Capital))
        q |= QUAL_CAPSLOCK;
    return q;
}

// Translates bit by bit, so several buttons and keys can be reported together; other bits of the
// message are dropped.
int zWindow::buttonInfo(unsigned long keys) {
    int info = 0;
    if (keys & plat::MouseKey::LButton)
        info |= BUTTON_LEFT;
    if (keys & plat::MouseKey::RButton)
        info |= BUTTON_RIGHT;
    if (keys & plat::MouseKey::Shift)
        info |= KEYS_SHIFT;
    if (keys & plat::MouseKey::Control)
        info |= KEYS_CTRL;
    return info;
}

int zWindow::convertDrawState(unsigned long state) {
    int s = 0;
    if (state & plat::ItemState::Disabled)
        s |= DRAW_DISABLED;
    if (state & plat::ItemState::Focus)
        s |= DRAW_FOCUS;
    if (state & plat::ItemState::Grayed)
        s |= DRAW_GRAYED;
    if (state & plat::ItemState::Selected)
        s |= DRAW_SELECTED;
    return s;
}

// ---- Event handler defaults ----

void zWindow::onSize(ShowState, const zSize&) {}
void zWindow::onMove(const zPoint&) {}
// False means not handled, and the default procedure then deals with the message; for a paint,
// that marks the area as valid.
bool zWindow::onPaint() {
    return false;
}
bool zWindow::onEraseBkgnd() {
    return false;
}
bool zWindow::onActivate(bool, bool) {
    return false;
}
bool zWindow::onActivateApp(bool) {
    return false;
}
bool zWindow::onGotFocus(zWindow*) {
    return false;
}
bool zWindow::onLostFocus(zWindow*) {
    return false;
}
// The platform sends a double click in place of the second press, so a window that overrides only
// onMouseDown still gets every press.
bool zWindow::onDoubleClick(int button, int keys, const zPoint& at) {
    return onMouseDown(button, keys, at);
}
bool zWindow::onMouseDown(int, int, const zPoint&) {
    return false;
}
bool zWindow::onMouseUp(int, int, const zPoint&) {
    return false;
}
bool zWindow::onMouseMove(int, const zPoint&) {
    return false;
}
void zWindow::onTrackCursor(zWindow*) {}
bool zWindow::onChar(int, int) {
    return false;
}
bool zWindow::onCharUp(int, int) {
    return false;
}
bool zWindow::onHScroll(int, zScrollBar*, int) {
    return false;
}
bool zWindow::onVScroll(int, zScrollBar*, int) {
    return false;
}
// A brush left null keeps the platform's colours; setControlColor then ignores the other two as
// well.
void zWindow::onSetColor(zBrush*&, zColor*&, zColor*&) {}
void zWindow::onDestroy() {}
void zWindow::onWindowGone() {}
// True lets the window go: zOnClose follows it with destroy().
bool zWindow::onClose(bool) {
    return true;
}
bool zWindow::onCommand(int, int) {
    return false;
}
void zWindow::onDraw(zGraphics*, const zRect&, bool, bool, int) {}
int zWindow::onMeasure() {
    return 0;
}
void zWindow::onItemDraw(zGraphics*, const zRect&, bool, int, short, unsigned long) {}
int zWindow::onItemMeasure(short, unsigned long) {
    return 0;
}
void zWindow::onItemDelete(short, unsigned long) {}
bool zWindow::onUserMessage(short, int, long, int&) {
    return false;
}

// ---- The dispatcher ----

bool zWindow::process(int msg, unsigned long wParam, unsigned long lParam, unsigned long& result) {
    // The window procedure uses result only when the answer is true.
    result = 0;
    bool handled = false;
    const auto m = static_cast<std::uint32_t>(msg);
    switch (m) {
    case plat::Msg::Destroy:
        zOnDestroy(handled);
        break;
    case plat::Msg::Move:
        zOnMove(handled, signedLo(lParam), signedHi(lParam));
        break;
    case plat::Msg::Size:
        // Width and height are unsigned halves of lParam, unlike the signed position that a move
        // carries.
        zOnSize(handled, static_cast<int>(wParam), loWord(lParam), hiWord(lParam));
        break;
    case plat::Msg::Activate:
        zOnActivate(handled, loWord(wParam), handleArg(lParam), hiWord(wParam));
        break;
    case plat::Msg::SetFocus:
        zOnSetFocus(handled, handleArg(wParam));
        break;
    case plat::Msg::KillFocus:
        zOnKillFocus(handled, handleArg(wParam));
        break;
    case plat::Msg::Paint:
        zOnPaint(handled);
        break;
    case plat::Msg::Close:
        zOnClose(handled);
        break;
    case plat::Msg::EraseBkgnd:
        result = static_cast<unsigned long>(zOnEraseBkgnd(handled, handleArg(wParam)));
        break;
    case plat::Msg::ActivateApp:
        zOnActivateApp(handled, static_cast<int>(wParam), lParam);
        break;
    case plat::Msg::CancelMode:
        zOnCancelMode(handled);
        break;
    case plat::Msg::SetCursor:
        result = zSetCursor(handled, handleArg(wParam), signedLo(lParam), hiWord(lParam));
        break;
    case plat::Msg::DrawItem:
        zOnDrawItem(handled, reinterpret_cast<void*>(lParam));
        result = 1;
        break;
    case plat::Msg::MeasureItem:
        zOnMeasureItem(handled, reinterpret_cast<void*>(lParam));
        result = 1;
        break;
    case plat::Msg::DeleteItem:
        zOnDeleteItem(handled, reinterpret_cast<void*>(lParam));
        result = 1;
        break;
    case plat::Msg::NcDestroy:
        // The object goes with its window, even when the last handler throws.
        try {
            onWindowGone();
        } catch (...) {
            m_peer = nullptr;
            delete this;
            throw;
        }
        // This is the window's last message. With m_peer cleared, the destructor doesn't destroy
        // the window again, and nothing may use the object after the delete.
        m_peer = nullptr;
        delete this;
        return false;
    case plat::Msg::KeyDown:
    case plat::Msg::KeyUp:
        zOnKeyUD(handled, static_cast<int>(wParam), m == plat::Msg::KeyDown ? 1 : 0, loWord(lParam),
                 hiWord(lParam));
        break;
    case plat::Msg::Char:
        zOnChar(handled, signedChar(wParam), loWord(lParam));
        break;
    case plat::Msg::SysKeyDown:
    case plat::Msg::SysKeyUp:
        zOnSysKeyUD(handled, static_cast<int>(wParam), m == plat::Msg::SysKeyDown ? 1 : 0,
                    loWord(lParam), hiWord(lParam));
        break;
    case plat::Msg::SysChar:
        zOnSysChar(handled, signedChar(wParam), loWord(lParam));
        break;
    case plat::Msg::Command:
        zOnCommand(handled, loWord(wParam), handleArg(lParam), hiWord(wParam));
        break;
    case plat::Msg::SysCommand:
        zOnSysCommand(handled, wParam, signedLo(lParam), signedHi(lParam));
        break;
    case plat::Msg::HScroll:
        zOnHScroll(handled, handleArg(lParam), loWord(wParam), hiWord(wParam));
        break;
    case plat::Msg::VScroll:
        zOnVScroll(handled, handleArg(lParam), loWord(wParam), hiWord(wParam));
        break;
    case plat::Msg::EnterIdle:
        zOnEnterIdle(handled, wParam, lParam);
        break;
    case plat::Msg::CtlColorEdit:
        result = zOnColorControl(handled, handleArg(wParam), handleArg(lParam), 1);
        break;
    case plat::Msg::CtlColorListBox:
        result = zOnColorControl(handled, handleArg(wParam), handleArg(lParam), 2);
        break;
    case plat::Msg::CtlColorBtn:
        result = zOnColorControl(handled, handleArg(wParam), handleArg(lParam), 3);
        break;
    case plat::Msg::CtlColorScrollBar:
        result = zOnColorControl(handled, handleArg(wParam), handleArg(lParam), 5);
        break;
    case plat::Msg::CtlColorStatic:
        result = zOnColorControl(handled, handleArg(wParam), handleArg(lParam), 6);
        break;
    case plat::Msg::MouseMove:
        zOnMouseMove(handled, signedLo(lParam), signedHi(lParam), wParam);
        break;
    case plat::Msg::LButtonDown:
    case plat::Msg::LButtonDblClk:
        zOnLButtonDown(handled, m == plat::Msg::LButtonDblClk ? 1 : 0, signedLo(lParam),
                       signedHi(lParam), wParam);
        break;
    case plat::Msg::LButtonUp:
        zOnLButtonUp(handled, signedLo(lParam), signedHi(lParam), wParam);
        break;
    case plat::Msg::RButtonDown:
    case plat::Msg::RButtonDblClk:
        zOnRButtonDown(handled, m == plat::Msg::RButtonDblClk ? 1 : 0, signedLo(lParam),
                       signedHi(lParam), wParam);
        break;
    case plat::Msg::RButtonUp:
        zOnRButtonUp(handled, signedLo(lParam), signedHi(lParam), wParam);
        break;
    case plat::Msg::PaletteChanged:
        zOnPaletteChanged(handled, handleArg(wParam));
        break;
    case deferredDestroy:
        // Requests from destroy() may be queued more than once; the flag lets only the first act,
        // and it is set before the handlers that destroyWindow calls. That call also brings
        // NcDestroy, which deletes this object, so only local variables are used after it.
        if (!m_gone) {
            m_gone = true;
            plat::destroyWindow(native(m_peer));
            handled = true;
        }
        break;
    default:
        // The handler gets the id, not the message number: 0x8005 arrives as 5.
        if (m >= userFirst && m <= userLast) {
            int r = 0;
            handled = onUserMessage(static_cast<short>(m - userFirst), static_cast<int>(wParam),
                                    static_cast<long>(lParam), r);
            result = static_cast<unsigned long>(r);
        }
        break;
    }
    return handled;
}

// ---- Raw handlers ----

void zWindow::zOnPaint(bool& handled) {
    // A paint may run inside another one (a handler that updates its own window); the inner
    // one ends its own paint and leaves the outer one's as it was.
    zGraphics* outer = m_paintGraphics;
    auto* block = static_cast<PaintBlock*>(m_paintBlock);
    PaintBlock outerBlock;
    if (block && outer)
        outerBlock = *block;
    // Null tells endPaint that no paint has begun, so a handler that never calls beginPaint leaves
    // nothing to end.
    m_paintGraphics = nullptr;
    // Used on both ways out. Without it a handler that throws would leave its paint open and its
    // device context unreleased.
    auto restore = [&] {
        endPaint();
        m_paintGraphics = outer;
        if (block && outer)
            *block = outerBlock;
    };
    try {
        handled = onPaint();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

int zWindow::zOnEraseBkgnd(bool& handled, SYSTEM_INFO_STRUCT*) {
    handled = onEraseBkgnd();
    return handled ? 1 : 0;
}

void zWindow::zOnActivate(bool& handled, int state, SYSTEM_INFO_STRUCT*, int minimized) {
    // The repaint selects the palette again, as the choice in selectWindowPalette depends on
    // whether the application is active.
    if (m_palette)
        update(true);
    handled = onActivate(state == static_cast<int>(plat::ActiveState::Active), minimized != 0);
}

void zWindow::zOnActivateApp(bool& handled, int active, unsigned long) {
    // Recorded before the repaints below, because selectWindowPalette reads it while they run.
    if (zApp* app = zApp::getCurrentApp())
        app->setActivation(active != 0);
    if (m_palette)
        update(true);
    // The palette step must not decide the answer, so it gets a flag of its own. The null changer
    // means that no window is skipped.
    bool ignored = false;
    zOnPaletteChanged(ignored, nullptr);
    handled = onActivateApp(active != 0);
}

void zWindow::zOnSetFocus(bool& handled, SYSTEM_INFO_STRUCT* previous) {
    // The other window may be null or unknown to the library, and the handler then gets null.
    handled = onGotFocus(findWindow(previous));
}

void zWindow::zOnKillFocus(bool& handled, SYSTEM_INFO_STRUCT* next) {
    handled = onLostFocus(findWindow(next));
}

void zWindow::zOnLButtonDown(bool& handled, int isDouble, int x, int y, unsigned long keys) {
    zPoint at(x, y);
    handled = isDouble ? onDoubleClick(BUTTON_LEFT, buttonInfo(keys), at)
                       : onMouseDown(BUTTON_LEFT, buttonInfo(keys), at);
}

void zWindow::zOnLButtonUp(bool& handled, int x, int y, unsigned long keys) {
    handled = onMouseUp(BUTTON_LEFT, buttonInfo(keys), zPoint(x, y));
}

void zWindow::zOnRButtonDown(bool& handled, int isDouble, int x, int y, unsigned long keys) {
    zPoint at(x, y);
    handled = isDouble ? onDoubleClick(BUTTON_RIGHT, buttonInfo(keys), at)
                       : onMouseDown(BUTTON_RIGHT, buttonInfo(keys), at);
}

void zWindow::zOnRButtonUp(bool& handled, int x, int y, unsigned long keys) {
    handled = onMouseUp(BUTTON_RIGHT, buttonInfo(keys), zPoint(x, y));
}

void zWindow::zOnMouseMove(bool& handled, int x, int y, unsigned long keys) {
    handled = onMouseMove(buttonInfo(keys), zPoint(x, y));
}

bool zWindow::vkeyUD(int vk, int qualifiers, bool down) {
    // Keys without a library code answer false, so the default handling still sees them.
    int code = convVKey(vk);
    if (code == NO_KEY)
        return false;
    return down ? onChar(qualifiers, code) : onCharUp(qualifiers, code);
}

void zWindow::zOnKeyUD(bool& handled, int vk, int down, int, int) {
    handled = vkeyUD(vk, getKeyQualifiers(), down != 0);
}

void zWindow::zOnSysKeyUD(bool& handled, int vk, int down, int, int) {
    handled = vkeyUD(vk, getKeyQualifiers() | QUAL_ALT, down != 0);
}

void zWindow::zOnChar(bool& handled, int character, int) {
    // Characters and converted keys share onChar. They can't be confused: a character lies within
    // -128 to 127, a key code is 0x1001 or more.
    handled = onChar(getKeyQualifiers(), character);
}

void zWindow::zOnSysChar(bool& handled, int character, int) {
    handled = onChar(getKeyQualifiers() | QUAL_ALT, character);
}

void zWindow::zOnDestroy(bool&) {
    // Whoever started the destruction, from here on neither destroy() nor the destructor may start
    // it again. handled stays false, so the default handling follows.
    m_gone = true;
    onDestroy();
}

void zWindow::zOnClose(bool& handled) {
    // The default handling would destroy the window at once. Here onClose may refuse, and
    // destroy() only posts a request, so the object outlives its own close handler.
    handled = true;
    if (onClose(false))
        destroy();
}

void zWindow::zOnSize(bool&, int type, int cx, int cy) {
    ShowState state = SHOW_NORMAL;
    auto kind = static_cast<unsigned long>(type);
    // A window hidden behind a maximised one is reported as minimised too.
    if (kind == plat::SizeKind::Minimized || kind == sizeMaxHide)
        state = SHOW_MINIMIZED;
    else if (kind == plat::SizeKind::Maximized)
        state = SHOW_MAXIMIZED;
    onSize(state, zSize(cx, cy));
}

void zWindow::zOnMove(bool&, int x, int y) {
    onMove(zPoint(x, y));
}

unsigned long zWindow::zOnColorControl(bool& handled, SYSTEM_INFO_STRUCT* dc,
                                       SYSTEM_INFO_STRUCT* control, int kind) {
    handled = true;
    // The control chooses its own colours: the question goes back to it, and its answer becomes
    // the parent's answer to the platform.
    return static_cast<unsigned long>(plat::sendMessage(native(control), reflectedColor,
                                                        reinterpret_cast<plat::WParam>(dc),
                                                        static_cast<plat::LParam>(kind)));
}

void zWindow::zOnCommand(bool& handled, int id, SYSTEM_INFO_STRUCT* control, int code) {
    const zWindowLinks& links = zWindowLinks::get();
    // A converter that answers true ends the command without onCommand, and handled stays false.
    // One that answers false may have translated code in place, and onCommand then gets the new
    // value.
    for (auto convert : links.convertCommand) {
        if (convert && convert(code, control))
            return;
    }
    handled = onCommand(id, code);
}

void zWindow::zOnSysCommand(bool& handled, unsigned long command, int, int) {
    int converted;
    // The platform uses the lowest bits of a system command itself, so they are masked off before
    // the comparison.
    switch (command & plat::SysCmd::Mask) {
    case plat::SysCmd::Close:
        converted = CMD_CLOSE;
        break;
    case plat::SysCmd::Default:
        converted = CMD_DEFAULT;
        break;
    case plat::SysCmd::Maximize:
        converted = CMD_MAXIMIZE;
        break;
    case plat::SysCmd::Minimize:
        converted = CMD_MINIMIZE;
        break;
    case plat::SysCmd::Move:
        converted = CMD_MOVE;
        break;
    case plat::SysCmd::Size:
        converted = CMD_SIZE;
        break;
    case plat::SysCmd::Restore:
        converted = CMD_RESTORE;
        break;
    default:
        // Other system commands get the default handling.
        if (command >= 0x8000)
            return;
        // Numbers below 0x8000 aren't the platform's own, so they are passed on unchanged.
        converted = static_cast<int>(command);
        break;
    }
    handled = onCommand(converted, 1);
}

// convertScrollBar translates the code and, for a control, finds its bar and lets it move. A null
// control means the window's own bar, which is taken from the slot and moved here. Only then does
// the scroll handler run, so it finds the bar at its new position.
bool zWindow::scrollNotify(bool horizontal, SYSTEM_INFO_STRUCT* control, int code, int position) {
    const zWindowLinks& links = zWindowLinks::get();
    zScrollBar* bar = nullptr;
    if (links.convertScrollBar && links.convertScrollBar(code, control, bar))
        return true;
    if (!control) {
        bar = horizontal ? m_hScroll : m_vScroll;
        if (bar && links.scrollerNotify && links.scrollerNotify(bar, code))
            return true;
    }
    return horizontal ? onHScroll(code, bar, position) : onVScroll(code, bar, position);
}

void zWindow::zOnHScroll(bool& handled, SYSTEM_INFO_STRUCT* control, int code, int position) {
    handled = scrollNotify(true, control, code, position);
}

void zWindow::zOnVScroll(bool& handled, SYSTEM_INFO_STRUCT* control, int code, int position) {
    handled = scrollNotify(false, control, code, position);
}

void zWindow::zOnCancelMode(bool&) {
    // Gives the capture up only if this window holds it.
    setMouseCapture(false);
}

void zWindow::zOnDrawItem(bool& handled, void* item) {
    handled = drawMeasure(item, true);
}

void zWindow::zOnMeasureItem(bool& handled, void* item) {
    handled = drawMeasure(item, false);
}

bool zWindow::drawMeasure(void* item, bool isDraw) {
    if (!item)
        return false;
    // Every owner-draw record starts with the kind of control.
    std::uint32_t type;
    // Draw and measure records are different structures, so only the first field, which they
    // share, is read before the kind is known.
    std::memcpy(&type, item, sizeof type);
    const zWindowLinks& links = zWindowLinks::get();
    switch (type) {
    case plat::OwnerDraw::Menu:
        return links.menuDraw && links.menuDraw(this, item, isDraw);
    case plat::OwnerDraw::ListBox:
    case plat::OwnerDraw::ComboBox:
        // The last argument tells a draw or measure, false, from the deletion of an item, for
        // which zOnDeleteItem passes true.
        return links.controlDrawItem && links.controlDrawItem(this, item, isDraw, false);
    case plat::OwnerDraw::Button:
    case plat::OwnerDraw::Static:
        return links.controlDraw && links.controlDraw(this, item, isDraw);
    default:
        return false;
    }
}

void zWindow::zOnDeleteItem(bool&, void* item) {
    if (!item)
        return;
    std::uint32_t type;
    std::memcpy(&type, item, sizeof type);
    const zWindowLinks& links = zWindowLinks::get();
    if ((type == plat::OwnerDraw::ListBox || type == plat::OwnerDraw::ComboBox) &&
        links.controlDrawItem)
        links.controlDrawItem(this, item, false, true);
}

namespace {

// Collects the handles of the windows (wrappers' handles) whose objects have a palette.
class PaletteWindows : public zChildList {
public:
    std::vector<SYSTEM_INFO_STRUCT*> found;
    bool visit(zWindow* child, int) override {
        // The child is a temporary wrapper and has no palette of its own, so the real object is
        // looked up by the handle.
        zWindow* object = zWindow::findWindow(child->getPeer());
        if (object && object->hasPalette())
            found.push_back(child->getPeer());
        // False keeps the enumeration going, so that all the windows are collected.
        return false;
    }
};

} // namespace

void zWindow::zOnPaletteChanged(bool&, SYSTEM_INFO_STRUCT* changer) {
    if (g_paletteRepaint || !m_peer)
        return;
    // Handles are kept rather than objects: a handle can be looked up again after a repaint, while
    // a pointer to a deleted object couldn't be told from a good one.
    PaletteWindows list;
    if (m_palette)
        list.found.push_back(m_peer);
    // With true the list takes in children at every depth, not just the direct ones.
    enumChildren(list, true);
    g_paletteRepaint = true;
    try {
        for (SYSTEM_INFO_STRUCT* h : list.found) {
            // The window that realized its palette shows it already.
            if (h == changer)
                continue;
            // A repaint may have destroyed windows later in the list.
            if (zWindow* w = findWindow(h))
                w->update(true);
        }
    } catch (...) {
        // Left set, the flag would make every later palette change go unanswered.
        g_paletteRepaint = false;
        throw;
    }
    g_paletteRepaint = false;
}

unsigned long zWindow::zSetCursor(bool& handled, SYSTEM_INFO_STRUCT*, int hitTest,
                                  int mouseMessage) {
    // A copy: a tracker may register or drop trackers.
    std::vector<zWindow*> trackers = trackCursorList;
    for (zWindow* w : trackers) {
        // Looked up again for each one, as an earlier tracker may have removed or deleted this
        // window. The search compares pointers only and doesn't touch the object.
        if (std::find(trackCursorList.begin(), trackCursorList.end(), w) != trackCursorList.end())
            w->onTrackCursor(this);
    }
    // Without a chosen cursor, or outside the client area, the default handling decides, which
    // shows the sizing arrows on a frame.
    if ((m_cursorId != 0 || m_systemCursor) && hitTest == plat::Hit::Client) {
        if (m_systemCursor) {
            setSysCursor(static_cast<SYSCURSOR>(m_cursorId));
        } else {
            // Cursor resources come from the main frame's module, or from the library's when there
            // is none.
            zModule* module = getModule();
            plat::Instance instance = module ? module->getInstance() : libraryInstance();
            plat::setCursor(plat::loadCursor(instance, m_cursorId));
        }
        handled = true;
        return 1;
    }
    if (hitTest == plat::Hit::Error &&
        static_cast<std::uint32_t>(mouseMessage) == plat::Msg::LButtonDown) {
        // A click on a window that a modal window disabled brings the modal window forward.
        plat::Window modal = nullptr;
        plat::enumThreadWindows([&](plat::Window w) {
            std::uint32_t style = plat::windowStyle(w);
            // Both styles together mark a modal window. The callback answers false to stop at the
            // first one found.
            if ((style & plat::Style::DlgFrame) && (style & plat::Style::ModalFrame)) {
                modal = w;
                return false;
            }
            return true;
        });
        // A modal window that is active already needs nothing more, and the message goes on to the
        // default handling.
        if (modal && modal != plat::activeWindow()) {
            plat::setActiveWindow(modal);
            handled = true;
            return 1;
        }
    }
    return 0;
}

void zWindow::zOnEnterIdle(bool&, unsigned long, unsigned long) {
    zApp* app = zApp::getCurrentApp();
    if (!app)
        return;
    plat::Message waiting;
    // Gives the application its idle time while a dialog or menu runs a message loop of its own.
    // The count rises from 0 with each call, and the loop ends when processIdle answers true or a
    // message waits. NoRemove leaves that message for the loop that owns it.
    for (unsigned long count = 0;
         !plat::peekMessage(waiting, plat::Peek::NoRemove) && !app->processIdle(count); ++count)
        plat::yield();
}

unsigned long zWindow::setControlColor(SYSTEM_INFO_STRUCT* dc) {
    zBrush* brush = nullptr;
    zColor* text = nullptr;
    zColor* background = nullptr;
    onSetColor(brush, text, background);
    // 0 stands for no brush; the context's colours haven't been touched at this point.
    if (!brush)
        return 0;
    if (text) {
        plat::ColorRef c;
        text->getPeerColor(&c);
        plat::setTextColor(dcOf(dc), c);
    }
    if (background) {
        plat::setBkMode(dcOf(dc), background->isTransparent() ? plat::BkMode::Transparent
                                                              : plat::BkMode::Opaque);
        plat::ColorRef c;
        background->getPeerColor(&c);
        plat::setBkColor(dcOf(dc), c);
    }
    // A paint-kind graphics neither releases nor deletes the control's context.
    zGraphics g(dc, nullptr, true);
    // The brush needs a graphics to make its native brush for, and the handle goes back as the
    // answer to the colour message.
    return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(brush->getPeer(&g)));
}

// ---- Painting ----

namespace {

// A window without a palette leaves the context as it is, and a process without an application
// object is treated as active.
void selectWindowPalette(zGraphics* g, const zPalette* palette) {
    if (!palette)
        return;
    // In the background a window's palette would take the system palette from the active
    // application; its colours are matched to what is there instead.
    zApp* app = zApp::getCurrentApp();
    if (!app || app->getActivation())
        g->setPalette(palette);
    g->realizePalette();
}

} // namespace

// The graphics belongs to the window: zOnPaint calls endPaint after the handler, which deletes it,
// so the handler mustn't. Null when there is no paint block or no window.
zGraphics* zWindow::beginPaint(bool& erase, zRect& area) {
    auto* block = static_cast<PaintBlock*>(m_paintBlock);
    if (!block || !m_peer)
        return nullptr;
    block->info = plat::beginPaint(native(m_peer));
    // Drawing goes through a context of its own, so endPaint has to release this one as well as
    // end the paint.
    block->dc = plat::getDc(native(m_peer));
    erase = block->info.erase;
    const plat::Rect& r = block->info.paint;
    area = zRect(r.left, r.top, r.right, r.bottom);
    m_paintGraphics = new zGraphics(opaque(block->dc), this, true);
    selectWindowPalette(m_paintGraphics, m_palette);
    return m_paintGraphics;
}

void zWindow::endPaint() {
    // A second call finds null and does nothing, so a handler may end its paint before zOnPaint
    // does.
    if (!m_paintGraphics)
        return;
    // The graphics goes first, while the context it draws on is still held; the paint itself is
    // ended last.
    delete m_paintGraphics;
    m_paintGraphics = nullptr;
    auto* block = static_cast<PaintBlock*>(m_paintBlock);
    if (!block)
        return;
    if (block->dc) {
        plat::releaseDc(native(m_peer), block->dc);
        block->dc = nullptr;
    }
    plat::endPaint(native(m_peer), block->info);
}

zGraphics* zWindow::getGraphics() {
    plat::Dc dc = plat::getDc(native(m_peer));
    if (!dc)
        return nullptr;
    // The window keeps no pointer to this graphics, so the caller has to delete it.
    auto* g = new zGraphics(opaque(dc), this, false);
    selectWindowPalette(g, m_palette);
    return g;
}

zPalette* zWindow::getPalette() const {
    // A copy that the caller has to delete; changing it doesn't affect the window.
    return m_palette ? new zPalette(*m_palette) : nullptr;
}

void zWindow::setPalette(const zPalette* palette) {
    // Null leaves the present palette in place.
    if (!palette)
        return;
    // Copied before the old one is deleted, so a copy that throws leaves the window with its old
    // palette.
    zPalette* copy = new zPalette(*palette);
    delete m_palette;
    m_palette = copy;
}

// Paints at once instead of waiting for the message queue. Without invalidate only the areas that
// are already invalid are painted; with it, the whole client area is, but its background isn't
// marked for erasing.
void zWindow::update(bool invalidate) {
    if (invalidate)
        plat::invalidateRect(native(m_peer), nullptr, false);
    plat::updateWindow(native(m_peer));
}

void zWindow::invalidate(const zRect& area, bool erase) {
    plat::Rect r{static_cast<int>(area.left), static_cast<int>(area.top),
                 static_cast<int>(area.right), static_cast<int>(area.bottom)};
    plat::invalidateRect(native(m_peer), &r, erase);
}

// ---- Geometry ----

zPoint zWindow::getPosition() {
    // The normal rectangle of the placement is the restored one, so a minimised or maximised
    // window still answers where it will return to.
    plat::Rect r = plat::windowPlacement(native(m_peer)).normal;
    return zPoint(r.left, r.top);
}

zRect zWindow::getBounds() {
    plat::Rect r = plat::windowPlacement(native(m_peer)).normal;
    return zRect(r.left, r.top, r.right, r.bottom);
}

zSize zWindow::getSize() {
    // Unlike getBounds, which keeps answering the restored rectangle, this gives a maximised
    // window the screen's size.
    if (plat::isZoomed(native(m_peer)))
        return zApp::getScreenSize(false);
    plat::Rect r = plat::windowPlacement(native(m_peer)).normal;
    return zSize(r.right - r.left, r.bottom - r.top);
}

zInset zWindow::getInsets() {
    // The platform grows this 1 by 1 rectangle by the frame, and the growth on each side is the
    // inset. A result of (-4, -23, 5, 5) gives 4, 23, 4 and 4.
    plat::Rect r{0, 0, 1, 1};
    plat::Window w = native(m_peer);
    plat::adjustWindowRect(r, plat::windowStyle(w), plat::windowHasMenu(w));
    return zInset(-r.left, -r.top, r.right - 1, r.bottom - 1);
}

zRect zWindow::getClientBounds() {
    plat::Rect r = plat::clientRect(native(m_peer));
    return zRect(r.left, r.top, r.right, r.bottom);
}

// NoZOrder makes the platform ignore the null window argument, which would otherwise bring the
// window to the top.
void zWindow::setPosition(const zPoint& p) {
    plat::setWindowPos(native(m_peer), nullptr, static_cast<int>(p.x), static_cast<int>(p.y), 0, 0,
                       plat::Swp::NoSize | plat::Swp::NoZOrder);
}

void zWindow::setSize(const zSize& s) {
    plat::setWindowPos(native(m_peer), nullptr, 0, 0, static_cast<int>(s.width),
                       static_cast<int>(s.height), plat::Swp::NoMove | plat::Swp::NoZOrder);
}

void zWindow::setBounds(const zRect& b) {
    plat::setWindowPos(native(m_peer), nullptr, static_cast<int>(b.left), static_cast<int>(b.top),
                       static_cast<int>(b.right - b.left), static_cast<int>(b.bottom - b.top),
                       plat::Swp::NoZOrder);
}

void zWindow::move(int dx, int dy) {
    // Starts from the restored position, as getPosition answers it.
    zPoint p = getPosition();
    setPosition(zPoint(p.x + dx, p.y + dy));
}

zPoint zWindow::convertToScreen(const zPoint& p) {
    plat::Point s = plat::clientToScreen(native(m_peer),
                                         plat::Point{static_cast<int>(p.x), static_cast<int>(p.y)});
    return zPoint(s.x, s.y);
}

// ---- Visibility ----

bool zWindow::isVisible() const {
    if (!m_peer)
        return false;
    // A minimised window counts as invisible here, although the platform still calls it visible.
    // The last test also fails when a parent is hidden.
    int show = plat::windowPlacement(native(m_peer)).showCmd;
    if (show == plat::Show::Hide || show == plat::Show::ShowMinimized)
        return false;
    return plat::isWindowVisible(native(m_peer));
}

void zWindow::setVisible(bool visible) {
    if (!m_peer)
        return;
    plat::Window w = native(m_peer);
    // Show alone would leave a minimised window minimised, so that one is restored instead.
    if (!visible)
        plat::showWindow(w, plat::Show::Hide);
    else
        plat::showWindow(w, plat::isIconic(w) ? plat::Show::Restore : plat::Show::Show);
}

void zWindow::setAutoClip(bool clip) {
    plat::Window w = native(m_peer);
    std::uint32_t style = plat::windowStyle(w);
    // Changes one bit of the style that was just read, so the others keep their values.
    style = clip ? style | plat::Style::ClipChildren : style & ~plat::Style::ClipChildren;
    plat::setWindowLong(w, plat::WindowLong::Style, static_cast<std::intptr_t>(style));
}

// ---- Messages ----

int zWindow::sendUserMessage(int id, int wParam, long lParam) {
    // The range keeps callers out of the library's private messages. Waits for the handler's
    // answer, and a handler that answers -1 looks the same as a bad id.
    if (id < 0 || id > lastUserId)
        return -1;
    return static_cast<int>(plat::sendMessage(native(m_peer), userFirst + id,
                                              static_cast<plat::WParam>(wParam), lParam));
}

void zWindow::postUserMessage(int id, int wParam, long lParam) {
    // A bad id is dropped without a word, as nothing is answered here.
    if (id < 0 || id > lastUserId)
        return;
    plat::postMessage(native(m_peer), userFirst + id, static_cast<plat::WParam>(wParam), lParam);
}

void zWindow::sendCommand(unsigned short id, unsigned short code, zControl* control) {
    const zWindowLinks& links = zWindowLinks::get();
    // A null control sends a null handle, as a menu command does.
    SYSTEM_INFO_STRUCT* peer = control && links.controlPeer ? links.controlPeer(control) : nullptr;
    plat::sendMessage(native(m_peer), plat::Msg::Command,
                      static_cast<plat::WParam>(id) | static_cast<plat::WParam>(code) << 16,
                      reinterpret_cast<plat::LParam>(peer));
}

// The id goes in the low half and the code in the high one, as process unpacks them: id 5 with
// code 1 is 0x00010005.
void zWindow::postCommand(unsigned short id, unsigned short code) {
    plat::postMessage(native(m_peer), plat::Msg::Command,
                      static_cast<plat::WParam>(id) | static_cast<plat::WParam>(code) << 16, 0);
}

void zWindow::destroy() {
    // The object stays valid when this returns; process destroys the window once the message is
    // taken from the queue.
    if (!m_gone)
        plat::postMessage(native(m_peer), deferredDestroy, 0, 0);
}

// ---- Cursor and mouse ----

void zWindow::setCursor(unsigned short resourceId) {
    // Remembered as well as shown: zSetCursor loads the same cursor again on each cursor message,
    // or the class's arrow would come back.
    m_systemCursor = false;
    m_cursorId = resourceId;
    zModule* module = getModule();
    plat::Instance instance = module ? module->getInstance() : libraryInstance();
    plat::setCursor(plat::loadCursor(instance, resourceId));
}

bool zWindow::setSysCursor(SYSCURSOR cursor) {
    plat::CursorHandle shown = nullptr;
    switch (cursor) {
    case CUR_WAIT:
        shown = plat::loadCursor(plat::SystemCursor::Wait);
        break;
    case CUR_IBEAM:
        shown = plat::loadCursor(plat::SystemCursor::IBeam);
        break;
    case CUR_ARROW:
        shown = plat::loadCursor(plat::SystemCursor::Arrow);
        break;
    case CUR_CROSS:
        shown = plat::loadCursor(plat::SystemCursor::Cross);
        break;
    case CUR_NO:
        shown = plat::loadCursor(plat::SystemCursor::No);
        break;
    // Nothing is loaded, and the null handle set below hides the cursor.
    case CUR_NONE:
        break;
    default:
        // An unknown value leaves the present cursor and its record unchanged.
        return false;
    }
    m_cursorId = static_cast<unsigned short>(cursor);
    m_systemCursor = true;
    plat::setCursor(shown);
    return true;
}

unsigned short zWindow::getCursor(bool& isSystem) const {
    isSystem = m_systemCursor;
    return m_cursorId;
}

void zWindow::setCursorPos(const zPoint& clientPoint) {
    plat::setCursorPos(
        plat::clientToScreen(native(m_peer), plat::Point{static_cast<int>(clientPoint.x),
                                                         static_cast<int>(clientPoint.y)}));
}

// Releases the capture only when this window has it, so another window's capture isn't lost.
void zWindow::setMouseCapture(bool capture) {
    if (capture)
        plat::setCapture(native(m_peer));
    else if (m_peer && plat::captureWindow() == native(m_peer))
        plat::releaseCapture();
}

bool zWindow::hasMouseCapture() const {
    return m_peer && plat::captureWindow() == native(m_peer);
}

bool zWindow::setTrackCursor(bool track) {
    // Answers whether the list changed. A window stands in it at most once, so the destructor's
    // single removal is enough.
    auto it = std::find(trackCursorList.begin(), trackCursorList.end(), this);
    if (track) {
        if (it != trackCursorList.end())
            return false;
        trackCursorList.push_back(this);
        return true;
    }
    if (it == trackCursorList.end())
        return false;
    trackCursorList.erase(it);
    return true;
}

// ---- Relations ----

zWindow* zWindow::getMain() {
    // Follows the parents up to the window that has none, which may be this one.
    zWindow* w = this;
    while (w->m_parent)
        w = w->m_parent;
    return w;
}

zModule* zWindow::getModule() {
    // Null when the topmost window isn't a main frame; the cursor code then falls back on the
    // library's own module.
    auto* frame = dynamic_cast<zMainFrame*>(getMain());
    return frame ? frame->getModule() : nullptr;
}

void zWindow::setScroller(zScrollBar* bar) {
    const zWindowLinks& links = zWindowLinks::get();
    if (!bar || !links.scrollerIsHorizontal)
        return;
    // A reference, so that the assignment below changes the member itself.
    zScrollBar*& slot = links.scrollerIsHorizontal(bar) ? m_hScroll : m_vScroll;
    // The same bar given twice must not be deleted as its own predecessor.
    if (slot == bar)
        return;
    zScrollBar* old = slot;
    // The new bar is in place before the old one is deleted, so the slot at no time holds a
    // deleted bar.
    slot = bar;
    releaseScroller(old);
}

zWindow* zWindow::getNextWindow() {
    plat::Window next = plat::relatedWindow(native(m_peer), plat::Relation::Next);
    // A new wrapper that the caller has to delete; deleting it leaves the native window alone.
    return next ? new zWindow(m_parent, opaque(next)) : nullptr;
}

zWindow* zWindow::childWindow(const zPoint& at) {
    plat::Window child = plat::childWindowFromPoint(
        native(m_peer), plat::Point{static_cast<int>(at.x), static_cast<int>(at.y)});
    // Made as in getNextWindow, but with this window as the parent.
    return child ? new zWindow(this, opaque(child)) : nullptr;
}

zControl* zWindow::getControl(int id) {
    const zWindowLinks& links = zWindowLinks::get();
    // Null also when the link for controls isn't installed.
    return links.controlById ? links.controlById(this, id) : nullptr;
}

namespace {

class ControlPeerFinder : public zChildList {
public:
    explicit ControlPeerFinder(int id) : id(id) {}
    bool visit(zWindow* child, int controlId) override {
        if (controlId != id)
            return false;
        found = child->getPeer();
        // True stops the enumeration at the first child with the id.
        return true;
    }
    int id;
    SYSTEM_INFO_STRUCT* found = nullptr;
};

} // namespace

SYSTEM_INFO_STRUCT* zWindow::getControlPeer(int id) {
    ControlPeerFinder finder(id);
    // With false only direct children are looked at, so a control inside a child window isn't
    // found by its id.
    enumChildren(finder, false);
    return finder.found;
}

bool zWindow::enumChildren(zChildList& list, bool all) {
    if (!m_peer)
        return false;
    // The visitor and the flag go through members because childEnum takes only the child's handle.
    m_enumVisitor = &list;
    m_enumAll = all;
    // childEnum answers true to stop, while the platform's callback answers true to go on, hence
    // the negation.
    bool stopped = plat::enumChildWindows(
        native(m_peer), [this](plat::Window child) { return !childEnum(opaque(child)); });
    m_enumVisitor = nullptr;
    return stopped;
}

bool zWindow::childEnum(SYSTEM_INFO_STRUCT* child) {
    if (!m_enumVisitor)
        return true;
    // The platform enumerates children at every depth; comparing the parent leaves out the deeper
    // ones.
    if (!m_enumAll && plat::parentWindow(native(child)) != native(m_peer))
        return false;
    // A wrapper: the visit never destroys the child.
    zWindow wrapper(m_enumAll ? nullptr : this, child);
    // The wrapper ends with this call, so a visitor may keep the handle but not the pointer, as
    // the two visitors here do.
    return m_enumVisitor->visit(&wrapper, plat::dlgCtrlId(native(child)));
}
