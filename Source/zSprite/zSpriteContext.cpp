/*
 * Keeps sprites in a doubly linked list sorted by priority between two sentinels, and paints them
 * into a bitmap that is then copied to the window. Insertions, removals and sprite changes gather
 * in one dirty rectangle, which update() repaints from the lowest priority up and then empties.
 * While there are animators, the idle callback moves them all to one common time and updates once
 * at the end. Window and bitmap coordinates differ by m_origin and the corner of m_bounds.
 */
#include "zSpriteContext.h"

#include <algorithm>

#include "z8BitMemImage.h"
#include "zAnimator.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zError.h"
#include "zGraphics.h"
#include "zTimer.h"
#include "zWindow.h"

namespace {
[[noreturn]] void fail(const char* message) {
    throw zError(message, 0, __FILE__, __LINE__);
}

zWindow* required(zWindow* window) {
    if (!window)
        fail("Must have attached window for this sprite context");
    return window;
}
} // namespace

void zSpriteContext::init() {
    // An empty list is the two sentinels linked together, so the walks need no null checks.
    m_low.m_next = &m_high;
    m_high.m_prev = &m_low;
    m_cursor = &m_low;
    if (m_bitmap) {
        m_size = m_bitmap->getSize();
        m_bounds = zRect(0, 0, m_size.width, m_size.height);
    }
}

zSpriteContext::zSpriteContext(z8BitMemImage* image, zWindow* window) {
    // The checks come before use(), so a refused argument leaves no use of the bitmap behind.
    m_window = required(window);
    if (!image)
        fail("Missing bitmap for sprite context");
    m_bitmap = image->use();
    m_graphics = image->getGraphics();
    init();
}

zSpriteContext::zSpriteContext(zBitMap* bitmap, zGraphics* graphics, zWindow* window) {
    m_window = required(window);
    if (!bitmap)
        fail("Missing bitmap for sprite context");
    m_bitmap = bitmap->use();
    m_graphics = graphics;
    init();
}

zSpriteContext::zSpriteContext(zWindow* window) {
    // Without a bitmap update() returns early and the dirty area goes on growing until setBitMap
    // supplies one.
    m_window = required(window);
    init();
}

zSpriteContext::zSpriteContext(zBitMap* bitmap) {
    // Without a window update() still paints the bitmap but copies it nowhere.
    if (!bitmap)
        fail("Missing bitmap for sprite context");
    m_bitmap = bitmap->use();
    init();
}

zSpriteContext::~zSpriteContext() {
    remove(-32766, 32766);
    // Sprites outside the range (callers' mistakes) must not keep pointers into this
    // context.
    while (m_low.m_next != &m_high)
        remove(m_low.m_next);
    // Animators still listed are not deleted here, just marked as no longer running and dropped.
    for (zAnimator* a : m_animators)
        a->m_running = false;
    m_animators.clear();
    if (zApp* app = zApp::getCurrentApp())
        app->unregisterIdle(this);
    if (m_bitmap)
        m_bitmap->free();
}

void zSpriteContext::insert(zSprite* sprite) {
    int p = sprite->getPriority();
    // The search starts at the place of the last insertion, so sprites added in rising priority
    // take a step or none. It ends on the last sprite with a lower priority: among 10, 20, 20 a
    // new 20 is linked after the 10, ahead of its equals.
    if (m_cursor->m_priority < p) {
        while (m_cursor->m_next->m_priority < p)
            m_cursor = m_cursor->m_next;
    } else {
        while (m_cursor->m_priority >= p)
            m_cursor = m_cursor->m_prev;
    }
    sprite->link(this, m_cursor);
    ++m_count;
    m_dirty |= sprite->getBounds();
}

void zSpriteContext::remove(zSprite* sprite) {
    zSprite* cursor = m_cursor;
    // The cursor must leave the sprite before delink clears m_next. The next node always exists
    // for a linked sprite, if need be the high sentinel.
    if (m_cursor == sprite)
        m_cursor = sprite->m_next;
    try {
        sprite->delink(this);
    } catch (...) {
        // The sprite was not in this context, so the cursor must not stay on a neighbour from
        // elsewhere.
        m_cursor = cursor;
        throw;
    }
    --m_count;
    m_dirty |= sprite->getBounds();
}

void zSpriteContext::remove(int low, int high) {
    zSprite* s = m_low.m_next;
    while (s != &m_high && s->m_priority < low)
        s = s->m_next;
    while (s != &m_high && s->m_priority <= high) {
        // Read before the delete, because the sprite's destructor calls remove(sprite) on this
        // context and unlinks itself.
        zSprite* next = s->m_next;
        delete s;
        s = next;
    }
}

zSprite* zSpriteContext::findSprite(const zPoint& point, int minPriority, bool ignoreTransparency) {
    // Goes from the top of the drawing order down, so the sprite painted last wins, and stops at
    // the first priority below the minimum. The bounds are tested first to spare the pixel test.
    for (zSprite* s = m_high.m_prev; s != &m_low && s->m_priority >= minPriority; s = s->m_prev) {
        if (s->getVisibleBounds().hasPoint(point) && (ignoreTransparency || s->isSolid(point)))
            return s;
    }
    return nullptr;
}

zSprite* zSpriteContext::findSprite(long id) {
    // When several sprites share the id, the one highest in the drawing order is returned.
    for (zSprite* s = m_high.m_prev; s != &m_low; s = s->m_prev) {
        if (s->getId() == id)
            return s;
    }
    return nullptr;
}

zSprite** zSpriteContext::getSprites(int& count, int low, int high) {
    count = 0;
    for (zSprite* s = m_low.m_next; s != &m_high; s = s->m_next) {
        if (s->m_priority >= low && s->m_priority <= high)
            ++count;
    }
    // Room for at least one entry, so that an empty result is still an array, holding a single
    // null. Nothing here keeps the pointer; the array is the caller's to release.
    auto** out = static_cast<zSprite**>(
        zApp::malloc(static_cast<int>(sizeof(zSprite*)) * std::max(count, 1)));
    if (!out)
        throw zError("Out of memory", 0, __FILE__, __LINE__);
    int i = 0;
    for (zSprite* s = m_low.m_next; s != &m_high; s = s->m_next) {
        if (s->m_priority >= low && s->m_priority <= high)
            out[i++] = s;
    }
    if (count == 0)
        out[0] = nullptr;
    return out;
}

void zSpriteContext::update() {
    if (m_dirty.isEmpty() || !m_bitmap)
        return;
    // Rising priority order lets higher sprites paint over lower ones. Nothing is erased first, so
    // pixels that no sprite covers keep what the bitmap held.
    for (zSprite* s = m_low.m_next; s != &m_high; s = s->m_next) {
        if (!s->m_visible)
            continue;
        // A fresh rectangle for each sprite, since draw may narrow it to the sprite's constraint
        // and m_dirty must stay whole for the others.
        zRect a = s->getBounds();
        a &= m_dirty;
        if (!a.isEmpty())
            s->draw(m_bitmap, a);
    }
    if (m_window) {
        if (zGraphics* g = m_window->getGraphics()) {
            update(g, m_dirty);
            delete g;
        }
    }
    m_dirty = zRect();
}

void zSpriteContext::update(zGraphics* target, zRect area) {
    if (!m_graphics || !target)
        return;
    area &= m_bounds;
    if (area.isEmpty())
        return;
    // The same sum as translate2Window: with origin x 100 and bounds starting at 20, an area
    // starting at 30 lands at 110.
    zPoint to(m_origin.x - m_bounds.left + area.left, m_origin.y - m_bounds.top + area.top);
    target->copyImage(m_graphics, area, to);
}

void zSpriteContext::setBitMap(zBitMap* bitmap) {
    if (!bitmap)
        fail("Missing bitmap for sprite context");
    // Taken before the old one is released, so passing the current bitmap again does not destroy
    // it.
    zBitMap* taken = bitmap->use();
    if (m_bitmap)
        m_bitmap->free();
    m_bitmap = taken;
    // The graphics belonged to the old bitmap. Until setGraphics is called, which is allowed again
    // now, updates paint the bitmap but copy nothing to the window.
    m_graphics = nullptr;
    m_size = m_bitmap->getSize();
    // Any smaller bounds set through setBounds are lost here.
    m_bounds = zRect(0, 0, m_size.width, m_size.height);
    m_dirty |= m_bounds;
}

zBitMap* zSpriteContext::getBitMap() const {
    return m_bitmap ? m_bitmap->use() : nullptr;
}

void zSpriteContext::setGraphics(zGraphics* graphics) {
    if (m_graphics)
        fail("Graphics context already setup");
    m_graphics = graphics;
}

void zSpriteContext::setBounds(const zRect& r) {
    // The right and bottom edges may equal the size: on a 640 wide bitmap 640 is accepted and 641
    // throws.
    if (r.left < 0 || r.top < 0 || r.right > m_size.width || r.bottom > m_size.height)
        fail("Bounds of sprite context must be all or subset of total area");
    m_bounds = r;
}

zSize zSpriteContext::getDisplaySize() const {
    if (!m_bitmap || m_bounds.isEmpty())
        return zSize(0, 0);
    return zSize(m_bounds.width(), m_bounds.height());
}

// The inverse of translate2Window: with origin x 100 and bounds starting at 20, window x 110 is
// context x 30.
zPoint zSpriteContext::translate2Context(zPoint p) const {
    return zPoint(p.x - m_origin.x + m_bounds.left, p.y - m_origin.y + m_bounds.top);
}

zPoint zSpriteContext::translate2Window(zPoint p) const {
    return zPoint(p.x + m_origin.x - m_bounds.left, p.y + m_origin.y - m_bounds.top);
}

void zSpriteContext::addAnimator(zAnimator* animator) {
    if (m_animators.empty() && !m_idleRegistered) {
        if (zApp* app = zApp::getCurrentApp()) {
            app->registerIdle(this);
            m_idleRegistered = true;
        }
    }
    m_animators.push_back(animator);
    // Tells a running onIdle that its walk of the list is out of date; removeAnimator does the
    // same.
    m_animatorsChanged = true;
}

void zSpriteContext::removeAnimator(zAnimator* animator) {
    m_animators.remove(animator);
    m_animatorsChanged = true;
    // The last animator to go ends the idle calls, and the next one added registers again.
    if (m_animators.empty() && m_idleRegistered) {
        m_idleRegistered = false;
        if (zApp* app = zApp::getCurrentApp())
            app->unregisterIdle(this);
    }
}

void zSpriteContext::onIdle(unsigned long) {
    unsigned long serial = ++m_passSerial;
    // One time for the whole pass, restarts included, so all animators move to the same moment.
    std::uint32_t now = zTimer::getCurTime();
    bool moved = false;
    bool again = true;
    while (again) {
        again = false;
        m_animatorsChanged = false;
        for (auto it = m_animators.begin(); it != m_animators.end();) {
            auto next = std::next(it);
            moved |= (*it)->updatePosition(now);
            // Tested before the flag below, because a nested pass resets that flag and could hide
            // a change to the list.
            if (m_passSerial != serial) {
                // A pass ran inside that call (a modal loop opened by a step): it has moved
                // everything to a later time and updated; this one must not move anything
                // back, nor walk a list that has changed under it.
                if (moved)
                    update();
                return;
            }
            // The step may have erased the node that next points to, so the walk starts over. If B
            // among A, B, C removes itself, A is called again with the same time, then C.
            if (m_animatorsChanged) {
                again = true;
                break;
            }
            it = next;
        }
    }
    // One repaint for all the moves of the pass, and none when nothing moved.
    if (moved)
        update();
}
