#pragma once
// Receives a timer's pops, on the user-interface thread.
class zTimer;

class zTimerListener {
public:
    virtual void timerPopped(zTimer& timer) = 0;

protected:
    ~zTimerListener() = default;
};
