#pragma once
// A small script of steps (zAnimStep) run one after another on the user-interface thread.
//
// A step finishes at once or makes the sequence wait until its own callback calls next().
// Steps may also run in the background under an in-use id while the sequence goes on;
// later steps can wait for, hurry or test those ids. The end of a run sends the user
// message (wParam the id, lParam the sequence) to the notify window.
//
// Re-entrancy: while the run loop or an event delivery is active the sequence is busy; a
// step may call next, setState, stop, hurry or removeInUse from inside entered or event,
// and the call is folded into the active loop instead of recursing. Deleting the sequence
// from its end notice is safe on every path (a natural end, stop and start): the calls
// still on the stack return without touching it. Deleting it while busy (from inside one
// of its steps) is logged and finished once its active call has returned.
//
// Every sequence is in one global list, in construction order, so that all sequences of a
// sprite context, or of a range of ids, can be stopped, hurried or deleted together.
#include <cstdint>
#include <vector>

#include "zAlloc.h"
#include "zAnimStep.h"
#include "zString.h"

class zSpriteContext;
class zWindow;

class zSequence {
public:
    Z_ALLOCATOR

    zSequence(zSpriteContext* context, int id, zWindow* notifyWindow, int userMessage);
    // Virtual: the sequences of a range are deleted through this class, and the game
    // derives from it.
    virtual ~zSequence();
    zSequence(const zSequence&) = delete;
    zSequence& operator=(const zSequence&) = delete;

    // The sequence owns the steps.
    void append(zAnimStep* step);
    // Each step of a null-terminated array.
    void append(zAnimStep** steps);

    // Stops a run, resets every step and runs from the first step, or from the step with
    // the label; throws zError "<label> not found, cannot start sequence".
    void start(const zString& label);
    void stop();
    // Holds the sequence at the next step boundary; false resumes it, the running time
    // going on from where it stood.
    void pause(bool paused);
    void hurry();
    // Hurries the first in-use step with the id.
    void hurry(int id);
    // Jumps to the step with the label; false when no step bears it.
    bool setState(const zString& label);
    int label2Index(const zString& label);

    // Value i, or 0 when it was never set (or i is negative).
    long getLong(int i) const;
    // Grows the values with zeros; a negative i changes nothing.
    void setLong(int i, long value);

    // A step is current and the sequence is not held.
    bool isRunning() const;
    long getRunningTime() const;

    bool isInUse(int id) const;
    // Called by the current step from its entered(): it runs in the background under its
    // id, which must not be 0.
    void addInUse();
    void removeInUse(int id);

    int getId() const { return m_id; }
    zSpriteContext* getContext() const { return m_context; }

    static void haltSequences(zSpriteContext* context, int minId, int maxId);
    static void hurrySequences(zSpriteContext* context, int minId, int maxId);
    static void purgeSequences(zSpriteContext* context, int minId, int maxId);
    // The sequences of the context (any when null) with minId <= id <= maxId, in list order.
    static std::vector<zSequence*> getSequences(zSpriteContext* context, int minId, int maxId);

private:
    friend class zAnimStep;
    // One active call of this sequence that calls out to steps or the notify window.
    struct Frame;

    void next();
    void setState(int index);
    void stopped();
    void notifyInUse(zAnimStep::Events e);
    void sendEvent(zAnimStep::Events e);
    void hold();
    void updateContext();
    zAnimStep* currentStep() const;
    static bool isLive(const zSequence* sequence);

    std::int32_t m_current = -1;
    std::int32_t m_next = 0;
    bool m_busy = false;
    bool m_goOn = false;
    bool m_pause = false;
    bool m_held = false;
    std::uint32_t m_startTime = 0;
    std::uint32_t m_holdTime = 0;
    zWindow* m_notify;
    std::int32_t m_message;
    std::int32_t m_id;
    std::vector<zAnimStep*> m_steps;
    std::vector<zAnimStep*> m_inUse;
    std::vector<std::int32_t> m_values;
    zSpriteContext* m_context;
    Frame* m_frames = nullptr;
};
