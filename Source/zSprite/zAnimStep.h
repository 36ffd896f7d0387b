#pragma once
// One step of a step sequence (zSequence). entered() either answers true (the sequence goes
// on at once) or false (the sequence waits until the step's own callback calls next()). A
// step with a non-zero id runs in the background: entered() adds it to the sequence's in-use
// set and answers true, and its end releases the id (removeInUse) instead of going on.
//
// Events end a step's pending work: hurry, stop and leave; pause is ignored by every kind
// here. The sequence owns its steps and deletes them. User-interface thread only.
#include "zAlloc.h"
#include "zString.h"

class zSequence;

class zAnimStep {
public:
    Z_ALLOCATOR

    enum Events {
        evInUseChanged = -1, // an in-use id was released
        evLeave = -3,        // the sequence jumps away from the current step by label
        evStop = -5,
        evPause = -6,
        evHurry = -7, // finish now
    };

    zAnimStep() = default;
    zAnimStep(const zAnimStep&) = default;
    zAnimStep& operator=(const zAnimStep&) = default;
    virtual ~zAnimStep() = default;

    virtual bool entered(zSequence* sequence);
    virtual void event(zSequence* sequence, Events e);
    // Called for every step when the sequence starts: labels are resolved and counters
    // reset here.
    virtual void preProcess(zSequence* sequence, int index);
    virtual zString getLabel();
    // The in-use id; 0 for a foreground step.
    virtual int getId();

protected:
    // Go on with the step after the current one.
    static void next(zSequence* sequence);
    // Jump to the step at index (-1 ends the run).
    static void setState(zSequence* sequence, int index);
    // The end of this step's pending work: a background step releases its in-use id, a
    // foreground one goes on. It may be the step's last call: the sequence may end and its
    // end notice delete the sequence and so the step.
    void finish(zSequence* sequence);
};
