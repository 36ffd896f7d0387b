#pragma once
// A bitmap placed in a sprite context at a position, with a priority (its place in the
// drawing order, lower first), visibility, a clip rectangle that selects part of the bitmap,
// an optional display constraint and an optional transform.
//
// Every change of what a sprite shows marks its old and new area dirty in its context
// (changed() before and after); the context redraws the dirty area at its next update. The
// sprite holds one use of its bitmap. A sprite without a bitmap is invisible: it draws
// nothing and no hit test finds it. A sprite is in at most one context and one group;
// sprites in a context are heap objects (the context deletes those left in it). Priorities
// lie in -32766..32766 (the context's sentinels hold the two ends). User-interface thread
// only.
#include "zAnimObject.h"
#include "zFPoint.h"
#include "zSize.h"
#include "zTransform.h"

class zBitMap;
class zSpriteGroup;

class zSprite : public zAnimObject {
public:
    // Takes a use of the bitmap; visible when a bitmap is given; inserted into the context
    // when one is given.
    zSprite(const zBitMap* bitmap, int priority, long id, const zPoint& position,
            zSpriteContext* context);
    // Leaves its group and context (its area becomes dirty) and releases the bitmap.
    ~zSprite() override;

    zRect getBounds() override; // empty while invisible
    zPoint getPosition() override;
    void setVisible(bool visible) override;
    void setPosition(const zPoint& position) override;
    void move(int dx, int dy) override;
    virtual zAnimObject* pickObject(const zPoint& at);

    zSize getSize() const;
    // getBounds() cut to the display constraint when one is set.
    zRect getVisibleBounds();
    bool isVisible() const { return m_visible; }
    // Moves the sprite to its place among the context's sprites of the new priority (ahead
    // of those of equal priority); the animator is kept.
    void setPriority(int priority);
    int getPriority() const { return m_priority; }

    // Null takes the picture away: the sprite becomes invisible until a bitmap is set.
    void setBitMap(const zBitMap* bitmap);
    // With a new use that the caller frees; null when there is none.
    zBitMap* getBitMap() const;
    zBitMap* examineBitMap() const { return m_bitmap; }

    // An empty rectangle clears the clip.
    void setClip(const zRect& clip);
    void clearClip();
    const zRect& getClip() const { return m_clip; }
    // Drawing and hit testing are limited to r; empty: no constraint.
    void constrainDisplay(const zRect& r);

    // Turns, shears and scales the picture about its centre.
    void setTransform(const zTransform& t);
    // Removes the transform: the bounds are those from before it.
    void setTransform();
    zTransform getTransform() const;
    bool isTransformed() const { return m_transformed; }

    void update();
    zSpriteGroup* getGroup() const { return m_group; }

private:
    friend class zSpriteContext;
    friend class zSpriteGroup;

    // A sentinel of a context's list: the highest or lowest priority, no bitmap, invisible.
    explicit zSprite(bool high);

    zSprite* getNext() const { return m_next; }
    zSprite* getPrev() const { return m_prev; }
    void forceNext(zSprite* s) { m_next = s; }
    void forcePrev(zSprite* s) { m_prev = s; }
    void setGroup(zSpriteGroup* group) { m_group = group; }
    void link(zSpriteContext* context, zSprite* after);
    void delink(zSpriteContext* context);
    void draw(zBitMap* target, zRect& area);
    bool isSolid(const zPoint& at);
    void changed();
    // Takes the transform off for a change of size and answers whether one was applied.
    bool liftTransform(zTransform& saved);

    zSprite* m_prev = nullptr;
    zSprite* m_next = nullptr;
    zBitMap* m_bitmap = nullptr;
    zSpriteGroup* m_group = nullptr;
    zRect m_bounds;
    zRect m_constraint;
    zRect m_clip;
    int m_priority;
    bool m_visible = false;
    bool m_transformed = false;
    zTransform m_transform;
    zPoint m_shift;
    zFPoint m_origin;
};
