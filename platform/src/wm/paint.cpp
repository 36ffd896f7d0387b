// Update regions, painting, window surfaces and the desktop they are composed into.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "plat/desktop.h"
#include "plat/system.h"
#include "wm/nonclient.h"
#include "wm/wm.h"

namespace plat {

using namespace wm;

namespace wm {

void subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    Rect i = intersect(a, b);
    if (isEmpty(i)) {
        if (!isEmpty(a))
            out.push_back(a);
        return;
    }
    if (a.top < i.top)
        out.push_back(Rect{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom)
        out.push_back(Rect{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left)
        out.push_back(Rect{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right)
        out.push_back(Rect{i.right, i.top, a.right, i.bottom});
}

void subtractFrom(std::vector<Rect>& region, const Rect& b) {
    std::vector<Rect> out;
    for (const Rect& r : region)
        subtract(r, b, out);
    region.swap(out);
}

void addTo(std::vector<Rect>& region, const Rect& r) {
    if (isEmpty(r))
        return;
    // Keep the rectangles disjoint: add only what is not covered yet.
    std::vector<Rect> pieces{r};
    for (const Rect& have : region)
        subtractFrom(pieces, have);
    region.insert(region.end(), pieces.begin(), pieces.end());
}

Rect bounds(const std::vector<Rect>& region) {
    if (region.empty())
        return Rect{};
    Rect b = region.front();
    for (const Rect& r : region) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

namespace {

Rect clientBox(const WindowRec* r) {
    Rect c = clientRectOf(r);
    return Rect{0, 0, c.right - c.left, c.bottom - c.top};
}

std::uint32_t classBackground(const WindowRec* r) {
    return r->cls ? r->cls->cls.background : noBackground;
}

// The solid fill that erasing and unpainted surfaces use; the one place pixels are written
// outside the drawing layer.
void fillSurface(WindowRec* top, const Rect& r, std::uint32_t color) {
    Rect c = intersect(r, Rect{0, 0, top->surfaceW, top->surfaceH});
    if (!isEmpty(c))
        screenChanged();
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = top->surface.data() + static_cast<std::size_t>(y) * top->surfaceW;
        std::fill(row + c.left, row + c.right, color);
    }
}

} // namespace

void invalidate(WindowRec* r, const Rect* client, bool erase) {
    Rect box = clientBox(r);
    Rect target = client ? intersect(*client, box) : box;
    if (isEmpty(target))
        return;
    std::vector<Rect> add{target};
    bool clip = r->style & Style::ClipChildren;
    for (WindowRec* c : r->children) {
        if (!c->visible())
            continue;
        if (clip) {
            subtractFrom(add, c->rect);
        } else {
            // Painting the parent covers the child, so the child paints again after it.
            Rect cc = clientRectOf(c);
            Rect over = intersect(target, cc);
            if (!isEmpty(over)) {
                Rect local = offset(over, -cc.left, -cc.top);
                invalidate(c, &local, erase);
            }
        }
    }
    for (const Rect& a : add)
        addTo(r->update, a);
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
    fillSurface(r, Rect{0, 0, r->surfaceW, r->surfaceH}, sysColor(SysColor::ButtonFace));
    std::uint32_t bg = classBackground(r);
    if (bg != noBackground) {
        Point o = clientOriginInSurface(r);
        Rect c = clientBox(r);
        fillSurface(r, offset(c, o.x, o.y), bg);
    }
    paintNonClient(r);
}

void forgetPaint(WindowRec* r) {
    r->update.clear();
    r->erase = false;
}

std::vector<Rect> visibleClip(const WindowRec* r) {
    Point o = clientOriginInSurface(r);
    std::vector<Rect> clip{offset(clientBox(r), o.x, o.y)};
    if (r->style & Style::ClipChildren) {
        for (const WindowRec* c : r->children) {
            if (c->visible())
                subtractFrom(clip, offset(c->rect, o.x, o.y));
        }
    }
    clipToAncestors(r, clip);
    return clip;
}

std::vector<Rect> frameClip(const WindowRec* r) {
    Point o = windowOriginInSurface(r);
    std::vector<Rect> clip{
        Rect{o.x, o.y, o.x + r->rect.right - r->rect.left, o.y + r->rect.bottom - r->rect.top}};
    subtractFrom(clip, offset(clientRectOf(r), o.x - r->rect.left, o.y - r->rect.top));
    clipToAncestors(r, clip);
    return clip;
}

Point windowOriginInSurface(const WindowRec* r) {
    const WindowRec* top = topOf(const_cast<WindowRec*>(r));
    Point o = windowOriginOnScreen(r);
    return Point{o.x - top->rect.left, o.y - top->rect.top};
}

void clipToAncestors(const WindowRec* r, std::vector<Rect>& clip) {
    // Each ancestor's client area bounds it, and siblings above it (or above an ancestor)
    // cover it.
    for (const WindowRec* at = r; at->parent; at = at->parent) {
        const WindowRec* p = at->parent;
        Point po = clientOriginInSurface(p);
        Rect pc = offset(clientBox(p), po.x, po.y);
        for (Rect& c : clip)
            c = intersect(c, pc);
        clip.erase(
            std::remove_if(clip.begin(), clip.end(), [](const Rect& c) { return isEmpty(c); }),
            clip.end());
        for (const WindowRec* s : p->children) {
            if (s == at)
                break;
            if (s->visible())
                subtractFrom(clip, offset(s->rect, po.x, po.y));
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
        subtractFrom(rec->update, *r);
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
    return r ? bounds(r->update) : Rect{};
}

// ---- Painting ----

PaintInfo beginPaint(Window window) {
    PaintInfo info;
    WindowRec* r = findOrFail(window);
    if (!r)
        return info;
    info.region = r->update;
    info.paint = bounds(r->update);
    bool erase = r->erase;
    forgetPaint(r);
    Point o = clientOriginInSurface(r);
    std::vector<Rect> clip = visibleClip(r);
    std::vector<Rect> paintClip;
    for (const Rect& u : info.region) {
        Rect s = offset(u, o.x, o.y);
        for (const Rect& c : clip) {
            Rect i = intersect(s, c);
            if (!isEmpty(i))
                paintClip.push_back(i);
        }
    }
    r->paintClip = std::move(paintClip);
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
    screenChanged();
    if (WindowRec* r = find(window)) {
        r->painting = false;
        r->paintClip.clear();
    }
}

void updateWindow(Window window) {
    WindowRec* r = findOrFail(window);
    if (r && !r->update.empty() && visibleOnScreen(r))
        send(r, Msg::Paint, 0, 0);
}

Surface windowFrameSurface(Window window) {
    Surface s;
    WindowRec* r = findOrFail(window);
    if (!r)
        return s;
    WindowRec* top = topOf(r);
    s.pixels = top->surface.data();
    s.width = top->surfaceW;
    s.height = top->surfaceH;
    s.stride = top->surfaceW;
    s.origin = windowOriginInSurface(r);
    s.clip = frameClip(r);
    return s;
}

Surface windowSurface(Window window) {
    Surface s;
    WindowRec* r = findOrFail(window);
    if (!r)
        return s;
    WindowRec* top = topOf(r);
    s.pixels = top->surface.data();
    s.width = top->surfaceW;
    s.height = top->surfaceH;
    s.stride = top->surfaceW;
    s.origin = clientOriginInSurface(r);
    s.clip = r->painting ? r->paintClip : visibleClip(r);
    return s;
}

void fillClientRect(Window window, const Rect& rect, std::uint32_t color) {
    WindowRec* r = findOrFail(window);
    if (!r)
        return;
    Surface s = windowSurface(window);
    WindowRec* top = topOf(r);
    Rect target = offset(rect, s.origin.x, s.origin.y);
    for (const Rect& c : s.clip)
        fillSurface(top, intersect(target, c), color);
}

// ---- The desktop ----

namespace {

Framebuffer& framebuffer() {
    static Framebuffer fb;
    return fb;
}

bool g_screenChanged = true;

} // namespace

void screenChanged() {
    g_screenChanged = true;
}

void presentIfChanged() {
    if (!g_screenChanged || !backend())
        return;
    g_screenChanged = false;
    presentDesktop();
}

Point screenSize() {
    ScreenInfo s = screenInfo();
    return Point{s.width, s.height};
}

Rect workArea() {
    return screenInfo().workArea;
}

const Framebuffer& composeDesktop() {
    Framebuffer& fb = framebuffer();
    Point size = screenSize();
    fb.width = size.x;
    fb.height = size.y;
    fb.pixels.assign(static_cast<std::size_t>(fb.width) * fb.height, sysColor(SysColor::Desktop));
    const auto& tops = topLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const WindowRec* t = *it;
        if (!t->visible())
            continue;
        Rect on = intersect(t->rect, Rect{0, 0, fb.width, fb.height});
        for (int y = on.top; y < on.bottom; ++y) {
            const std::uint32_t* src = t->surface.data() +
                                       static_cast<std::size_t>(y - t->rect.top) * t->surfaceW +
                                       (on.left - t->rect.left);
            std::copy(src, src + (on.right - on.left),
                      fb.pixels.data() + static_cast<std::size_t>(y) * fb.width + on.left);
        }
    }
    return fb;
}

void presentDesktop() {
    Backend* b = backend();
    if (!b)
        return;
    const Framebuffer& fb = composeDesktop();
    b->present(Rect{0, 0, fb.width, fb.height}, fb.pixels.data(), fb.width);
}

} // namespace plat
