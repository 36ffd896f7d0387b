// Input routing, the keyboard, focus, activation, capture and cursors.
#include <map>
#include <memory>
#include <unistd.h>

#include "plat/desktop.h"
#include "plat/error.h"
#include "plat/queue.h"
#include "plat/system.h"
#include "wm/dialogs/dialog_state.h"
#include "wm/window_table.h"
#include "wm/wm.h"

namespace plat {

struct CursorTag {
    bool system = true;
    SystemCursor shape = SystemCursor::Arrow;
    Instance module = nullptr;
    int id = 0;
};

using namespace wm;

namespace {

struct InputState {
    Window focus = nullptr;
    Window active = nullptr;
    Window capture = nullptr;
    bool appActive = false;
    Window lastActive = nullptr; // what to give activation back to when the application returns
    Window lastFocus = nullptr;
    // The keys as routing sees them (input routed so far), and as programs see them (input
    // taken from the queue so far).
    bool keyDown[256] = {};
    bool keyToggled[256] = {};
    bool takenDown[256] = {};
    bool takenToggled[256] = {};
    Point mouse;
    // The press a second one may make a double click of.
    Window clickWindow = nullptr;
    std::uint32_t clickMessage = 0;
    Ticks clickTime = 0;
    Point clickPoint;
    CursorHandle cursor = nullptr;
    bool cursorSet = false;
};

InputState& st() {
    static InputState s;
    return s;
}

Window live(Window w) {
    return find(w) ? w : nullptr;
}

bool within(const WindowRec* r, const WindowRec* root) {
    for (; r; r = r->parent) {
        if (r == root)
            return true;
    }
    return false;
}

LParam threadParam() {
    return static_cast<LParam>(::gettid());
}

bool ownedBy(const WindowRec* r, const WindowRec* owner) {
    for (r = r->owner; r; r = r->owner) {
        if (r == owner)
            return true;
    }
    return false;
}

// The window itself when it can take the activation, else the topmost visible, enabled
// top-level window it owns: the one a modal loop works for while it keeps the owner disabled.
WindowRec* enabledPopupOf(WindowRec* top) {
    if (top->enabled())
        return top;
    for (WindowRec* t : topLevels()) {
        if (t->visible() && t->enabled() && !t->dying && ownedBy(t, top))
            return t;
    }
    return top;
}

void sendActivateApp(bool active) {
    std::vector<Window> tops;
    for (WindowRec* t : topLevels())
        tops.push_back(t->handle);
    for (Window t : tops) {
        if (WindowRec* r = find(t); r && !r->dying)
            send(r, Msg::ActivateApp, active ? 1 : 0, threadParam());
    }
}

WParam activateParam(WParam state, const WindowRec* r) {
    return state | (r && r->minimized() ? WParam{1} << 16 : 0);
}

Window activate(Window window, WParam state) {
    InputState& s = st();
    WindowRec* r = window ? findOrFail(window) : nullptr;
    if (window && !r)
        return nullptr;
    if (r) {
        r = topOf(r);
        if (r->dying)
            return nullptr;
    }
    Window target = r ? r->handle : nullptr;
    Window old = live(s.active);
    if (target && target == old) {
        raise(r);
        screenChanged();
        return old;
    }
    s.active = target;
    if (WindowRec* o = find(old))
        send(o, Msg::Activate, activateParam(ActiveState::Inactive, o),
             reinterpret_cast<LParam>(target));
    if (target && !s.appActive) {
        s.appActive = true;
        sendActivateApp(true);
    }
    if ((r = find(target)) != nullptr && s.active == target) {
        raise(r);
        screenChanged();
        send(r, Msg::Activate, activateParam(state, r), reinterpret_cast<LParam>(old));
    }
    // The focus stays only inside the active window.
    WindowRec* f = find(s.focus);
    if (f && !within(f, find(s.active)))
        setFocus(nullptr);
    return old;
}

void setApplicationActive(bool active) {
    InputState& s = st();
    if (active == s.appActive)
        return;
    if (!active) {
        s.lastActive = live(s.active);
        s.lastFocus = live(s.focus);
        if (WindowRec* f = find(s.focus)) {
            s.focus = nullptr;
            send(f, Msg::KillFocus, 0, 0);
        }
        if (WindowRec* a = find(s.active)) {
            s.active = nullptr;
            send(a, Msg::Activate, activateParam(ActiveState::Inactive, a), 0);
        }
        s.active = nullptr;
        s.appActive = false;
        sendActivateApp(false);
        return;
    }
    Window back = live(s.lastActive);
    Window focus = live(s.lastFocus);
    s.lastActive = s.lastFocus = nullptr;
    // With no window to give activation back to (none made yet, say), the application stays
    // inactive: the first window activated brings it in and its windows hear of it then.
    if (!back)
        return;
    s.appActive = true;
    sendActivateApp(true);
    activate(back, ActiveState::Active);
    if (focus && within(find(focus), find(back)))
        setFocus(focus);
}

// The character a key gives under the layout with the keys now held.
std::uint32_t layoutCharacter(std::uint32_t vk) {
    InputState& s = st();
    if (vk >= 256)
        return 0;
    bool shift = s.keyDown[Key::Shift];
    bool ctrl = s.keyDown[Key::Control];
    bool alt = s.keyDown[Key::Menu];
    if (ctrl && alt)
        return 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return vk - 'A' + 1;
        bool upper = shift != s.keyToggled[Key::Capital];
        return upper ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        switch (vk) {
        case Key::LeftBracket:
        case Key::Escape:
            return 27;
        case Key::Backslash:
            return 28;
        case Key::RightBracket:
            return 29;
        case Key::Back:
            return 127;
        case Key::Return:
            return 10;
        case Key::Space:
            return ' ';
        default:
            return 0;
        }
    }
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? static_cast<std::uint32_t>(shifted[vk - '0']) : vk;
    }
    if (vk >= Key::Numpad0 && vk <= Key::Numpad0 + 9)
        return '0' + (vk - Key::Numpad0);
    struct Punct {
        std::uint32_t vk;
        char plain;
        char shifted;
    };
    static const Punct punct[] = {
        {Key::Semicolon, ';', ':'},    {Key::Equals, '=', '+'},      {Key::Comma, ',', '<'},
        {Key::Minus, '-', '_'},        {Key::Period, '.', '>'},      {Key::Slash, '/', '?'},
        {Key::Grave, '`', '~'},        {Key::LeftBracket, '[', '{'}, {Key::Backslash, '\\', '|'},
        {Key::RightBracket, ']', '}'}, {Key::Quote, '\'', '"'},
    };
    for (const Punct& p : punct) {
        if (p.vk == vk)
            return static_cast<unsigned char>(shift ? p.shifted : p.plain);
    }
    switch (vk) {
    case Key::Space:
    case Key::Return:
    case Key::Back:
    case Key::Tab:
    case Key::Escape:
        return vk;
    case Key::Multiply:
        return '*';
    case Key::Add:
        return '+';
    case Key::Subtract:
        return '-';
    case Key::Decimal:
        return '.';
    case Key::Divide:
        return '/';
    default:
        return 0;
    }
}

bool isKeyMessage(std::uint32_t m) {
    return m == Msg::KeyDown || m == Msg::KeyUp || m == Msg::SysKeyDown || m == Msg::SysKeyUp;
}

bool isButtonDown(std::uint32_t m) {
    return m == Msg::LButtonDown || m == Msg::RButtonDown || m == Msg::MButtonDown;
}

// The key state programs read follows a key taken from the queue, or one that goes nowhere.
void keyTaken(std::uint32_t vk, bool down) {
    InputState& s = st();
    vk &= 0xFF;
    if (down && (vk == Key::Capital || vk == Key::NumLock) && !s.takenDown[vk])
        s.takenToggled[vk] = !s.takenToggled[vk];
    s.takenDown[vk] = down;
}

// The mouse message of an event: by its kind and, for a press or release, its button.
std::uint32_t mouseMessage(const InputEvent& e) {
    if (e.kind == InputKind::MouseMove)
        return Msg::MouseMove;
    bool down = e.kind == InputKind::ButtonDown;
    switch (e.button) {
    case MouseButton::Left:
        return down ? Msg::LButtonDown : Msg::LButtonUp;
    case MouseButton::Right:
        return down ? Msg::RButtonDown : Msg::RButtonUp;
    case MouseButton::Middle:
        return down ? Msg::MButtonDown : Msg::MButtonUp;
    default:
        return 0;
    }
}

WParam mouseKeys(const InputEvent& e) {
    WParam k = 0;
    if (e.buttons & MouseButton::Left)
        k |= MouseKey::LButton;
    if (e.buttons & MouseButton::Right)
        k |= MouseKey::RButton;
    if (e.buttons & MouseButton::Middle)
        k |= MouseKey::MButton;
    if (e.modifiers & Modifier::Shift)
        k |= MouseKey::Shift;
    if (e.modifiers & Modifier::Control)
        k |= MouseKey::Control;
    return k;
}

// A press soon after another of the same button, in the same place of the same window,
// becomes a double click for classes that ask for them; the next press starts afresh. Any
// press in between, elsewhere, breaks the pair.
void doubleClick(Message& m) {
    InputState& s = st();
    if (!isButtonDown(m.message))
        return;
    WindowRec* r = find(m.window);
    if (!r || !(r->cls->cls.style & ClassStyle::DblClks)) {
        s.clickWindow = nullptr;
        return;
    }
    Point p = unpackPoint(m.lParam);
    if (s.clickWindow == m.window && s.clickMessage == m.message &&
        elapsed(s.clickTime, m.time) <= static_cast<std::int32_t>(doubleClickTime) &&
        std::abs(p.x - s.clickPoint.x) <= doubleClickDistance &&
        std::abs(p.y - s.clickPoint.y) <= doubleClickDistance) {
        m.message += 2; // the DblClk message of the button
        s.clickWindow = nullptr;
        return;
    }
    s.clickWindow = m.window;
    s.clickMessage = m.message;
    s.clickTime = m.time;
    s.clickPoint = p;
}

// Input aimed at a window goes to it as it stands, or nowhere once the window is gone.
Window aimedOr(const InputEvent& e, Window routed) {
    if (!e.window)
        return routed;
    return isWindow(e.window) ? e.window : nullptr;
}

bool routeKey(const InputEvent& e, Message& m) {
    InputState& s = st();
    std::uint32_t vk = e.vk & 0xFF;
    bool down = e.kind == InputKind::KeyDown;
    if (down && vk == Key::Capital && !s.keyDown[vk])
        s.keyToggled[vk] = !s.keyToggled[vk];
    if (down && vk == Key::NumLock && !s.keyDown[vk])
        s.keyToggled[vk] = !s.keyToggled[vk];
    bool wasDown = s.keyDown[vk];
    s.keyDown[vk] = down;
    m.wParam = e.vk;
    if (down) {
        // The character is fixed now, under the keys held as this key went down. Control
        // characters come from the layout whatever the backend says.
        bool ctrl = s.keyDown[Key::Control] && !s.keyDown[Key::Menu];
        m.character = ctrl || !e.character ? layoutCharacter(vk) : e.character;
    }
    // A key is a system key while Alt is held (as the backend reports it, or as the keys
    // routed so far hold it), for Alt itself and F10, and whenever nothing has the focus:
    // the active window then hears the keys.
    bool alt = (e.modifiers & Modifier::Alt) || s.keyDown[Key::Menu];
    bool system = alt || vk == Key::Menu || vk == Key::F10;
    m.lParam = 1 | (down ? (wasDown || e.repeat ? KeyFlag::WasDown : 0)
                         : KeyFlag::WasDown | KeyFlag::Released);
    if (alt && vk != Key::Menu)
        m.lParam |= KeyFlag::AltDown;
    Window target = aimedOr(e, live(s.focus));
    if (!target && !e.window) {
        target = live(s.active);
        system = true;
    }
    if (!target) {
        // Nobody hears it, but a release must not leave its key down for the programs that ask.
        keyTaken(vk, down);
        return false;
    }
    m.window = target;
    m.message =
        down ? (system ? Msg::SysKeyDown : Msg::KeyDown) : (system ? Msg::SysKeyUp : Msg::KeyUp);
    return true;
}

bool routeMouse(const InputEvent& e, Message& m) {
    InputState& s = st();
    m.message = mouseMessage(e);
    if (!m.message)
        return false;
    m.wParam = mouseKeys(e);
    if (e.window) {
        if (!isWindow(e.window))
            return false;
        m.window = e.window;
        m.lParam = packPoint(e.point);
        s.mouse = clientToScreen(e.window, e.point);
        doubleClick(m);
        return true;
    }
    Point screen = e.point;
    s.mouse = screen;
    Window target = live(s.capture);
    LResult hit = Hit::Client;
    if (!target) {
        target = windowFromPoint(screen);
        WindowRec* r = find(target);
        if (!r)
            return false;
        if (!topOf(r)->enabled()) {
            hit = Hit::Error;
        } else {
            hit = send(r, Msg::NcHitTest, 0, packPoint(screen));
        }
        if (!(r = find(target)))
            return false;
        send(r, Msg::SetCursor, reinterpret_cast<WParam>(target),
             static_cast<LParam>((static_cast<std::uint32_t>(m.message & 0xFFFF) << 16) |
                                 (static_cast<std::uint32_t>(hit) & 0xFFFF)));
        if (hit == Hit::Error || !(r = find(target)))
            return false;
        if (isButtonDown(m.message) && topOf(r)->handle != live(s.active))
            activate(target, ActiveState::ClickActive);
        if (!isWindow(target))
            return false;
    }
    m.window = target;
    if (hit == Hit::Client) {
        m.lParam = packPoint(screenToClient(target, screen));
        doubleClick(m);
    } else {
        // Outside the client area: the non-client form, with the hit code and the screen point.
        if (isButtonDown(m.message))
            s.clickWindow = nullptr;
        m.message = m.message - Msg::MouseMove + Msg::NcMouseMove;
        m.wParam = static_cast<WParam>(hit);
        m.lParam = packPoint(screen);
    }
    return true;
}

Cursor backendShape(SystemCursor c) {
    switch (c) {
    case SystemCursor::Arrow:
        return Cursor::Arrow;
    case SystemCursor::Wait:
        return Cursor::Wait;
    case SystemCursor::IBeam:
        return Cursor::IBeam;
    case SystemCursor::Cross:
        return Cursor::Cross;
    case SystemCursor::No:
        return Cursor::No;
    case SystemCursor::Hand:
        return Cursor::Hand;
    }
    return Cursor::Arrow;
}

} // namespace

namespace wm {

void windowGoing(WindowRec* r) {
    InputState& s = st();
    Window h = r->handle;
    if (WindowRec* c = find(s.capture); c && within(c, r))
        s.capture = nullptr;
    Window focusTop = nullptr;
    if (WindowRec* f = find(s.focus); f && within(f, r)) {
        focusTop = topLevelOf(f->handle);
        s.focus = nullptr;
        send(f, Msg::KillFocus, 0, 0);
    }
    if (focusTop)
        dialogs::refocus(focusTop, h);
    if (!(r = find(h)))
        return;
    if (!r->parent && live(s.active) == h) {
        // Activation goes to the owner, or else to the topmost other window that can take it.
        WindowRec* next = nullptr;
        if (r->owner && r->owner->visible() && r->owner->enabled() && !r->owner->dying)
            next = r->owner;
        for (WindowRec* t : topLevels()) {
            if (!next && t != r && t->visible() && t->enabled() && !t->dying && !t->minimized())
                next = t;
        }
        activate(next ? next->handle : nullptr, ActiveState::Active);
    }
    if (s.clickWindow == h)
        s.clickWindow = nullptr;
}

void windowHidden(WindowRec* r) {
    InputState& s = st();
    screenChanged();
    if (r->parent && !r->parent->dying) {
        Rect c = r->rect;
        invalidate(r->parent, &c, true);
    }
    if (WindowRec* c = find(s.capture); c && within(c, r))
        releaseCapture();
    if (WindowRec* f = find(s.focus); f && within(f, r)) {
        const Window focusTop = topLevelOf(f->handle);
        const Window going = r->handle;
        setFocus(nullptr);
        dialogs::refocus(focusTop, going);
    }
}

void windowDisabled(WindowRec* r) {
    InputState& s = st();
    if (WindowRec* c = find(s.capture); c && within(c, r))
        releaseCapture();
    if (WindowRec* f = find(s.focus); f && within(f, r)) {
        const Window focusTop = topLevelOf(f->handle);
        const Window going = r->handle;
        setFocus(nullptr);
        dialogs::refocus(focusTop, going);
    }
}

void resetInput() {
    InputState& s = st();
    s = InputState{};
}

} // namespace wm

// ---- Focus and activation ----

Window setFocus(Window window) {
    InputState& s = st();
    Window old = live(s.focus);
    if (!window) {
        s.focus = nullptr;
        if (WindowRec* o = find(old))
            send(o, Msg::KillFocus, 0, 0);
        return old;
    }
    WindowRec* r = findOrFail(window);
    if (!r || r->dying)
        return nullptr;
    if (window == old)
        return old;
    if (topOf(r)->handle != live(s.active)) {
        activate(topOf(r)->handle, ActiveState::Active);
        if (!(r = find(window)))
            return nullptr;
    }
    old = live(s.focus);
    if (window == old)
        return old;
    s.focus = window;
    if (WindowRec* o = find(old))
        send(o, Msg::KillFocus, reinterpret_cast<WParam>(window), 0);
    if (s.focus == window && (r = find(window)) != nullptr)
        send(r, Msg::SetFocus, reinterpret_cast<WParam>(old), 0);
    return old;
}

Window focusWindow() {
    return live(st().focus);
}

Window setActiveWindow(Window window) {
    return activate(window, ActiveState::Active);
}

Window activeWindow() {
    return live(st().active);
}

bool setForegroundWindow(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return false;
    if (Backend* b = backend())
        b->raiseWindow();
    if (!st().appActive)
        setApplicationActive(true);
    if (!(r = find(window)))
        return true;
    activate(enabledPopupOf(topOf(r))->handle, ActiveState::Active);
    return true;
}

void comeForward(Window window) {
    if (!window || !isWindow(window))
        return;
    // Restored first: a restore activates the window itself, and a disabled one hands that
    // to its dialog only when it is brought to the foreground.
    if (windowPlacement(window).showCmd == Show::ShowMinimized)
        showWindow(window, Show::Restore);
    setForegroundWindow(window);
}

bool applicationActive() {
    return st().appActive;
}

// ---- Capture ----

Window setCapture(Window window) {
    InputState& s = st();
    Window old = live(s.capture);
    WindowRec* r = findOrFail(window);
    if (!r)
        return old;
    s.capture = window;
    if (WindowRec* o = find(old); o && old != window)
        send(o, Msg::CaptureChanged, 0, reinterpret_cast<LParam>(window));
    return old;
}

bool releaseCapture() {
    InputState& s = st();
    Window old = live(s.capture);
    s.capture = nullptr;
    if (WindowRec* o = find(old))
        send(o, Msg::CaptureChanged, 0, 0);
    return true;
}

Window captureWindow() {
    return live(st().capture);
}

// ---- Keyboard ----

bool isKeyDown(std::uint32_t vk) {
    return vk < 256 && st().takenDown[vk];
}

bool isKeyToggled(std::uint32_t vk) {
    return vk < 256 && st().takenToggled[vk];
}

// ---- Cursors ----

CursorHandle loadCursor(SystemCursor shape) {
    static CursorTag shapes[6];
    auto i = static_cast<std::size_t>(shape);
    if (i >= 6)
        return nullptr;
    shapes[i].system = true;
    shapes[i].shape = shape;
    return &shapes[i];
}

CursorHandle loadCursor(Instance module, int id) {
    static std::map<std::pair<Instance, int>, std::unique_ptr<CursorTag>> loaded;
    auto& slot = loaded[{module, id}];
    if (!slot) {
        slot = std::make_unique<CursorTag>();
        slot->system = false;
        slot->module = module;
        slot->id = id;
    }
    return slot.get();
}

CursorHandle setCursor(CursorHandle cursor) {
    InputState& s = st();
    CursorHandle old = s.cursor;
    s.cursor = cursor;
    s.cursorSet = true;
    if (Backend* b = backend()) {
        if (!cursor)
            b->setCursor(Cursor::None);
        else if (cursor->system)
            b->setCursor(backendShape(cursor->shape));
        else
            b->setModuleCursor(cursor->module, cursor->id);
    }
    return old;
}

CursorHandle currentCursor() {
    InputState& s = st();
    return s.cursorSet ? s.cursor : loadCursor(SystemCursor::Arrow);
}

bool isSystemCursor(CursorHandle cursor, SystemCursor shape) {
    return cursor && cursor->system && cursor->shape == shape;
}

void setCursorPos(Point screen) {
    st().mouse = screen;
    if (Backend* b = backend())
        b->setCursorPos(screen);
}

namespace detail {

bool routeInput(const InputEvent& e, Message& m) {
    m = Message{};
    m.time = e.time;
    switch (e.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
        return routeKey(e, m);
    case InputKind::MouseMove:
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
        return routeMouse(e, m);
    case InputKind::Text:
        // Typed as a key's character would be, to the focus.
        m.window = aimedOr(e, live(st().focus));
        m.message = Msg::Char;
        m.wParam = e.character;
        m.lParam = 1;
        return m.window != nullptr;
    case InputKind::AppActivated:
    case InputKind::AppDeactivated:
        setApplicationActive(e.kind == InputKind::AppActivated);
        return false;
    case InputKind::Close:
        // The close button closes the active top-level window, which may refuse (the game
        // does while its reels spin). With nothing active there is nothing to ask, and
        // closing is never a quit by itself.
        m.window = aimedOr(e, live(st().active));
        m.message = Msg::Close;
        return m.window != nullptr;
    case InputKind::Quit:
        postQuitMessage(0);
        return false;
    }
    return false;
}

void inputTaken(const Message& m) {
    if (isKeyMessage(m.message))
        keyTaken(static_cast<std::uint32_t>(m.wParam),
                 m.message == Msg::KeyDown || m.message == Msg::SysKeyDown);
}

Point mouseScreen() {
    return st().mouse;
}

} // namespace detail

} // namespace plat
