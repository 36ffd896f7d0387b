/*
 * Supplies default behaviour for objects in a sprite context and the attach and detach path for
 * their animator. A zAnimator constructor arrives through setAnimator, while destruction,
 * replacement and a context change go through removeAnimator(bool), which unlinks both sides
 * without calling animationDone.
 */
#include "zAnimObject.h"

#include "zAnimator.h"
#include "zError.h"
#include "zSpriteContext.h"

zAnimObject::zAnimObject(zSpriteContext* context, long id)
    : m_context(context), m_animator(nullptr), m_id(id) {}

zAnimObject::~zAnimObject() {
    removeAnimator(true);
}

zRect zAnimObject::getBounds() {
    return zRect();
}

int zAnimObject::getOverlap(const zAnimObject* other) const {
    // getBounds is not constant in the interface (a sprite's answer depends on its
    // visibility, not on any change), so it is asked through a non-constant view.
    zRect a = const_cast<zAnimObject*>(this)->getBounds();
    if (a.isEmpty() || !other)
        return 0;
    zRect i = const_cast<zAnimObject*>(other)->getBounds();
    i &= a;
    if (i.isEmpty())
        return 0;
    // Scaling comes before the truncating division: 5 shared pixels of a 10 x 10 object give 500 /
    // 100 = 5, while 1 of 400 gives 0, raised to 1 below.
    long covered = static_cast<long>(i.width()) * i.height() * 100;
    long area = static_cast<long>(a.width()) * a.height();
    long share = covered / area;
    return share < 1 ? 1 : static_cast<int>(share);
}

void zAnimObject::dragObject(const zPoint&, int, int) {}

void zAnimObject::releaseObject(zArea*, const zPoint&, bool) {}

bool zAnimObject::animationDone(zAnimator*, bool) {
    return false;
}

int zAnimObject::getSourceAreaId() {
    return 0;
}

void zAnimObject::removeAnimator() {
    removeAnimator(true);
}

void zAnimObject::setContext(zSpriteContext* context) {
    // Must precede the assignment, because a running animator is taken off the list of the context
    // m_context still names.
    removeAnimator(true);
    m_context = context;
}

void zAnimObject::setAnimator(zAnimator* animator) {
    if (animator != m_animator)
        removeAnimator(true);
    if (!animator)
        return;
    if (!m_context)
        throw zError("Cannot animate if not in context", 0, __FILE__, __LINE__);
    m_animator = animator;
}

zAnimator* zAnimObject::removeAnimator(bool destroy) {
    zAnimator* animator = m_animator;
    if (!animator)
        return nullptr;
    m_animator = nullptr;
    if (!destroy)
        return animator; // set aside: it keeps its place on the running list
    if (animator->m_running && m_context)
        m_context->removeAnimator(animator);
    animator->m_running = false;
    // With its object cleared, the animator's destructor skips its own detaching.
    animator->m_object = nullptr;
    delete animator;
    return nullptr;
}
