// The default window procedure, and the modal loop that moves or sizes a window.
#include <algorithm>
#include <cstring>

#include "plat/menu.h"
#include "plat/queue.h"
#include "wm/menu_internal.h"
#include "wm/modal_loop.h"
#include "wm/nonclient.h"
#include "wm/window_table.h"
#include "wm/wm.h"

namespace plat {

using namespace wm;

namespace {

// Whether Alt went down with no other key since (its release then opens the menu bar).
bool& altAlone() {
    // One flag shared by all windows, since the press and release of Alt may reach different ones.
    static bool alone = false;
    return alone;
}

bool isButtonDownMessage(std::uint32_t m) {
    return m == Msg::LButtonDown || m == Msg::RButtonDown || m == Msg::MButtonDown;
}

// Packs the width into the low 16 bits and the height into the high 16: 640 by 480 becomes
// 0x01E00280.
LParam packSize(int cx, int cy) {
    return static_cast<LParam>((static_cast<std::uint32_t>(cy & 0xFFFF) << 16) |
                               (static_cast<std::uint32_t>(cx) & 0xFFFFu));
}

// Follows the mouse (or the arrow keys, 8 pixels a press) until the button is released or
// Return is pressed; Escape puts the window back. Other messages are dispatched as usual.
void sizeMove(Window window, bool sizing, WParam edge) {
    WindowRec* r = find(window);
    if (!r || r->minimized() || r->maximized())
        return;
    // A size command that names no edge, as one from a menu may, drags the bottom right corner.
    if (sizing && edge == 0)
        edge = SizeEdge::BottomRight;
    // Each step is computed from this rectangle and the total travel, not from the window's
    // current place. Clamping or a handler's adjustment in one step therefore does not build up in
    // the next.
    const Rect start = r->rect;
    const Point origin = detail::mouseScreen();
    Point keys{0, 0};
    MinMaxInfo mm;
    mm.minTrackSize = Point{112, 27};
    mm.maxTrackSize = Point{INT_MAX / 2, INT_MAX / 2};
    // The limits are preset and then offered to the window, which may change them. They are asked
    // for once and hold for the whole loop.
    send(r, Msg::GetMinMaxInfo, 0, reinterpret_cast<LParam>(&mm));
    auto follow = [&](Point delta) {
        Rect to = start;
        if (!sizing) {
            to = start.offset(delta.x, delta.y);
            // The handler may edit the rectangle, and what it leaves is where the window goes. It
            // may also destroy the window, hence the check before setWindowPos.
            send(find(window), Msg::Moving, 0, reinterpret_cast<LParam>(&to));
        } else {
            bool left =
                edge == SizeEdge::Left || edge == SizeEdge::TopLeft || edge == SizeEdge::BottomLeft;
            bool right = edge == SizeEdge::Right || edge == SizeEdge::TopRight ||
                         edge == SizeEdge::BottomRight;
            bool top =
                edge == SizeEdge::Top || edge == SizeEdge::TopLeft || edge == SizeEdge::TopRight;
            bool bottom = edge == SizeEdge::Bottom || edge == SizeEdge::BottomLeft ||
                          edge == SizeEdge::BottomRight;
            auto clampW = [&](int w) {
                return std::clamp(w, mm.minTrackSize.x, mm.maxTrackSize.x);
            };
            auto clampH = [&](int h) {
                return std::clamp(h, mm.minTrackSize.y, mm.maxTrackSize.y);
            };
            if (left)
                to.left = start.right - clampW(start.right - start.left - delta.x);
            if (right)
                to.right = start.left + clampW(start.right - start.left + delta.x);
            if (top)
                to.top = start.bottom - clampH(start.bottom - start.top - delta.y);
            if (bottom)
                to.bottom = start.top + clampH(start.bottom - start.top + delta.y);
            send(find(window), Msg::Sizing, edge, reinterpret_cast<LParam>(&to));
        }
        if (isWindow(window))
            setWindowPos(window, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                         Swp::NoZOrder | Swp::NoActivate);
    };
    auto followMouse = [&] {
        Point p = detail::mouseScreen();
        // Mouse travel and key steps add up, so moving the mouse after pressing arrows keeps the
        // distance they gave.
        follow(Point{p.x - origin.x + keys.x, p.y - origin.y + keys.y});
    };
    ModalOptions options;
    options.window = window;
    options.capture = true;
    ModalLoop loop(options);
    send(r, Msg::EnterSizeMove, 0, 0);
    loop.run([&](const Message& m) {
        switch (m.message) {
        case Msg::MouseMove:
        case Msg::NcMouseMove:
            followMouse();
            return ModalStep::Handled;
        case Msg::LButtonUp:
        case Msg::NcLButtonUp:
            return ModalStep::End;
        case Msg::KeyDown:
        case Msg::SysKeyDown:
            switch (m.wParam) {
            case Key::Return:
                return ModalStep::End;
            case Key::Escape:
                // Puts the starting rectangle back directly, without offering it to the window
                // through Moving or Sizing.
                if (isWindow(window))
                    setWindowPos(window, nullptr, start.left, start.top, start.right - start.left,
                                 start.bottom - start.top, Swp::NoZOrder | Swp::NoActivate);
                return ModalStep::End;
            case Key::Left:
            case Key::Right:
            case Key::Up:
            case Key::Down:
                keys.x += m.wParam == Key::Left ? -8 : m.wParam == Key::Right ? 8 : 0;
                keys.y += m.wParam == Key::Up ? -8 : m.wParam == Key::Down ? 8 : 0;
                followMouse();
                return ModalStep::Handled;
            default:
                // Other keys are swallowed, so typing during a drag does not reach the window with
                // the focus.
                return ModalStep::Handled;
            }
        case Msg::KeyUp:
        case Msg::SysKeyUp:
        case Msg::LButtonDown:
        case Msg::NcLButtonDown:
            return ModalStep::Handled;
        default:
            return ModalStep::Dispatch;
        }
    });
    // Looked up again, because messages dispatched by the loop may have destroyed the window.
    if (WindowRec* w = find(window))
        send(w, Msg::ExitSizeMove, 0, 0);
}

LResult sysCommand(WindowRec* r, WParam command, LParam l = 0) {
    Window h = r->handle;
    // The low bits are masked off for the comparison because they can carry a detail of the
    // command, such as the edge that Size reads back below.
    switch (command & SysCmd::Mask) {
    case SysCmd::Close:
        if (!(r->cls->cls.style & ClassStyle::NoClose))
            send(r, Msg::Close, 0, 0);
        break;
    case SysCmd::Minimize:
        showWindow(h, Show::Minimize);
        break;
    case SysCmd::Maximize:
        showWindow(h, Show::Maximize);
        break;
    case SysCmd::Restore:
        showWindow(h, Show::Restore);
        break;
    case SysCmd::Move:
        sizeMove(h, false, 0);
        break;
    case SysCmd::Size:
        sizeMove(h, true, command & 0xF);
        break;
    case SysCmd::KeyMenu:
        // l is the character typed with Alt, or 0 when Alt alone or F10 asked for the menu bar.
        trackKeyMenu(h, static_cast<std::uint32_t>(l));
        break;
    default:
        break;
    }
    return 0;
}

LResult setCursorDefault(WindowRec* r, WParam w, LParam l) {
    Window h = r->handle;
    // The parent decides first.
    if (r->parent && send(r->parent, Msg::SetCursor, w, l))
        return 1;
    // The parent's handler may have destroyed this window, so the record is fetched again. When w
    // names another window, the message came up from a child; returning 0 lets that child choose
    // its own cursor.
    if (!(r = find(h)) || reinterpret_cast<Window>(w) != h)
        return 0;
    // Taken as a signed 16-bit value, because some hit codes are negative.
    auto hit = static_cast<std::int16_t>(l & 0xFFFF);
    if (hit == Hit::Client) {
        if (CursorHandle c = r->cls->cls.cursor) {
            setCursor(c);
            return 1;
        }
        return 0;
    }
    if (hit == Hit::Error) {
        // The high word holds the mouse message behind this one, so the beep comes on a press and
        // not on every move.
        if (isButtonDownMessage(static_cast<std::uint32_t>((l >> 16) & 0xFFFF))) {
            if (Backend* b = backend())
                b->beep(0);
        }
        return 0;
    }
    setCursor(loadCursor(SystemCursor::Arrow));
    return 1;
}

} // namespace

// Gives each message its standard behaviour and does much of it by sending further messages. Any
// of those may destroy the window, so r must be looked up again before it is used after a send.
LResult defWindowProc(Window window, std::uint32_t message, WParam w, LParam l) {
    WindowRec* r = find(window);
    if (!r)
        return 0;
    switch (message) {
    case Msg::NcCreate: {
        auto* info = reinterpret_cast<const CreateInfo*>(l);
        if (info && info->params)
            r->text = info->params->title;
        return 1;
    }
    case Msg::Close:
        destroyWindow(window);
        return 0;
    case Msg::Paint: {
        // Beginning and ending a paint with nothing drawn marks the area as painted; otherwise
        // Paint would keep coming.
        PaintInfo info = beginPaint(window);
        endPaint(window, info);
        return 0;
    }
    case Msg::EraseBkgnd: {
        std::uint32_t bg = r->cls->cls.background;
        // Returning 0 says that the background was not erased.
        if (bg == noBackground)
            return 0;
        Rect c = clientRect(window);
        fillClientRect(window, c, bg);
        return 1;
    }
    case Msg::SetText:
        r->text = l ? reinterpret_cast<const char*>(l) : "";
        paintNonClient(r);
        return 1;
    case Msg::GetText: {
        if (w == 0 || !l)
            return 0;
        // w counts the terminator too: with w 5, "Window" is copied as "Wind" and 4 is returned.
        // The zero test above matters because w - 1 would wrap round.
        std::size_t n = std::min<std::size_t>(r->text.size(), w - 1);
        std::memcpy(reinterpret_cast<char*>(l), r->text.data(), n);
        reinterpret_cast<char*>(l)[n] = '\0';
        return static_cast<LResult>(n);
    }
    case Msg::GetTextLength:
        return static_cast<LResult>(r->text.size());
    // Move and Size are born here, so a window that handles this message without passing it on
    // receives neither from this code.
    case Msg::WindowPosChanged: {
        auto* pos = reinterpret_cast<const WindowPos*>(l);
        if (!pos)
            return 0;
        Rect c = clientRectOf(r);
        if (!(pos->flags & Swp::NoMove))
            send(r, Msg::Move, 0, packPoint(Point{c.left, c.top}));
        // The Move handler may have destroyed the window, so it is found again before Size is
        // sent.
        if (!(pos->flags & Swp::NoSize) && (r = find(window)) != nullptr) {
            WParam kind = r->minimized()   ? SizeKind::Minimized
                          : r->maximized() ? SizeKind::Maximized
                                           : SizeKind::Restored;
            send(r, Msg::Size, kind, packSize(c.right - c.left, c.bottom - c.top));
        }
        return 0;
    }
    case Msg::Activate:
        // The caption shows whether the window is active.
        paintNonClient(r);
        // A nonzero high word means the window is minimized, and then it does not take the focus.
        if ((w & 0xFFFF) != ActiveState::Inactive && !(w >> 16))
            setFocus(window);
        return 0;
    case Msg::SetCursor:
        return setCursorDefault(r, w, l);
    case Msg::NcHitTest:
        return ncHitTest(r, unpackPoint(l));
    case Msg::NcLButtonDown:
        // ncButtonDown has first call on the press; only what it declines can start a move or a
        // resize.
        if (ncButtonDown(r, static_cast<LResult>(w), unpackPoint(l)))
            return 0;
        if (w == static_cast<WParam>(Hit::Caption) && !r->parent)
            return sysCommand(r, SysCmd::Move | static_cast<WParam>(Hit::Caption));
        if (static_cast<LResult>(w) >= Hit::Left && static_cast<LResult>(w) <= Hit::BottomRight)
            return sysCommand(r, SysCmd::Size | static_cast<WParam>(w - (Hit::Left - 1)));
        return 0;
    case Msg::SysKeyDown:
        // Alt pressed and let go with no key between opens the menu bar; F10 opens it too.
        altAlone() = w == Key::Menu && !(l & KeyFlag::WasDown);
        if (w == Key::F4 && ((l & KeyFlag::AltDown) || isKeyDown(Key::Menu)))
            return send(topOf(r), Msg::SysCommand, SysCmd::Close, 0);
        if (w == Key::F10)
            return send(topOf(r), Msg::SysCommand, SysCmd::KeyMenu, 0);
        return 0;
    case Msg::KeyDown:
        altAlone() = false;
        return 0;
    case Msg::SysKeyUp:
    case Msg::KeyUp:
        // Alt's release can arrive as either message, so both are handled alike.
        if (w == Key::Menu && altAlone()) {
            altAlone() = false;
            return send(topOf(r), Msg::SysCommand, SysCmd::KeyMenu, 0);
        }
        return 0;
    case Msg::SysChar:
        // Alt with a letter opens the bar's popup of that mnemonic; Alt+Space the system menu.
        altAlone() = false;
        // Control characters are left out, as they name no mnemonic.
        if (w >= ' ' && w < 0x100)
            return send(topOf(r), Msg::SysCommand, SysCmd::KeyMenu, static_cast<LParam>(w));
        return 0;
    case Msg::InitMenuPopup:
    case Msg::MenuSelect:
    case Msg::InitMenu:
        return 0;
    case Msg::SysCommand:
        return sysCommand(r, w, l);
    case Msg::CancelMode:
        // Capture is released only if its holder belongs to the same top-level window, so a drag
        // in an unrelated window goes on.
        if (WindowRec* c = find(captureWindow()); c && (c == r || topOf(c) == topOf(r)))
            releaseCapture();
        return 0;
    default:
        return 0;
    }
}

} // namespace plat
