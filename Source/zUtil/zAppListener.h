#pragma once
// Called while the application is idle: the queue is empty and the current state has idle
// listeners. idleCount counts the idle passes since the loop last waited for a message.
class zAppListener {
public:
    virtual void onIdle(unsigned long idleCount) = 0;

protected:
    ~zAppListener() = default;
};
