// The windowed backend on SDL2: one resizable window showing the desktop framebuffer, the
// display's input turned into the layer's input events, cursors and the clipboard.
//
// The picture is drawn straight into the window's surface: present() scales only the part of
// the rectangle that differs from what is shown into it, and the changed parts of the window
// are shown once per batch of presents (before the loop waits, or every frame while it is
// busy). The whole window is drawn again only when it is laid out anew or exposed. The wait
// blocks in SDL's own event wait; a post from another thread ends it by pushing a user event.
// The display is asked for its input at most once a millisecond outside the wait.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <type_traits>
#include <utility>

#include "plat/sdl.h"
#include "SdlAudio.h"
#include "SdlModule.h"
#include "Viewport.h"

namespace plat {

namespace {

// Redraw at most this often while the loop is busy and never waits.
constexpr Ticks busyFrame = 16;

// The virtual key of a key of the user's keyboard, or 0 for a key the layer has no use for.
// Letters and digits follow the active layout (the key that types 'a' is 'A'); the numeric
// pad gives digits with Num Lock on and the movement keys with it off.
std::uint32_t virtualKey(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z)
        return static_cast<std::uint32_t>('A' + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9)
        return static_cast<std::uint32_t>('0' + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return static_cast<std::uint32_t>(Key::F1 + (c - SDLK_F1));
    bool num = (k.mod & KMOD_NUM) != 0;
    switch (c) {
    case SDLK_BACKSPACE:
        return Key::Back;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_PAUSE:
        return (k.mod & KMOD_CTRL) ? Key::Cancel : 0x13; // Ctrl+Break, Pause
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_PAGEUP:
        return Key::Prior;
    case SDLK_PAGEDOWN:
        return Key::Next;
    case SDLK_END:
        return Key::End;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_UP:
        return Key::Up;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return Key::Menu;
    case SDLK_CAPSLOCK:
        return Key::Capital;
    case SDLK_NUMLOCKCLEAR:
        return Key::NumLock;
    case SDLK_SEMICOLON:
        return Key::Semicolon;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_MINUS:
        return Key::Minus;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
        return Key::Slash;
    case SDLK_BACKQUOTE:
        return Key::Grave;
    case SDLK_LEFTBRACKET:
        return Key::LeftBracket;
    case SDLK_BACKSLASH:
        return Key::Backslash;
    case SDLK_RIGHTBRACKET:
        return Key::RightBracket;
    case SDLK_QUOTE:
        return Key::Quote;
    case SDLK_KP_MULTIPLY:
        return Key::Multiply;
    case SDLK_KP_PLUS:
        return Key::Add;
    case SDLK_KP_MINUS:
        return Key::Subtract;
    case SDLK_KP_DIVIDE:
        return Key::Divide;
    case SDLK_KP_PERIOD:
        return num ? Key::Decimal : Key::Delete;
    case SDLK_KP_0:
        return num ? Key::Numpad0 + 0 : Key::Insert;
    case SDLK_KP_1:
        return num ? Key::Numpad0 + 1 : Key::End;
    case SDLK_KP_2:
        return num ? Key::Numpad0 + 2 : Key::Down;
    case SDLK_KP_3:
        return num ? Key::Numpad0 + 3 : Key::Next;
    case SDLK_KP_4:
        return num ? Key::Numpad0 + 4 : Key::Left;
    case SDLK_KP_5:
        return num ? Key::Numpad0 + 5 : 0x0C; // Clear
    case SDLK_KP_6:
        return num ? Key::Numpad0 + 6 : Key::Right;
    case SDLK_KP_7:
        return num ? Key::Numpad0 + 7 : Key::Home;
    case SDLK_KP_8:
        return num ? Key::Numpad0 + 8 : Key::Up;
    case SDLK_KP_9:
        return num ? Key::Numpad0 + 9 : Key::Prior;
    default:
        return 0;
    }
}

// Characters that the display's text input does not report: the control characters of
// Enter, Esc, Tab, Backspace and Ctrl with a letter.
std::uint32_t controlCharacter(std::uint32_t vk, Uint16 mod) {
    switch (vk) {
    case Key::Back:
    case Key::Tab:
    case Key::Return:
    case Key::Escape:
        return vk;
    default:
        break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 1;
    return 0;
}

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(const SdlOptions& options) : options_(options) {}
    ~SdlBackend() override;

    bool open(std::string& error);

    Ticks now() override { return static_cast<Ticks>(SDL_GetTicks64()); }
    void prepareWait() override { woken_.store(false); }
    void wait(std::int32_t timeout) override;
    void wake() override;
    bool pollInput(InputEvent& out) override;
    ScreenInfo screen() override { return options_.screen; }
    Point cursorPos() override { return cursorPos_; }
    void setCursor(Cursor shape) override;
    void setModuleCursor(const void* module, int id) override;
    void setCursorPos(Point p) override;
    void present(const Rect& r, const std::uint32_t* pixels, int stride) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    void raiseWindow() override;
    // The beeps sound through the wave-out device; without sound there is nothing to ring.
    void beep(unsigned) override {}
    AudioSink* audio() override { return &audio_; }
    void messageBox(const std::string& title, const std::string& text) override;

private:
    int deskW() const { return options_.screen.width; }
    int deskH() const { return options_.screen.height; }
    void layout();
    void draw(const Rect& output);
    void render();
    void handle(const SDL_Event& ev);
    void queue(InputEvent e);
    Point windowToDesktop(int x, int y) const;
    std::uint8_t modifiers() const;
    void showCursor(SDL_Cursor* cursor);

    SdlOptions options_;
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    // The window's own pixels (SDL's, valid until the window changes size), and where the
    // picture is drawn first when they are not XRGB.
    SDL_Surface* surface_ = nullptr;
    SDL_Surface* scratch_ = nullptr;
    Uint32 wakeEvent_ = 0;
    std::atomic<bool> woken_{false};
    std::atomic<bool> wakePushed_{false};

    // A copy of the framebuffer, so the window can be drawn anew without the layer.
    std::vector<std::uint32_t> shadow_;
    sdl::Viewport viewport_;
    int outW_ = 0;
    int outH_ = 0;
    bool needsRender_ = true;
    bool wholeWindow_ = true;       // the next render draws and shows all of the window
    std::vector<SDL_Rect> changed_; // else the parts drawn since the last one
    Ticks lastRender_ = 0;
    bool pumped_ = false; // the display asked for its events at lastPump_
    Ticks lastPump_ = 0;

    std::deque<InputEvent> pending_;
    Point cursorPos_;
    // Buttons and modifiers as of the event being translated; the display's current state
    // may already be further on when events are taken in a batch.
    std::uint8_t buttons_ = 0;
    Uint16 mods_ = 0;

    std::map<Cursor, SDL_Cursor*> systemCursors_;
    std::map<std::pair<const void*, int>, SDL_Cursor*> moduleCursors_;
    SDL_Cursor* shownCursor_ = nullptr;
    bool cursorHidden_ = false;
    sdl::SdlAudio audio_;
};

SdlBackend::~SdlBackend() {
    audio_.stop();
    for (auto& [shape, c] : systemCursors_)
        SDL_FreeCursor(c);
    for (auto& [key, c] : moduleCursors_)
        if (c)
            SDL_FreeCursor(c);
    if (scratch_)
        SDL_FreeSurface(scratch_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (initialised_)
        SDL_Quit();
}

bool SdlBackend::open(std::string& error) {
    if (deskW() <= 0 || deskH() <= 0) {
        error = "the desktop has no size";
        return false;
    }
    // Closing the window asks the program (which may refuse); it is not a quit by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    initialised_ = true;
    // SDL falls back to drawing nowhere when it finds no display; that is no window at all,
    // unless someone asked for that driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = "no display is available (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
        return false;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ == static_cast<Uint32>(-1)) {
        error = SDL_GetError();
        return false;
    }

    Point size{deskW(), deskH()};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the window's own frame and caption.
        size = sdl::initialWindowSize(usable.w - 16, usable.h - 48, deskW(), deskH());
    }
    std::string title = sdl::latin1ToUtf8(options_.title);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    shadow_.assign(static_cast<std::size_t>(deskW()) * deskH(), 0);
    layout();
    if (!surface_) {
        error = SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    cursorPos_ = windowToDesktop(mx, my);
    mods_ = static_cast<Uint16>(SDL_GetModState());
    render();
    return true;
}

void SdlBackend::layout() {
    if (scratch_) {
        SDL_FreeSurface(scratch_);
        scratch_ = nullptr;
    }
    surface_ = SDL_GetWindowSurface(window_);
    outW_ = surface_ ? surface_->w : 0;
    outH_ = surface_ ? surface_->h : 0;
    viewport_ = sdl::fitDesktop(outW_, outH_, deskW(), deskH());
    if (surface_ && surface_->format->format != SDL_PIXELFORMAT_RGB888 &&
        surface_->format->format != SDL_PIXELFORMAT_ARGB8888)
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_RGB888);
    wholeWindow_ = true;
    needsRender_ = true;
}

void SdlBackend::draw(const Rect& output) {
    SDL_Surface* into = scratch_ ? scratch_ : surface_;
    if (!into || output.empty())
        return;
    if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0)
        return;
    sdl::scaleInto(viewport_, deskW(), deskH(), shadow_.data(), deskW(),
                   static_cast<std::uint32_t*>(into->pixels), into->pitch / 4, output);
    if (SDL_MUSTLOCK(into))
        SDL_UnlockSurface(into);
    SDL_Rect r{output.left, output.top, output.right - output.left, output.bottom - output.top};
    if (scratch_)
        SDL_BlitSurface(scratch_, &r, surface_, &r);
}

void SdlBackend::render() {
    needsRender_ = false;
    lastRender_ = now();
    if (wholeWindow_) {
        changed_.clear();
        if (!surface_)
            layout();
        if (!surface_)
            return;
        wholeWindow_ = false;
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        draw(viewport_.dest);
        if (SDL_UpdateWindowSurface(window_) != 0)
            layout(); // the surface went with a change of size: all again next time
        return;
    }
    if (changed_.empty())
        return;
    if (SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size())) !=
        0)
        layout();
    changed_.clear();
}

void SdlBackend::present(const Rect& r, const std::uint32_t* pixels, int stride) {
    Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, deskW()),
           std::min(r.bottom, deskH())};
    if (c.left >= c.right || c.top >= c.bottom || !pixels)
        return;
    // Callers may hand over more than changed; only the bounds of what differs from what is
    // shown are copied and drawn.
    auto src = [&](int y) { return pixels + static_cast<std::size_t>(y) * stride; };
    auto shown = [&](int y) { return shadow_.data() + static_cast<std::size_t>(y) * deskW(); };
    int left = c.right;
    int right = c.left;
    int top = -1;
    int bottom = -1;
    for (int y = c.top; y < c.bottom; ++y) {
        const std::uint32_t* a = src(y);
        const std::uint32_t* b = shown(y);
        // Most rows are unchanged: the library's compare settles them fastest.
        if (std::memcmp(a + c.left, b + c.left, static_cast<std::size_t>(c.right - c.left) * 4) ==
            0)
            continue;
        int x0 = c.left;
        while (a[x0] == b[x0])
            ++x0;
        int x1 = c.right;
        while (x1 > x0 && a[x1 - 1] == b[x1 - 1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        if (top < 0)
            top = y;
        bottom = y + 1;
    }
    if (top < 0)
        return;
    for (int y = top; y < bottom; ++y)
        std::copy(src(y) + left, src(y) + right, shown(y) + left);
    needsRender_ = true;
    if (wholeWindow_)
        return; // drawn with the rest
    Rect out = sdl::outputRect(viewport_, deskW(), deskH(), Rect{left, top, right, bottom});
    if (out.empty())
        return;
    draw(out);
    changed_.push_back(SDL_Rect{out.left, out.top, out.right - out.left, out.bottom - out.top});
}

Point SdlBackend::windowToDesktop(int x, int y) const {
    // Mouse positions come in window units; the picture is laid out in output pixels, which
    // differ on a high-density display.
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    Point out{x, y};
    if (winW > 0 && winH > 0 && (winW != outW_ || winH != outH_)) {
        out.x = static_cast<int>(static_cast<long long>(x) * outW_ / winW);
        out.y = static_cast<int>(static_cast<long long>(y) * outH_ / winH);
    }
    return sdl::toDesktop(viewport_, deskW(), deskH(), out);
}

std::uint8_t SdlBackend::modifiers() const {
    std::uint8_t m = 0;
    if (mods_ & KMOD_SHIFT)
        m |= Modifier::Shift;
    if (mods_ & KMOD_CTRL)
        m |= Modifier::Control;
    if (mods_ & KMOD_ALT)
        m |= Modifier::Alt;
    return m;
}

void SdlBackend::queue(InputEvent e) {
    e.time = now();
    e.buttons = buttons_;
    e.modifiers = modifiers();
    // A run of moves is one move to where the pointer is now.
    if (e.kind == InputKind::MouseMove && !pending_.empty() &&
        pending_.back().kind == InputKind::MouseMove) {
        pending_.back() = e;
        return;
    }
    pending_.push_back(e);
}

void SdlBackend::handle(const SDL_Event& ev) {
    if (ev.type == wakeEvent_) {
        wakePushed_.store(false);
        return;
    }
    InputEvent e;
    switch (ev.type) {
    case SDL_QUIT:
        e.kind = InputKind::Quit;
        queue(e);
        return;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            layout();
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            wholeWindow_ = true;
            needsRender_ = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.kind = InputKind::AppActivated;
            queue(e);
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            e.kind = InputKind::AppDeactivated;
            queue(e);
            return;
        case SDL_WINDOWEVENT_CLOSE:
            e.kind = InputKind::Close;
            queue(e);
            return;
        default:
            return;
        }
    case SDL_MOUSEMOTION:
        cursorPos_ = windowToDesktop(ev.motion.x, ev.motion.y);
        e.kind = InputKind::MouseMove;
        e.point = cursorPos_;
        queue(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        switch (ev.button.button) {
        case SDL_BUTTON_LEFT:
            e.button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            e.button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            e.button = MouseButton::Middle;
            break;
        default:
            return;
        }
        // The buttons held are those after this press or release.
        if (down)
            buttons_ |= e.button;
        else
            buttons_ &= static_cast<std::uint8_t>(~e.button);
        cursorPos_ = windowToDesktop(ev.button.x, ev.button.y);
        e.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp;
        e.point = cursorPos_;
        queue(e);
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        mods_ = ev.key.keysym.mod;
        std::uint32_t vk = virtualKey(ev.key.keysym);
        if (!vk)
            return;
        e.vk = vk;
        if (ev.type == SDL_KEYDOWN) {
            e.kind = InputKind::KeyDown;
            e.repeat = ev.key.repeat != 0;
            e.character = controlCharacter(vk, mods_);
            // The character a key types comes as a text event right after the key itself.
            SDL_Event next;
            if (!e.character &&
                SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_TEXTINPUT) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
                e.character = sdl::firstLatin1(next.text.text);
            }
        } else {
            e.kind = InputKind::KeyUp;
        }
        queue(e);
        return;
    }
    case SDL_TEXTINPUT:
        // Text with no key of its own (input methods).
        e.kind = InputKind::Text;
        e.character = sdl::firstLatin1(ev.text.text);
        if (e.character)
            queue(e);
        return;
    default:
        return;
    }
}

bool SdlBackend::pollInput(InputEvent& out) {
    // Asking the display for its events costs several system calls, and the layer asks at
    // every message it looks for: within one millisecond the display is asked once, and what
    // it sent is read from SDL's queue.
    const Ticks t = now();
    if (!pumped_ || t != lastPump_) {
        SDL_PumpEvents();
        pumped_ = true;
        lastPump_ = t;
    }
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
        handle(ev);
    // A loop that never waits still shows its drawing, a frame at a time.
    if (needsRender_ && elapsed(lastRender_, now()) >= static_cast<std::int32_t>(busyFrame))
        render();
    if (pending_.empty())
        return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

void SdlBackend::wait(std::int32_t timeout) {
    if (needsRender_)
        render();
    if (!woken_.load() && pending_.empty()) {
        SDL_Event ev;
        int got = timeout < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeout);
        // SDL's wait asks the display for its events as it ends.
        pumped_ = true;
        lastPump_ = now();
        if (got)
            handle(ev);
    }
    woken_.store(false);
}

void SdlBackend::wake() {
    woken_.store(true);
    // One wake event in flight is enough: the wait ends on it, and the flag covers the rest.
    if (!wakePushed_.exchange(true)) {
        SDL_Event ev{};
        ev.type = wakeEvent_;
        if (SDL_PushEvent(&ev) != 1)
            wakePushed_.store(false);
    }
}

void SdlBackend::showCursor(SDL_Cursor* cursor) {
    if (cursorHidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        cursorHidden_ = false;
    }
    if (cursor && cursor != shownCursor_) {
        SDL_SetCursor(cursor);
        shownCursor_ = cursor;
    }
}

void SdlBackend::setCursor(Cursor shape) {
    if (shape == Cursor::None) {
        if (!cursorHidden_) {
            SDL_ShowCursor(SDL_DISABLE);
            cursorHidden_ = true;
        }
        return;
    }
    auto it = systemCursors_.find(shape);
    if (it == systemCursors_.end()) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (shape) {
        case Cursor::Wait:
            id = SDL_SYSTEM_CURSOR_WAIT;
            break;
        case Cursor::Hand:
            id = SDL_SYSTEM_CURSOR_HAND;
            break;
        case Cursor::IBeam:
            id = SDL_SYSTEM_CURSOR_IBEAM;
            break;
        case Cursor::Cross:
            id = SDL_SYSTEM_CURSOR_CROSSHAIR;
            break;
        case Cursor::No:
            id = SDL_SYSTEM_CURSOR_NO;
            break;
        default:
            break;
        }
        it = systemCursors_.emplace(shape, SDL_CreateSystemCursor(id)).first;
    }
    showCursor(it->second);
}

void SdlBackend::setModuleCursor(const void* module, int id) {
    auto key = std::make_pair(module, id);
    auto it = moduleCursors_.find(key);
    if (it == moduleCursors_.end()) {
        // Made once per module and id; the layer asks for it on every pointer move.
        SDL_Cursor* made = nullptr;
        CursorImage image;
        if (lookUpCursor(module, id, image) && image.width > 0 && image.height > 0 &&
            image.argb.size() >= static_cast<std::size_t>(image.width) * image.height) {
            SDL_Surface* s = SDL_CreateRGBSurfaceFrom(image.argb.data(), image.width, image.height,
                                                      32, image.width * 4, 0x00FF0000, 0x0000FF00,
                                                      0x000000FF, 0xFF000000);
            if (s) {
                made = SDL_CreateColorCursor(s, image.hotSpot.x, image.hotSpot.y);
                SDL_FreeSurface(s);
            }
        }
        it = moduleCursors_.emplace(key, made).first;
    }
    if (it->second)
        showCursor(it->second);
    else
        setCursor(Cursor::Arrow);
}

void SdlBackend::setCursorPos(Point p) {
    Point o = sdl::toOutput(viewport_, deskW(), deskH(), p);
    int winW = 0;
    int winH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    if (outW_ > 0 && outH_ > 0 && (winW != outW_ || winH != outH_)) {
        o.x = static_cast<int>(static_cast<long long>(o.x) * winW / outW_);
        o.y = static_cast<int>(static_cast<long long>(o.y) * winH / outH_);
    }
    SDL_WarpMouseInWindow(window_, o.x, o.y);
    cursorPos_ = Point{std::clamp(p.x, 0, deskW() - 1), std::clamp(p.y, 0, deskH() - 1)};
}

void SdlBackend::raiseWindow() {
    if (!window_)
        return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

std::string SdlBackend::clipboardText() {
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::string();
    std::string out = sdl::utf8ToLatin1(text);
    SDL_free(text);
    return out;
}

void SdlBackend::setClipboardText(const std::string& text) {
    SDL_SetClipboardText(sdl::latin1ToUtf8(text).c_str());
}

void SdlBackend::messageBox(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, sdl::latin1ToUtf8(title).c_str(),
                                 sdl::latin1ToUtf8(text).c_str(), window_) != 0)
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}

} // namespace

} // namespace plat

// The module's entry, looked up by name when the backend is chosen.
plat::Backend* pellanSdlOpenBackend(const plat::SdlOptions& options, std::string& error) {
    static_assert(std::is_same_v<decltype(&pellanSdlOpenBackend), plat::sdl::OpenEntry>);
    auto b = std::make_unique<plat::SdlBackend>(options);
    if (!b->open(error))
        return nullptr;
    return b.release();
}
