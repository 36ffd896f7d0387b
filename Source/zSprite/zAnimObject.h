#pragma once
// Anything placed in a sprite context: it knows its context, carries an id and owns at most
// one animator, which moves it.
//
// The object owns its animator: replacing it, moving the object to another context and
// destroying the object delete the animator, taking it off its context's running list first.
// User-interface thread only.
#include "zAlloc.h"
#include "zPoint.h"
#include "zRect.h"

class zAnimator;
class zArea;
class zSpriteContext;

class zAnimObject {
public:
    Z_ALLOCATOR

    virtual ~zAnimObject();
    zAnimObject(const zAnimObject&) = delete;
    zAnimObject& operator=(const zAnimObject&) = delete;

    // The area covered in context coordinates; empty by default.
    virtual zRect getBounds();
    // The share of this object that other covers, in percent: 0 when they do not meet, else
    // at least 1.
    virtual int getOverlap(const zAnimObject* other) const;
    virtual zPoint getPosition() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setPosition(const zPoint& position) = 0;
    virtual void move(int dx, int dy) = 0;
    virtual void dragObject(const zPoint& at, int dx, int dy);
    virtual void releaseObject(zArea* area, const zPoint& at, bool dropped);
    // Called when the animator reaches its end (completed) or is stopped short; answers
    // whether the end was dealt with.
    virtual bool animationDone(zAnimator* animator, bool completed);
    virtual int getSourceAreaId();

    zSpriteContext* getContext() const { return m_context; }
    long getId() const { return m_id; }
    void setId(long id) { m_id = id; }
    zAnimator* getAnimator() const { return m_animator; }
    // Deletes the animator.
    void removeAnimator();

protected:
    zAnimObject(zSpriteContext* context, long id);
    // Moving to another context (or none) deletes the animator: it ran in the old one.
    void setContext(zSpriteContext* context);

private:
    friend class zAnimator;
    friend class zSprite;

    // From the animator's constructor: the earlier animator is deleted.
    void setAnimator(zAnimator* animator);
    // Takes the animator away. Deleted, it leaves the running list first; set aside (not
    // deleted) it keeps running and is handed back to be attached again.
    zAnimator* removeAnimator(bool destroy);

    zSpriteContext* m_context;
    zAnimator* m_animator;
    long m_id;
};
