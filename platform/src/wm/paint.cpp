// Update regions, painting, window surfaces and the desktop they are composed into.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "plat/desktop.h"
#include "plat/system.h"
#include "wm/damage.h"
#include "wm/nonclient.h"
#include "wm/wm.h"

namespace plat {

using namespace wm;

namespace wm {

namespace {

Rect clientBox(const WindowRec* r) {
    Rect c = clientRectOf(r);
    return Rect{0, 0, c.width(), c.height()};
}

std::uint32_t classBackground(const WindowRec* r) {
    return r->cls ? r->cls->cls.background : noBackground;
}

// The solid fill that erasing and unpainted surfaces use; the one place pixels are written
// outside the drawing layer.
void fillSurface(WindowRec* top, const Rect& r, std::uint32_t color) {
    Rect c = r.intersect(Rect{0, 0, top->surfaceW, top->surfaceH});
    if (!c.empty())
        surfaceChanged(top->handle, c);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = top->surface.data() + static_cast<std::size_t>(y) * top->surfaceW;
        std::fill(row + c.left, row + c.right, color);
    }
}

} // namespace

void invalidate(WindowRec* r, const Rect* client, bool erase) {
    Rect box = clientBox(r);
    Rect target = client ? client->intersect(box) : box;
    if (target.empty())
        return;
    Region add{target};
    bool clip = r->style & Style::ClipChildren;
    for (WindowRec* c : r->children) {
        if (!c->visible())
            continue;
        if (clip) {
            region::subtract(add, c->rect);
        } else {
            // Painting the parent covers the child, so the child paints again after it.
            Rect cc = clientRectOf(c);
            Rect over = target.intersect(cc);
            if (!over.empty()) {
                Rect local = over.offset(-cc.left, -cc.top);
                invalidate(c, &local, erase);
            }
        }
    }
    for (const Rect& a : add)
        region::add(r->update, a);
    if (!add.empty())
        r->erase = r->erase || erase;
}

void resizeSurface(WindowRec* r) {
    if (r->parent)
        return;
    std::vector<std::uint32_t> old;
    old.swap(r->surface);
    int oldW = r->surfaceW, oldH = r->surfaceH;
    Point oldOrigin{0, 0};
    if (!old.empty()) {
        // The client origin before the change is what it is now unless the frame changed;
        // frames change with styles, which repaint the window anyway.
        oldOrigin = clientOriginInSurface(r);
    }
    r->surfaceW = std::max(r->rect.right - r->rect.left, 0);
    r->surfaceH = std::max(r->rect.bottom - r->rect.top, 0);
    r->surface.assign(static_cast<std::size_t>(r->surfaceW) * r->surfaceH, 0);
    fillBackground(r);
    if (old.empty())
        return;
    // Keep what was painted in the client area.
    Point o = clientOriginInSurface(r);
    Rect c = clientRectOf(r);
    int w = c.right - c.left, h = c.bottom - c.top;
    for (int y = 0; y < h; ++y) {
        int sy = oldOrigin.y + y;
        if (sy >= oldH)
            break;
        for (int x = 0; x < w; ++x) {
            int sx = oldOrigin.x + x;
            if (sx >= oldW)
                break;
            r->surface[static_cast<std::size_t>(o.y + y) * r->surfaceW + o.x + x] =
                old[static_cast<std::size_t>(sy) * oldW + sx];
        }
    }
}

void fillBackground(WindowRec* r) {
    if (r->parent)
        return;
    fillSurface(r, Rect{0, 0, r->surfaceW, r->surfaceH}, sysColorXrgb(SysColor::ButtonFace));
    std::uint32_t bg = classBackground(r);
    if (bg != noBackground) {
        Point o = clientOriginInSurface(r);
        Rect c = clientBox(r);
        fillSurface(r, c.offset(o.x, o.y), bg);
    }
    paintNonClient(r);
}

void forgetPaint(WindowRec* r) {
    r->update.clear();
    r->erase = false;
}

Region visibleClip(const WindowRec* r) {
    Point o = clientOriginInSurface(r);
    Region clip{clientBox(r).offset(o.x, o.y)};
    if (r->style & Style::ClipChildren) {
        for (const WindowRec* c : r->children) {
            if (c->visible())
                region::subtract(clip, c->rect.offset(o.x, o.y));
        }
    }
    clipToAncestors(r, clip);
    return clip;
}

Region frameClip(const WindowRec* r) {
    Point o = windowOriginInSurface(r);
    Region clip{Rect{0, 0, r->rect.width(), r->rect.height()}.offset(o.x, o.y)};
    region::subtract(clip, clientRectOf(r).offset(o.x - r->rect.left, o.y - r->rect.top));
    clipToAncestors(r, clip);
    return clip;
}

void windowChanged(const WindowRec* r) {
    Point o = windowOriginOnScreen(r);
    screenChanged(Rect{0, 0, r->rect.width(), r->rect.height()}.offset(o.x, o.y));
}

Point windowOriginInSurface(const WindowRec* r) {
    const WindowRec* top = topOf(const_cast<WindowRec*>(r));
    Point o = windowOriginOnScreen(r);
    return Point{o.x - top->rect.left, o.y - top->rect.top};
}

void clipToAncestors(const WindowRec* r, Region& clip) {
    // Each ancestor's client area bounds it, and siblings above it (or above an ancestor)
    // cover it.
    for (const WindowRec* at = r; at->parent; at = at->parent) {
        const WindowRec* p = at->parent;
        Point po = clientOriginInSurface(p);
        region::clip(clip, clientBox(p).offset(po.x, po.y));
        for (const WindowRec* s : p->children) {
            if (s == at)
                break;
            // A transparent sibling (a group box's frame) lets what lies below it show.
            if (s->visible() && !(s->exStyle & ExStyle::Transparent))
                region::subtract(clip, s->rect.offset(po.x, po.y));
        }
    }
}

} // namespace wm

// ---- Invalidation ----

void invalidateRect(Window window, const Rect* r, bool erase) {
    if (WindowRec* rec = findOrFail(window))
        invalidate(rec, r, erase);
}

void validateRect(Window window, const Rect* r) {
    WindowRec* rec = findOrFail(window);
    if (!rec)
        return;
    if (!r)
        forgetPaint(rec);
    else
        region::subtract(rec->update, *r);
    if (rec->update.empty())
        rec->erase = false;
}

void invalidateWindow(Window window) {
    invalidateRect(window, nullptr, true);
}

void validateWindow(Window window) {
    validateRect(window, nullptr);
}

bool needsPaint(Window window) {
    WindowRec* r = find(window);
    return r && !r->update.empty();
}

std::vector<Rect> updateRegion(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? r->update : std::vector<Rect>{};
}

Rect updateRect(Window window) {
    WindowRec* r = findOrFail(window);
    return r ? region::bounds(r->update) : Rect{};
}

// ---- Painting ----

PaintInfo beginPaint(Window window) {
    PaintInfo info;
    WindowRec* r = findOrFail(window);
    if (!r)
        return info;
    info.region = r->update;
    info.paint = region::bounds(r->update);
    bool erase = r->erase;
    forgetPaint(r);
    Point o = clientOriginInSurface(r);
    Region update = info.region;
    region::offset(update, o.x, o.y);
    r->paintClip = region::intersect(update, visibleClip(r));
    r->painting = true;
    // A child's frame and scroll bars lie in its parent's client area, which may have been
    // painted over them.
    if (r->parent)
        paintNonClient(r);
    if (erase) {
        LResult erased = send(r, Msg::EraseBkgnd, 0, 0);
        info.erase = erased == 0;
    }
    return info;
}

void endPaint(Window window, const PaintInfo&) {
    if (WindowRec* r = find(window)) {
        surfaceChanged(window, region::bounds(r->paintClip));
        r->painting = false;
        r->paintClip.clear();
    }
}

void updateWindow(Window window) {
    WindowRec* r = findOrFail(window);
    if (r && !r->update.empty() && visibleOnScreen(r))
        send(r, Msg::Paint, 0, 0);
}

namespace {

// The pixels of r's top-level window, seen from origin through clip.
Surface surfaceOf(WindowRec* r, Point origin, Region clip) {
    WindowRec* top = topOf(r);
    Surface s;
    s.pixels = top->surface.data();
    s.width = top->surfaceW;
    s.height = top->surfaceH;
    s.stride = top->surfaceW;
    s.origin = origin;
    s.clip = std::move(clip);
    return s;
}

} // namespace

Surface windowFrameSurface(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return Surface();
    return surfaceOf(r, windowOriginInSurface(r), frameClip(r));
}

Surface windowSurface(Window window) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return Surface();
    return surfaceOf(r, clientOriginInSurface(r), r->painting ? r->paintClip : visibleClip(r));
}

void fillClientRect(Window window, const Rect& rect, std::uint32_t color) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return;
    Surface s = windowSurface(window);
    WindowRec* top = topOf(r);
    Rect target = rect.offset(s.origin.x, s.origin.y);
    for (const Rect& c : s.clip)
        fillSurface(top, target.intersect(c), color);
}

// ---- The desktop ----

namespace {

// A visible top-level window as it was composed: which one, and where.
struct Placed {
    Window handle;
    Rect rect;
    bool operator==(const Placed&) const = default;
};

// The composed screen and what it is behind: what was composed since it last changed, what
// was shown since.
struct Screen {
    Framebuffer fb;
    std::uint32_t background = 0;
    std::vector<Placed> placed; // bottom of the z-order first
    Damage toCompose;
    Damage toShow;
    // Drawing reports every span, often every pixel, it writes: a run of them that meet in one
    // window is gathered here and marked as one box when the run ends or the screen is composed.
    Window drawnIn = nullptr;
    Rect drawn;
};

Screen& screen() {
    static Screen s;
    return s;
}

std::vector<Placed> placedNow() {
    std::vector<Placed> out;
    const auto& tops = topLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if ((*it)->visible())
            out.push_back(Placed{(*it)->handle, (*it)->rect});
    return out;
}

// Windows shown, hidden, moved, sized, raised or gone since the last composition: the screen
// from the lowest one that differs upwards may differ, under those windows' old and new places.
void damageLayout(Screen& s) {
    std::vector<Placed> now = placedNow();
    if (now == s.placed)
        return;
    std::size_t same = 0;
    while (same < now.size() && same < s.placed.size() && now[same] == s.placed[same])
        ++same;
    for (std::size_t i = same; i < s.placed.size(); ++i)
        screenChanged(s.placed[i].rect);
    for (std::size_t i = same; i < now.size(); ++i)
        screenChanged(now[i].rect);
    s.placed = std::move(now);
}

// Marks the run of drawing gathered so far as changed on the screen.
void markDrawn(Screen& s) {
    if (s.drawn.empty())
        return;
    if (WindowRec* r = find(s.drawnIn)) {
        const WindowRec* top = topOf(r);
        if (top->visible())
            screenChanged(s.drawn.offset(top->rect.left, top->rect.top));
    }
    s.drawnIn = nullptr;
    s.drawn = Rect{};
}

// Composes the part r of the screen anew.
void composeRect(Framebuffer& fb, std::uint32_t background, const Rect& area) {
    Rect r = area.intersect(Rect{0, 0, fb.width, fb.height});
    if (r.empty())
        return;
    // The desktop colour: one row filled, then copied down (an element-wise fill of a large
    // part was most of a frame's cost in an unoptimised build).
    const std::size_t span = static_cast<std::size_t>(r.right - r.left);
    std::uint32_t* first = fb.pixels.data() + static_cast<std::size_t>(r.top) * fb.width + r.left;
    std::fill_n(first, span, background);
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(fb.pixels.data() + static_cast<std::size_t>(y) * fb.width + r.left, first,
                    span * sizeof(std::uint32_t));
    const auto& tops = topLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const WindowRec* t = *it;
        if (!t->visible())
            continue;
        Rect on = t->rect.intersect(r);
        for (int y = on.top; y < on.bottom; ++y) {
            const std::uint32_t* src = t->surface.data() +
                                       static_cast<std::size_t>(y - t->rect.top) * t->surfaceW +
                                       (on.left - t->rect.left);
            std::copy(src, src + (on.right - on.left),
                      fb.pixels.data() + static_cast<std::size_t>(y) * fb.width + on.left);
        }
    }
}

} // namespace

void screenChanged() {
    Screen& s = screen();
    Rect all{0, 0, std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};
    s.toCompose.addAll(all);
    s.toShow.addAll(all);
}

void screenChanged(const Rect& onScreen) {
    Screen& s = screen();
    s.toCompose.add(onScreen);
    s.toShow.add(onScreen);
}

void surfaceChanged(Window window, const Rect& inSurface) {
    if (inSurface.empty())
        return;
    Screen& s = screen();
    if (window == s.drawnIn && !s.drawn.empty() && meets(s.drawn, inSurface)) {
        s.drawn = s.drawn.unite(inSurface);
        return;
    }
    markDrawn(s);
    s.drawnIn = window;
    s.drawn = inSurface;
}

void presentIfChanged() {
    Backend* b = backend();
    if (!b)
        return;
    Screen& s = screen();
    const Framebuffer& fb = composeDesktop();
    if (s.toShow.empty())
        return;
    Rect all{0, 0, fb.width, fb.height};
    for (const Rect& r : s.toShow.boxes()) {
        Rect shown = r.intersect(all);
        if (!shown.empty())
            b->present(shown, fb.pixels.data(), fb.width);
    }
    s.toShow.clear();
}

Point screenSize() {
    ScreenInfo s = screenInfo();
    return Point{s.width, s.height};
}

Rect workArea() {
    return screenInfo().workArea;
}

const Framebuffer& composeDesktop() {
    Screen& s = screen();
    Framebuffer& fb = s.fb;
    Point size = screenSize();
    std::uint32_t background = sysColorXrgb(SysColor::Desktop);
    if (fb.width != size.x || fb.height != size.y || background != s.background) {
        fb.width = size.x;
        fb.height = size.y;
        fb.pixels.assign(static_cast<std::size_t>(fb.width) * fb.height, background);
        s.background = background;
        screenChanged();
    }
    markDrawn(s);
    damageLayout(s);
    for (const Rect& r : s.toCompose.boxes())
        composeRect(fb, background, r);
    s.toCompose.clear();
    return fb;
}

void presentDesktop() {
    Backend* b = backend();
    if (!b)
        return;
    const Framebuffer& fb = composeDesktop();
    b->present(Rect{0, 0, fb.width, fb.height}, fb.pixels.data(), fb.width);
    screen().toShow.clear();
}

} // namespace plat
