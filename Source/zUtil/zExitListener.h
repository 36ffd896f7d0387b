#pragma once
// Called when the application state it was made in ends (fatal false), or once for every
// listener when a fatal error stops the loop (fatal true). Built while a state is current,
// it joins that state; its destructor takes it out again.
#include "zAlloc.h"

class zExitListener {
public:
    Z_ALLOCATOR

    // By default the listener deletes itself.
    virtual void onExit(bool fatal);
    virtual ~zExitListener();

protected:
    zExitListener();
};
