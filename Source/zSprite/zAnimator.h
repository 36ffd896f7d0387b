#pragma once
// Moves one object along a straight line from one point to another over a given time.
//
// A running animator of a windowed context is on the context's running list, and the
// context's idle pass moves it by the clock (read once per pass). At the end it can post a
// user message (wParam 0, lParam the object's id) to the context's window and tells the
// object through done(). The object owns the animator (zAnimObject). Times are readings of
// zTimer::getCurTime, compared by signed difference. User-interface thread only.
#include "zAlloc.h"
#include "zPoint.h"

class zAnimObject;
class zSpriteContext;

class zAnimator {
public:
    Z_ALLOCATOR

    // Attaches itself to the object, which deletes its earlier animator; throws zError
    // "Cannot animate if not in context" when the object has no context. message -1: none.
    zAnimator(zAnimObject* object, int message);
    virtual ~zAnimator();
    zAnimator(const zAnimator&) = delete;
    zAnimator& operator=(const zAnimator&) = delete;

    // From the object's position to `to` over duration ms, starting now or at startTime.
    void startMove(const zPoint& to, unsigned long duration);
    void startMove(const zPoint& to, unsigned long duration, unsigned long startTime);
    // Stops the move: short of the end it stays where it is and done(false) is called;
    // toEnd puts the object on the end point and finishes as a natural end.
    void stop(bool toEnd);
    // Continues a stopped move from where it stopped.
    void restart();
    bool isRunning() const { return m_running; }
    // The start time while running, else the current time.
    unsigned long getStartTime() const;
    zPoint getEndPoint() const { return m_to; }
    zAnimObject* getObject() const { return m_object; }

protected:
    zAnimator();

    void start(unsigned long duration);
    void start(unsigned long duration, unsigned long startTime);
    // Ends the move when elapsed has reached the duration; answers done()'s answer then.
    bool checkFinished(long elapsed);
    long getRunningTime(unsigned long now) const;
    // Puts the object where it is due at now; answers whether it moved.
    virtual bool updatePosition(unsigned long now);
    virtual bool done(bool completed);

private:
    friend class zAnimObject;
    friend class zSpriteContext;

    zSpriteContext* context() const;

    zPoint m_from;
    zPoint m_to;
    zAnimObject* m_object = nullptr;
    // While running the start time; while stopped the time already run.
    unsigned long m_start = 0;
    long m_duration = 1;
    bool m_running = false;
    int m_message = -1;
};
