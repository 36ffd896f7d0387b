// The non-client area: layout, drawing, hit testing and the caption buttons.
#include "wm/nonclient.h"

#include <algorithm>

#include "plat/desktop.h"
#include "plat/gdi.h"
#include "plat/queue.h"
#include "wm/menu_internal.h"
#include "wm/modal_loop.h"
#include "wm/paint_tools.h"
#include "wm/window_table.h"

namespace plat::wm {

namespace {

// Lays out, paints and hit-tests the parts of a window outside its client area, and handles
// presses on them. ncLayout works the rectangles out afresh from the window's style and size, and
// both painting and hit testing go by it, so what is drawn and what answers the mouse agree. A
// press on a caption button runs a ModalLoop that keeps the button's state in the record's
// ncPressed, which paintNonClient reads; 0 there means no button is down. A handler may destroy
// the window during a send or a modal loop, so afterwards the record is looked up again by its
// handle.
constexpr int buttonWidth = Metric::Caption - 2;
// Four less than the caption's height leaves two pixels above and two below once ncLayout centres
// the box.
constexpr int buttonHeight = Metric::Caption - 4;

bool hasCaption(const WindowRec* r) {
    // The whole mask must be set: a style with only some of Caption's bits does not count as
    // having a caption.
    return (r->style & Style::Caption) == Style::Caption;
}

bool noClose(const WindowRec* r) {
    // A window with no class record counts as closable.
    return r->cls && (r->cls->cls.style & ClassStyle::NoClose);
}

void button(Dc dc, const Rect& box, bool pressed) {
    fillSolid(dc, box, sysColorBgr(SysColorIndex::BtnFace));
    Rect e = box;
    drawEdge(dc, e, pressed ? Edge::Sunken : Edge::Raised, Edge::All);
}

// The glyph of a caption button, centred in its box.
void glyph(Dc dc, const Rect& box, LResult which, bool maximized, bool pressed) {
    ColorRef ink = sysColorBgr(SysColorIndex::BtnText);
    // A pressed glyph moves one pixel right and down, so it seems to sink with its button.
    int s = pressed ? 1 : 0;
    int cx = (box.left + box.right) / 2 + s, cy = (box.top + box.bottom) / 2 + s;
    switch (which) {
    case Hit::Close:
        solidLine(dc, cx - 4, cy - 3, cx + 3, cy + 4, ink, 2);
        solidLine(dc, cx + 3, cy - 3, cx - 4, cy + 4, ink, 2);
        break;
    case Hit::MinButton:
        solidLine(dc, cx - 4, cy + 3, cx + 3, cy + 3, ink, 2);
        break;
    case Hit::MaxButton:
        if (maximized) {
            // Two windows: restore.
            ScopedPen pen(dc, 1, ink);
            ScopedBrush hollow(dc, Stock::NullBrush);
            rectangle(dc, cx - 2, cy - 5, cx + 5, cy + 1);
            rectangle(dc, cx - 5, cy - 2, cx + 2, cy + 4);
            solidLine(dc, cx - 2, cy - 4, cx + 5, cy - 4, ink);
            solidLine(dc, cx - 5, cy - 1, cx + 2, cy - 1, ink);
        } else {
            ScopedPen pen(dc, 1, ink);
            ScopedBrush hollow(dc, Stock::NullBrush);
            rectangle(dc, cx - 5, cy - 4, cx + 5, cy + 4);
            solidLine(dc, cx - 5, cy - 3, cx + 4, cy - 3, ink);
        }
        break;
    case Hit::SysMenu:
        fillSolid(dc, Rect{cx - 5, cy - 1, cx + 5, cy + 2}, ink);
        break;
    default:
        break;
    }
}

} // namespace

// The rectangles are in window coordinates, with (0, 0) at the window's top left corner, frame
// included. Parts the window lacks stay empty, and callers test for that.
NcLayout ncLayout(const WindowRec* r) {
    NcLayout l;
    const int w = r->rect.right - r->rect.left, h = r->rect.bottom - r->rect.top;
    if (r->minimized()) {
        // A caption alone, in a box of the dialog frame.
        l.border = Metric::DlgFrame;
        l.caption = Rect{l.border, l.border, w - l.border, h - l.border};
    } else {
        // This width takes in the client or static edge as well as the frame; paintNonClient takes
        // the edge off again to find the frame alone.
        l.border = frameInsets(r->style, r->exStyle, false).left;
        if (hasCaption(r))
            l.caption = Rect{l.border, l.border, w - l.border, l.border + Metric::Caption};
        Rect c = clientRectOf(r);
        // Moves the client rectangle from the coordinates of r->rect to the window's own.
        l.client = c.offset(-r->rect.left, -r->rect.top);
        // Only a window without a parent gets a menu bar; it sits below the caption, or right
        // below the frame when there is none.
        if (r->hasMenu && !r->parent) {
            int top = hasCaption(r) ? l.caption.bottom : l.border;
            l.menuBar = Rect{l.border, top, w - l.border, top + Metric::MenuBar};
        }
        // The scroll bars lie outside the client rectangle, against its right and bottom edges.
        if (r->style & Style::VScroll)
            l.vScroll = Rect{l.client.right, l.client.top, l.client.right + Metric::ScrollBar,
                             l.client.bottom};
        if (r->style & Style::HScroll)
            l.hScroll = Rect{l.client.left, l.client.bottom, l.client.right,
                             l.client.bottom + Metric::ScrollBar};
        // With both bars present, neither covers the square where they would cross.
        if ((r->style & Style::VScroll) && (r->style & Style::HScroll))
            l.sizeBox = Rect{l.client.right, l.client.bottom, l.client.right + Metric::ScrollBar,
                             l.client.bottom + Metric::ScrollBar};
    }
    if (!l.caption.empty()) {
        int top = l.caption.top + (Metric::Caption - buttonHeight) / 2;
        int right = l.caption.right - 2;
        // Places boxes from right to left, each call moving the right edge for the next. Were
        // Metric::Caption 18 and the caption's right edge 200, the close box would span 182 to
        // 198, the maximize box 164 to 180 and the minimize box 148 to 164.
        auto place = [&](Rect& box, int gap) {
            box = Rect{right - buttonWidth, top, right, top + buttonHeight};
            right = box.left - gap;
        };
        // Without a close box nothing is reserved for it, and the next button takes the rightmost
        // place.
        if ((r->style & Style::SysMenu) && !noClose(r))
            place(l.closeBox, 2);
        // A child that is not a popup gets neither button, whatever its style bits say.
        if (!r->parent || (r->style & Style::Popup)) {
            if (r->style & Style::MaximizeBox)
                place(l.maxBox, 0);
            if (r->style & Style::MinimizeBox)
                place(l.minBox, 0);
        }
        if (r->style & Style::SysMenu)
            l.sysBox = Rect{l.caption.left + 1, top, l.caption.left + 1 + buttonHeight,
                            top + buttonHeight};
    }
    return l;
}

void paintNonClient(WindowRec* r) {
    // A child is skipped unless it can be seen on screen; a window without a parent is not tested
    // for that here.
    if (!r || r->dying || (r->parent && !visibleOnScreen(r)))
        return;
    const NcLayout l = ncLayout(r);
    const int w = r->rect.right - r->rect.left, h = r->rect.bottom - r->rect.top;
    Dc dc = getWindowDc(r->handle);
    if (!dc)
        return;
    Rect box{0, 0, w, h};
    // The frame.
    const std::uint32_t ex = r->exStyle;
    // What is left after the edges are taken off decides the frame: wider than ThinFrame is drawn
    // raised, exactly ThinFrame is a single line, and anything less draws none.
    int inner = l.border;
    if (ex & ExStyle::ClientEdge)
        inner -= Metric::ClientEdge;
    if (ex & ExStyle::StaticEdge)
        inner -= Metric::StaticEdge;
    if (inner > Metric::ThinFrame) {
        fillSolid(dc, box, sysColorBgr(SysColorIndex::BtnFace));
        Rect e = box;
        drawEdge(dc, e, Edge::Raised, Edge::All);
    } else if (inner == Metric::ThinFrame) {
        ScopedPen pen(dc, 1, sysColorBgr(SysColorIndex::WindowFrame));
        ScopedBrush hollow(dc, Stock::NullBrush);
        rectangle(dc, 0, 0, w, h);
    }
    if (!r->minimized() && (ex & (ExStyle::ClientEdge | ExStyle::StaticEdge))) {
        Rect e{inner, inner, w - inner, h - inner};
        // The edge surrounds the client area and its scroll bars, so it has to start below the
        // caption and the menu bar.
        e.top = std::max(e.top, l.menuBar.bottom);
        e.top = std::max(e.top, l.caption.bottom);
        drawEdge(dc, e,
                 (ex & ExStyle::ClientEdge) ? Edge::Sunken
                                            : static_cast<unsigned>(Edge::SunkenOuter),
                 Edge::All);
    }

    // The caption: title and buttons.
    if (!l.caption.empty()) {
        // A child's caption follows its top window: it is drawn active while that window is the
        // active one.
        bool active = activeWindow() == topOf(r)->handle;
        fillSolid(
            dc, l.caption,
            sysColorBgr(active ? SysColorIndex::ActiveCaption : SysColorIndex::InactiveCaption));
        Rect text = l.caption;
        text.left = (l.sysBox.empty() ? l.caption.left : l.sysBox.right) + 4;
        // The title ends four pixels before the leftmost button present, and the minimum finds
        // that one whatever the order.
        for (const Rect* b : {&l.minBox, &l.maxBox, &l.closeBox}) {
            if (!b->empty())
                text.right = std::min(text.right, b->left - 4);
        }
        Gdi oldFont = selectObject(dc, captionFont());
        setBkMode(dc, BkMode::Transparent);
        setTextColor(dc, sysColorBgr(active ? SysColorIndex::CaptionText
                                            : SysColorIndex::InactiveCaptionText));
        drawText(dc, r->text.c_str(), -1, text,
                 DrawText::SingleLine | DrawText::VCenter | DrawText::NoPrefix |
                     DrawText::EndEllipsis);
        // The old font goes back before the device context is released.
        selectObject(dc, oldFont);
        if (!l.sysBox.empty()) {
            button(dc, l.sysBox, false);
            glyph(dc, l.sysBox, Hit::SysMenu, false, false);
        }
        const std::pair<const Rect*, LResult> buttons[] = {
            {&l.closeBox, Hit::Close}, {&l.maxBox, Hit::MaxButton}, {&l.minBox, Hit::MinButton}};
        for (auto [b, which] : buttons) {
            if (b->empty())
                continue;
            // Only the button being tracked, with the pointer over it, matches here.
            bool pressed = r->ncPressed == which;
            button(dc, *b, pressed);
            glyph(dc, *b, which, r->maximized() || (which == Hit::MinButton && r->minimized()),
                  pressed);
        }
    }

    // The menu bar.
    if (!l.menuBar.empty()) {
        fillSolid(dc, l.menuBar, sysColorBgr(SysColorIndex::Menu));
        // If the handle has no menu record, the bar stays a plain filled strip.
        if (MenuRec* m = menuRec(r->menuBar)) {
            int width = l.menuBar.right - l.menuBar.left;
            // The items are laid out for the current width before they are painted, as the window
            // may have been resized since.
            layoutMenuBar(m, r->handle, width);
            int hilite = trackedBarItem(r->handle);
            paintMenuBar(m, dc, Point{l.menuBar.left, l.menuBar.top}, width, hilite, r->handle);
        }
    }

    // The window's own scroll bars.
    if (!l.vScroll.empty())
        paintScrollBar(dc, l.vScroll, true, r->vScroll, ScrollPart::None);
    if (!l.hScroll.empty())
        paintScrollBar(dc, l.hScroll, false, r->hScroll, ScrollPart::None);
    if (!l.sizeBox.empty())
        fillSolid(dc, l.sizeBox, sysColorBgr(SysColorIndex::BtnFace));
    releaseDc(r->handle, dc);
}

void frameChanged(WindowRec* r) {
    // A window on its way out hears of nothing more (its object may be going already).
    if (r->dying)
        return;
    // The handle is kept because the WindowPosChanged handler may destroy the window, leaving r
    // dangling.
    Window h = r->handle;
    if (!r->parent) {
        fillBackground(r);
    } else if (r->parent->visible()) {
        // The parent repaints the area under the child, so nothing of the old frame remains there.
        Rect whole = r->rect;
        invalidate(r->parent, &whole, true);
    }
    invalidate(r, nullptr, true);
    WindowPos pos{h,
                  nullptr,
                  r->rect.left,
                  r->rect.top,
                  r->rect.right - r->rect.left,
                  r->rect.bottom - r->rect.top,
                  Swp::NoMove | Swp::NoZOrder | Swp::NoActivate | Swp::FrameChanged};
    // pos lives on this stack frame, so the handler may use the pointer only during the send.
    send(r, Msg::WindowPosChanged, 0, reinterpret_cast<LParam>(&pos));
    if ((r = find(h)) != nullptr)
        paintNonClient(r);
}

LResult ncHitTest(WindowRec* r, Point screen) {
    Point o = windowOriginOnScreen(r);
    Rect box{0, 0, r->rect.right - r->rect.left, r->rect.bottom - r->rect.top};
    // With the window's origin at (100, 50), the screen point (110, 52) becomes (10, 2), which can
    // be compared with ncLayout's rectangles.
    Point p{screen.x - o.x, screen.y - o.y};
    if (!box.contains(p))
        return Hit::Nowhere;
    const NcLayout l = ncLayout(r);
    if (r->minimized()) {
        if (l.sysBox.contains(p))
            return Hit::SysMenu;
        return Hit::Caption;
    }
    // The client area comes first, so the corner zones below never take a point from it.
    if (l.client.contains(p))
        return Hit::Client;
    const int border = l.border;
    // A maximized window has no sizing edges, even with a thick frame.
    if ((r->style & Style::ThickFrame) && !r->maximized()) {
        // Corners reach a little along each edge, so they are easy to grab.
        constexpr int corner = 16;
        bool left = p.x < border, right = p.x >= box.right - border;
        bool top = p.y < border, bottom = p.y >= box.bottom - border;
        bool nearLeft = p.x < corner, nearRight = p.x >= box.right - corner;
        bool nearTop = p.y < corner, nearBottom = p.y >= box.bottom - corner;
        // Corners come before plain edges, since a corner point is on an edge too. With a border
        // of 4 in a large window, (10, 2) is TopLeft, (20, 2) is Top, and (10, 10) is neither and
        // goes on to the boxes below. When a window is so narrow that both corners reach a point,
        // the left one wins.
        if ((top && nearLeft) || (left && nearTop))
            return Hit::TopLeft;
        if ((top && nearRight) || (right && nearTop))
            return Hit::TopRight;
        if ((bottom && nearLeft) || (left && nearBottom))
            return Hit::BottomLeft;
        if ((bottom && nearRight) || (right && nearBottom))
            return Hit::BottomRight;
        if (left)
            return Hit::Left;
        if (right)
            return Hit::Right;
        if (top)
            return Hit::Top;
        if (bottom)
            return Hit::Bottom;
    }
    // The buttons lie inside the caption, so they must be tested before it.
    if (l.closeBox.contains(p))
        return Hit::Close;
    if (l.maxBox.contains(p))
        return Hit::MaxButton;
    if (l.minBox.contains(p))
        return Hit::MinButton;
    if (l.sysBox.contains(p))
        return Hit::SysMenu;
    if (l.caption.contains(p))
        return Hit::Caption;
    if (l.menuBar.contains(p))
        return Hit::Menu;
    if (l.vScroll.contains(p))
        return Hit::VScroll;
    if (l.hScroll.contains(p))
        return Hit::HScroll;
    // What remains is frame that cannot be dragged, or the square between the two scroll bars.
    return Hit::Border;
}

namespace {

WParam buttonCommand(const WindowRec* r, LResult hit) {
    switch (hit) {
    case Hit::Close:
        return SysCmd::Close;
    case Hit::MaxButton:
        // The command depends on the window's state when the button is let go, as this is called
        // after tracking.
        return r->maximized() ? SysCmd::Restore : SysCmd::Maximize;
    case Hit::MinButton:
        return r->minimized() ? SysCmd::Restore : SysCmd::Minimize;
    default:
        return 0;
    }
}

} // namespace

namespace {

// A caption button follows the mouse until the button goes up: drawn pressed while the
// pointer is over it, and acting when the button is let go there.
void trackCaptionButton(WindowRec* r, LResult which) {
    Window h = r->handle;
    r->ncPressed = which;
    paintNonClient(r);
    bool over = true;
    ModalOptions options;
    // The loop ends with Gone if a handler destroys this window. No owner is set, so none is
    // disabled or sent EnterIdle.
    options.window = h;
    options.capture = true;
    ModalLoop loop(options);
    ModalEnd end = loop.run([&](const Message& m) {
        // With the capture held, moves and releases can come as client or non-client messages, so
        // both kinds are watched.
        if (m.message == Msg::MouseMove || m.message == Msg::NcMouseMove ||
            m.message == Msg::LButtonUp || m.message == Msg::NcLButtonUp) {
            WindowRec* w = find(h);
            if (!w)
                return ModalStep::End;
            // The pointer's screen position serves both kinds of message, so their own coordinates
            // need no converting.
            over = ncHitTest(w, detail::mouseScreen()) == which;
            LResult shown = over ? which : 0;
            // Repaints only when the pointer crosses the button's edge, not on every move.
            if (w->ncPressed != shown) {
                w->ncPressed = shown;
                paintNonClient(w);
            }
            // Either release ends the loop, over the button or not; over then tells whether to
            // act.
            return m.message == Msg::MouseMove || m.message == Msg::NcMouseMove ? ModalStep::Handled
                                                                                : ModalStep::End;
        }
        // Other messages, timers and painting among them, go on as usual while the button is held.
        return ModalStep::Dispatch;
    });
    WindowRec* w = find(h);
    if (!w)
        return;
    // The button is drawn up again before the command goes out, since the command may close the
    // window or run for long.
    w->ncPressed = 0;
    paintNonClient(w);
    // over starts out true, so it counts only when a release ended the loop; a quit request sends
    // no command. run() has already released the capture, so the command's handler may take it.
    // The send comes last because w may not outlive it.
    if (end == ModalEnd::Done && over)
        send(w, Msg::SysCommand, buttonCommand(w, which), 0);
}

} // namespace

// Answers whether the press was dealt with here; other hits, such as the caption and the sizing
// edges, are left to the caller. Tracking may destroy the window, so r is not used after it.
bool ncButtonDown(WindowRec* r, LResult hit, Point screen) {
    switch (hit) {
    case Hit::Close:
    case Hit::MaxButton:
    case Hit::MinButton:
        trackCaptionButton(r, hit);
        return true;
    case Hit::SysMenu:
    case Hit::Menu:
        trackMouseMenu(r->handle, hit, screen);
        return true;
    case Hit::VScroll:
    case Hit::HScroll:
        trackScrollBarOf(r, hit == Hit::VScroll, screen);
        return true;
    default:
        return false;
    }
}

} // namespace plat::wm
