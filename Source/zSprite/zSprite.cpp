/*
 * Keeps a sprite's bitmap, clip, transform and bounding box in step and reports the areas to
 * redraw to its context. A change of clip or bitmap first lifts the transform, sizes the plain
 * bounds from the new clip, then applies the transform again. The context calls link and delink to
 * hold the sprite in its priority list, and draw and isSolid when it paints or hit tests. A
 * visible sprite must have a bitmap, which link checks.
 */
#include "zSprite.h"

#include "zBitMap.h"
#include "zError.h"
#include "zSpriteContext.h"
#include "zSpriteGroup.h"

namespace {
// One step beyond the sprite priorities at both ends, so the walks in zSpriteContext::insert stop
// at a sentinel without an end check.
constexpr int kSentinelPriority = 32767;
} // namespace

zSprite::zSprite(const zBitMap* bitmap, int priority, long id, const zPoint& position,
                 zSpriteContext* context)
    : zAnimObject(nullptr, id), m_priority(priority) {
    if (bitmap) {
        m_bitmap = bitmap->use();
        zSize s = bitmap->getSize();
        m_clip = zRect(0, 0, s.width, s.height);
        m_visible = true;
    }
    // Set before the insertion below, because the context adds getBounds() to its dirty area
    // there.
    m_bounds =
        zRect(position.x, position.y, position.x + m_clip.width(), position.y + m_clip.height());
    if (context) {
        try {
            context->insert(this);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the use taken above is given
            // back here.
            if (m_bitmap)
                m_bitmap->free();
            throw;
        }
    }
}

zSprite::zSprite(bool high)
    : zAnimObject(nullptr, 0), m_priority(high ? kSentinelPriority : -kSentinelPriority) {}

zSprite::~zSprite() {
    if (m_group)
        m_group->remove(this);
    if (zSpriteContext* c = getContext()) {
        try {
            c->remove(this);
        } catch (const zError&) {
            // Only a sprite of another context fails here, which getContext rules out.
        }
    }
    if (m_bitmap)
        m_bitmap->free();
}

zRect zSprite::getBounds() {
    return m_visible ? m_bounds : zRect();
}

// While a transform is applied this is the corner of the transformed box, not the corner the
// picture had before it.
zPoint zSprite::getPosition() {
    return zPoint(m_bounds.left, m_bounds.top);
}

// Unlike getBounds(), this keeps its value while the sprite is hidden.
zSize zSprite::getSize() const {
    return zSize(m_bounds.width(), m_bounds.height());
}

zRect zSprite::getVisibleBounds() {
    zRect r = getBounds();
    if (!m_constraint.isEmpty())
        r &= m_constraint;
    return r;
}

zAnimObject* zSprite::pickObject(const zPoint&) {
    return nullptr;
}

// Marks the bounds as they are at the moment of the call, hence the calls on both sides of a
// change: the first covers the place left, the second the place taken.
void zSprite::changed() {
    if (m_visible && getContext())
        getContext()->addDirty(m_bounds);
}

void zSprite::setVisible(bool visible) {
    if (visible == m_visible || !m_bitmap)
        return;
    m_visible = visible;
    // Not changed(), which skips hidden sprites and so would leave a sprite just hidden on the
    // screen.
    if (getContext())
        getContext()->addDirty(m_bounds);
}

void zSprite::setPosition(const zPoint& p) {
    changed();
    // Moving by a difference keeps the size and also leaves a transform intact, since m_shift is
    // relative to the bounds.
    m_bounds += zPoint(p.x - m_bounds.left, p.y - m_bounds.top);
    changed();
}

void zSprite::move(int dx, int dy) {
    changed();
    m_bounds += zPoint(dx, dy);
    changed();
}

void zSprite::setPriority(int priority) {
    // The list is sorted by priority, so the sprite has to be taken out and inserted again.
    // Changing the value while still linked does no harm, as remove compares no priorities.
    m_priority = priority;
    zSpriteContext* c = getContext();
    if (!c)
        return;
    zAnimator* kept = removeAnimator(false);
    try {
        c->remove(this);
        c->insert(this);
    } catch (...) {
        // Both only fail for a sprite that is not this context's, which c rules out; the
        // animator must not be lost either way.
        m_animator = kept;
        throw;
    }
    m_animator = kept;
}

void zSprite::constrainDisplay(const zRect& r) {
    // One call is enough: it marks the full bounds, which the constraint does not alter.
    changed();
    m_constraint = r;
}

bool zSprite::liftTransform(zTransform& saved) {
    if (!m_transformed)
        return false;
    // The copy is needed because the bounds must be resized without the transform and then
    // transformed afresh for the new size.
    saved = m_transform;
    setTransform();
    return true;
}

void zSprite::setClip(const zRect& r) {
    if (r.isEmpty()) {
        clearClip();
        return;
    }
    changed();
    zTransform saved;
    bool hadTransform = liftTransform(saved);
    zSize s = m_bitmap ? m_bitmap->getSize() : zSize(0, 0);
    m_clip = zRect(0, 0, s.width, s.height);
    // Limits the clip to the bitmap: (10, 10, 30, 30) on a 20 by 20 bitmap becomes (10, 10, 20,
    // 20), and the bounds shrink to 10 by 10 with their top left corner unmoved.
    m_clip &= r;
    m_bounds.right = m_bounds.left + m_clip.width();
    m_bounds.bottom = m_bounds.top + m_clip.height();
    if (hadTransform)
        setTransform(saved);
    changed();
}

void zSprite::clearClip() {
    zTransform saved;
    bool hadTransform = liftTransform(saved);
    zSize s = m_bitmap ? m_bitmap->getSize() : zSize(0, 0);
    m_clip = zRect(0, 0, s.width, s.height);
    changed();
    m_bounds.right = m_bounds.left + s.width;
    m_bounds.bottom = m_bounds.top + s.height;
    if (hadTransform)
        setTransform(saved);
    changed();
}

void zSprite::setBitMap(const zBitMap* bitmap) {
    changed();
    zTransform saved;
    bool hadTransform = liftTransform(saved);
    zBitMap* previous = m_bitmap;
    m_bitmap = bitmap ? bitmap->use() : nullptr;
    zSize s = m_bitmap ? m_bitmap->getSize() : zSize(0, 0);
    m_clip = zRect(0, 0, s.width, s.height);
    m_bounds.right = m_bounds.left + s.width;
    m_bounds.bottom = m_bounds.top + s.height;
    if (!m_bitmap) {
        // Nothing to show: it must neither draw nor be hit, and a visible sprite without a
        // bitmap could not be placed in a context again.
        m_visible = false;
        m_transformed = false;
    } else {
        if (hadTransform)
            setTransform(saved);
        // A picture set where there was none shows the sprite; replacing a picture leaves a hidden
        // sprite hidden.
        if (!previous)
            m_visible = true;
    }
    changed();
    // Released last, so that setting the same bitmap again keeps it alive.
    if (previous)
        previous->free();
}

zBitMap* zSprite::getBitMap() const {
    return m_bitmap ? m_bitmap->use() : nullptr;
}

void zSprite::setTransform(const zTransform& t) {
    float cx = static_cast<float>(m_clip.width()) / 2.0f;
    float cy = static_cast<float>(m_clip.height()) / 2.0f;
    // An earlier transform is undone first, so transforms do not add up and x0, y0 are the plain
    // corner.
    setTransform();
    int x0 = m_bounds.left;
    int y0 = m_bounds.top;
    m_transform = t;
    m_transformed = true;
    zFRect tb = t.bounds(zRect(0, 0, m_clip.width(), m_clip.height()));
    // Moves the transformed box so that its top left corner falls on 0, 0; draw and isSolid pass
    // this offset on with the transform.
    m_origin = zFPoint(-tb.left, -tb.top);
    m_bounds = zRect(x0, y0, x0 + static_cast<int>(tb.right - tb.left + 1.0f),
                     y0 + static_cast<int>(tb.bottom - tb.top + 1.0f));
    // Shifts the box so that the picture's centre stays put. With a 10 by 20 clip and a transform
    // that doubles both axes, tb is (0, 0, 20, 40) and the bounds become 21 by 41. The centre (5,
    // 10) goes to (10, 20), so the box moves 5 left and 10 up, and m_shift is (5, 10).
    zFPoint c = t.transform(zFPoint(cx, cy));
    int dx = static_cast<int>(c.x - cx + m_origin.x);
    int dy = static_cast<int>(c.y - cy + m_origin.y);
    m_bounds -= zPoint(dx, dy);
    m_shift = zPoint(x0 - m_bounds.left, y0 - m_bounds.top);
    changed();
}

void zSprite::setTransform() {
    changed();
    if (m_transformed) {
        // Being relative, m_shift stays right after a move: a left edge of 100 that became 95
        // under the transform and was then moved by 20 to 115 returns to 120.
        int left = m_bounds.left + m_shift.x;
        int top = m_bounds.top + m_shift.y;
        m_bounds = zRect(left, top, left + m_clip.width(), top + m_clip.height());
        m_transformed = false;
    }
    changed();
}

zTransform zSprite::getTransform() const {
    return m_transformed ? m_transform : zTransform();
}

void zSprite::update() {
    if (getContext())
        getContext()->update();
}

void zSprite::link(zSpriteContext* context, zSprite* after) {
    // Both checks come before the list is touched, so a refused sprite leaves the list as it was.
    if (getContext())
        throw zError("Sprite already connected to context", 0, __FILE__, __LINE__);
    if (!m_bitmap && m_visible)
        throw zError("Sprite does not have a bitmap", 0, __FILE__, __LINE__);
    m_prev = after;
    m_next = after->m_next;
    if (m_next)
        m_next->m_prev = this;
    after->m_next = this;
    setContext(context);
}

void zSprite::delink(zSpriteContext* context) {
    // Thrown before any pointer changes; zSpriteContext::remove relies on this when it puts its
    // cursor back.
    if (getContext() != context)
        throw zError("Sprite already disconnected from context", 0, __FILE__, __LINE__);
    if (m_prev)
        m_prev->m_next = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    m_prev = nullptr;
    m_next = nullptr;
    setContext(nullptr);
}

void zSprite::draw(zBitMap* target, zRect& area) {
    if (!m_bitmap)
        return;
    if (!m_constraint.isEmpty()) {
        // Narrows the caller's rectangle too, so the caller has to pass a copy.
        area &= m_constraint;
        if (area.isEmpty())
            return;
    }
    zPoint at(m_bounds.left, m_bounds.top);
    if (m_transformed) {
        target->copy(m_bitmap, area, m_clip, at, m_origin, m_transform);
        return;
    }
    // Turns context coordinates into bitmap coordinates. With bounds starting at x 100 and a clip
    // starting at 8, an area starting at 110 is read from 110 - 100 + 8 = 18.
    zRect src = area;
    src -= at;
    src += zPoint(m_clip.left, m_clip.top);
    target->copy(m_bitmap, src, zPoint(area.left, area.top));
}

bool zSprite::isSolid(const zPoint& p) {
    if (!m_bitmap)
        return false;
    if (!m_constraint.isEmpty() && !m_constraint.hasPoint(p))
        return false;
    // The point comes in context coordinates. Without a transform the clip's corner is added to
    // reach the bitmap pixel, as in draw; with one, the bitmap gets the clip and transform to work
    // it out.
    zPoint local(p.x - m_bounds.left, p.y - m_bounds.top);
    if (m_transformed)
        return m_bitmap->isSolid(local, m_clip, m_origin, m_transform);
    return m_bitmap->isSolid(zPoint(local.x + m_clip.left, local.y + m_clip.top));
}
