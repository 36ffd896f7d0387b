/*
 * Keeps a list of owned sprites in agreement with each sprite's group pointer and context. add()
 * and transfer() first work out a position, then take the sprite out of its former group and hand
 * it to place(), which sets list, group and context together. remove() undoes the list and group
 * part only, so the sprite stays in its context and the group no longer deletes it. The group's
 * position is a point of its own that move() advances along with the sprites.
 */
#include "zSpriteGroup.h"

#include <algorithm>

#include "zSprite.h"
#include "zSpriteContext.h"

namespace {
constexpr int kMaxPriority = 32766;
} // namespace

zSpriteGroup::zSpriteGroup(zSpriteContext* context, long id) : zAnimObject(context, id) {}

zSpriteGroup::~zSpriteGroup() {
    // The list is emptied and each group pointer cleared before the delete, so nothing that runs
    // during a sprite's destruction can find it in this group.
    std::vector<zSprite*> sprites;
    sprites.swap(m_sprites);
    for (zSprite* s : sprites) {
        s->setGroup(nullptr);
        delete s;
    }
}

// With 3 sprites, -1 gives 2 and -3 gives 0, while -4 and 3 both give -1.
int zSpriteGroup::convToForward(int index) const {
    int count = getCount();
    if (index < 0)
        index += count;
    return index >= 0 && index < count ? index : -1;
}

int zSpriteGroup::getIndex(const zSprite* sprite) const {
    auto it = std::find(m_sprites.begin(), m_sprites.end(), sprite);
    return it == m_sprites.end() ? -1 : static_cast<int>(it - m_sprites.begin());
}

zSprite* zSpriteGroup::getSprite(int index) const {
    int i = convToForward(index);
    return i < 0 ? nullptr : m_sprites[static_cast<std::size_t>(i)];
}

// Expects pos within 0..getCount() and a sprite that is in no list; callers remove it from its old
// group first. A sprite already in the group's context is not reinserted there.
void zSpriteGroup::place(zSprite* sprite, int pos) {
    m_sprites.insert(m_sprites.begin() + pos, sprite);
    sprite->setGroup(this);
    zSpriteContext* mine = getContext();
    zSpriteContext* theirs = sprite->getContext();
    if (theirs != mine) {
        if (theirs)
            theirs->remove(sprite);
        if (mine)
            mine->insert(sprite);
    }
}

void zSpriteGroup::add(zSprite* sprite, int index) {
    if (!sprite)
        return;
    // The place is found in the list as it will be once the sprite has left it.
    std::vector<zSprite*> without = m_sprites;
    without.erase(std::remove(without.begin(), without.end(), sprite), without.end());
    int count = static_cast<int>(without.size());
    int pos;
    if (index >= 0)
        pos = std::min(index, count);
    else if (index == -1)
        pos = count;
    else
        pos = index + count >= 0 && index + count < count ? index + count : -1;
    // Checked before the sprite leaves its old group, so a bad index changes nothing.
    if (pos < 0)
        return;
    if (sprite->getGroup())
        sprite->getGroup()->remove(sprite);
    place(sprite, pos);
}

bool zSpriteGroup::remove(const zSprite* sprite) {
    int i = getIndex(sprite);
    if (i < 0)
        return false;
    // The list's own pointer is used because the parameter is const and setGroup() changes the
    // sprite.
    zSprite* s = m_sprites[static_cast<std::size_t>(i)];
    m_sprites.erase(m_sprites.begin() + i);
    s->setGroup(nullptr);
    return true;
}

zSprite* zSpriteGroup::remove(int index) {
    zSprite* s = getSprite(index);
    if (s)
        remove(s);
    return s;
}

bool zSpriteGroup::purge(zSprite* sprite) {
    if (!remove(sprite))
        return false;
    delete sprite;
    return true;
}

int zSpriteGroup::purge(int first, int last) {
    int a = convToForward(first);
    int b = convToForward(last);
    if (a < 0 || b < a)
        return 0;
    // A copy, because each purge() shortens m_sprites. Both ends are inclusive, hence the + 1.
    std::vector<zSprite*> doomed(m_sprites.begin() + a, m_sprites.begin() + b + 1);
    for (zSprite* s : doomed)
        purge(s);
    return static_cast<int>(doomed.size());
}

int zSpriteGroup::transfer(int at, zSpriteGroup& from, int first, int last) {
    int a = from.convToForward(first);
    int b = from.convToForward(last);
    // As a is not negative here, b < a also catches a last index outside the list.
    if (a < 0 || b < a)
        return 0;
    std::vector<zSprite*> moving(from.m_sprites.begin() + a, from.m_sprites.begin() + b + 1);
    int count = getCount();
    // With 3 sprites, -1 gives 3 (the end), -2 gives 2 (before the last) and -5 gives -1, which
    // moves nothing.
    int pos = at >= 0 ? std::min(at, count) : count + at + 1;
    if (pos < 0)
        return 0;
    // The sprite to insert before, found among those that stay (null: the end).
    zSprite* anchor = nullptr;
    for (int i = pos; i < count; ++i) {
        zSprite* s = m_sprites[static_cast<std::size_t>(i)];
        if (std::find(moving.begin(), moving.end(), s) == moving.end()) {
            anchor = s;
            break;
        }
    }
    for (zSprite* s : moving)
        from.remove(s);
    for (zSprite* s : moving) {
        // Looked up afresh for each sprite, since every placement pushes the anchor one further;
        // the moved sprites so keep their order.
        int p = anchor ? getIndex(anchor) : getCount();
        place(s, p);
    }
    return static_cast<int>(moving.size());
}

zAnimObject* zSpriteGroup::pickObject(zSprite*) {
    return nullptr;
}

zRect zSpriteGroup::getBounds() {
    zRect r;
    for (zSprite* s : m_sprites)
        r |= s->getBounds();
    return r;
}

zPoint zSpriteGroup::getPosition() {
    return m_position;
}

void zSpriteGroup::setVisible(bool visible) {
    for (zSprite* s : m_sprites)
        s->setVisible(visible);
}

// One visible sprite is enough; an empty group is not visible.
bool zSpriteGroup::isVisible() const {
    return std::any_of(m_sprites.begin(), m_sprites.end(),
                       [](const zSprite* s) { return s->isVisible(); });
}

void zSpriteGroup::setPosition(const zPoint& p) {
    // Moves by the difference from the stored position: from (10, 10) to (15, 8) every sprite
    // moves by (5, -2), keeping the layout.
    move(p.x - m_position.x, p.y - m_position.y);
}

void zSpriteGroup::move(int dx, int dy) {
    for (zSprite* s : m_sprites)
        s->move(dx, dy);
    m_position += zPoint(dx, dy);
}

void zSpriteGroup::changePriority(int delta) {
    for (zSprite* s : m_sprites) {
        long p = static_cast<long>(s->getPriority()) + delta;
        // Clamping can merge priorities: 32760 and 32765 raised by 10 both become 32766, and
        // lowering them by 10 again does not restore the gap.
        s->setPriority(static_cast<int>(std::clamp<long>(p, -kMaxPriority, kMaxPriority)));
    }
}

// A null context takes the sprites out of theirs and puts them nowhere.
void zSpriteGroup::setContext(zSpriteContext* context) {
    for (zSprite* s : m_sprites) {
        zSpriteContext* theirs = s->getContext();
        if (theirs == context)
            continue;
        if (theirs)
            theirs->remove(s);
        if (context)
            context->insert(s);
    }
    // Qualified, since a plain call would enter this method again.
    zAnimObject::setContext(context);
}

// Updates the whole context, so changes of sprites outside the group are shown too.
void zSpriteGroup::update() {
    if (getContext())
        getContext()->update();
}
