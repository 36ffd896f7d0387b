/*
 * Runs a list of steps one at a time. next() enters steps in a loop while they answer true; a step
 * that answers false leaves the sequence waiting until next() is called again. m_busy is set while
 * steps are being called, and a next() or stop() made from inside such a call only leaves its wish
 * in m_goOn and m_next for the code further out. Such a call may also delete the sequence, so
 * methods put a Frame on the stack and return at once when it is dead.
 */
#include "zSequence.h"

#include <algorithm>

#include "zError.h"
#include "zLogWindow.h"
#include "zSpriteContext.h"
#include "zTimer.h"
#include "zWindow.h"

namespace {
// Never destroyed: sequences may outlive the statics of the library.
std::vector<zSequence*>& allSequences() {
    static auto* list = new std::vector<zSequence*>;
    return *list;
}
} // namespace

// Marks a call of the sequence on the stack. The destructor marks every active frame dead,
// so that each call returns without touching the freed sequence, and hands the steps to the
// outermost frame, which deletes them when it returns (a step may be running below it).
struct zSequence::Frame {
    // The frames form a chain from the innermost call outwards, which the sequence's destructor
    // follows.
    explicit Frame(zSequence* s) : sequence(s), outer(s->m_frames) { s->m_frames = this; }
    ~Frame() {
        if (!dead) {
            sequence->m_frames = outer;
            return;
        }
        for (zAnimStep* step : orphans)
            delete step;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    zSequence* sequence;
    Frame* outer;
    bool dead = false;
    std::vector<zAnimStep*> orphans;
};

zSequence::zSequence(zSpriteContext* context, int id, zWindow* notifyWindow, int userMessage)
    : m_notify(notifyWindow), m_message(userMessage), m_id(id), m_context(context) {
    allSequences().push_back(this);
}

zSequence::~zSequence() {
    if (m_busy)
        zLogWindow::logit(zLogWindow::LOG_WARN,
                          "Delete not allowed when busy (no deletes in notifications)");
    // With m_busy set, stop() below only records its wish, and with m_notify cleared no end
    // message can go out about an object being destroyed. The steps in use still get evStop.
    m_busy = true;
    notifyInUse(zAnimStep::evStop);
    m_notify = nullptr;
    stop(); // deferred, since busy
    if (m_frames) {
        Frame* outermost = m_frames;
        for (Frame* f = m_frames; f; f = f->outer) {
            f->dead = true;
            outermost = f;
        }
        outermost->orphans.swap(m_steps);
    } else {
        for (zAnimStep* step : m_steps)
            delete step;
    }
    m_steps.clear();
    auto& all = allSequences();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The sequence owns the step from here on and deletes it in the end.
void zSequence::append(zAnimStep* step) {
    if (step)
        m_steps.push_back(step);
}

void zSequence::append(zAnimStep** steps) {
    for (; steps && *steps; ++steps)
        append(*steps);
}

zAnimStep* zSequence::currentStep() const {
    if (m_current < 0 || m_current >= static_cast<std::int32_t>(m_steps.size()))
        return nullptr;
    return m_steps[static_cast<std::size_t>(m_current)];
}

void zSequence::updateContext() {
    if (m_context)
        m_context->update();
}

void zSequence::hold() {
    m_held = true;
    m_holdTime = zTimer::getCurTime();
    updateContext();
}

void zSequence::next() {
    // Called from inside a step or an event: the code further out will go on, which avoids
    // entering steps recursively.
    if (m_busy) {
        if (m_pause)
            hold();
        else
            m_goOn = true;
        return;
    }
    if (m_pause) {
        hold();
        return;
    }
    if (m_current == -1) {
        updateContext();
        return;
    }
    Frame f(this);
    m_goOn = false;
    for (;;) {
        m_current = m_next;
        m_busy = true;
        // Both ways to the end meet here: m_next is -1 after stop() and one past the last index
        // after the last step.
        if (m_current < 0 || m_current >= static_cast<std::int32_t>(m_steps.size())) {
            m_busy = false;
            updateContext();
            stopped();
            return;
        }
        // The sequence was paused while the previous step was being entered. m_next goes back to
        // the step not yet entered, so that resuming enters it.
        if (m_pause) {
            m_held = true;
            m_holdTime = zTimer::getCurTime();
            m_busy = false;
            m_next = m_current;
            updateContext();
            return;
        }
        // Set before the step is entered, so that a setState() or stop() made by the step
        // overrides it.
        m_next = m_current + 1;
        bool goOn;
        try {
            goOn = m_steps[static_cast<std::size_t>(m_current)]->entered(this);
        } catch (...) {
            // The failure goes to the caller; the sequence stays at the step that failed,
            // as if it waited there, and can be stopped or deleted.
            if (!f.dead)
                m_busy = false;
            throw;
        }
        if (f.dead)
            return;
        // m_goOn is set when the step already called next() while being entered; its false answer
        // then does not make the sequence wait.
        if (!goOn && !m_goOn) {
            m_busy = false;
            updateContext();
            return;
        }
        m_goOn = false;
    }
}

void zSequence::setState(int index) {
    m_next = index;
    next();
}

void zSequence::stopped() {
    Frame f(this);
    m_current = -1;
    m_pause = false;
    m_held = false;
    notifyInUse(zAnimStep::evStop);
    if (f.dead || !m_notify)
        return;
    // The last thing done here: the window may delete the sequence.
    m_notify->sendUserMessage(m_message, m_id, reinterpret_cast<long>(this));
}

void zSequence::notifyInUse(zAnimStep::Events e) {
    if (e != zAnimStep::evHurry && e != zAnimStep::evPause && e != zAnimStep::evStop)
        return;
    Frame f(this);
    // A copy, since a step may change the list of steps in use while it handles the event.
    std::vector<zAnimStep*> pass = m_inUse;
    for (zAnimStep* step : pass) {
        step->event(this, e);
        if (f.dead)
            return;
    }
}

void zSequence::sendEvent(zAnimStep::Events e) {
    if (m_held || m_current == -1)
        return;
    Frame f(this);
    // m_busy turns a next() made by a handler into the m_goOn flag, which is acted on once all
    // have been told. A nested call leaves the flag to the outer one.
    bool wasBusy = m_busy;
    if (!wasBusy)
        m_goOn = false;
    m_busy = true;
    notifyInUse(e);
    if (f.dead)
        return;
    if (zAnimStep* step = currentStep()) {
        step->event(this, e);
        if (f.dead)
            return;
    }
    m_busy = wasBusy;
    if (!wasBusy && m_goOn) {
        m_goOn = false;
        next();
    }
}

void zSequence::start(const zString& label) {
    Frame f(this);
    stop();
    if (f.dead)
        return;
    m_held = false;
    m_pause = false;
    m_busy = false;
    // Each step is prepared with its index before the first one is entered.
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        m_steps[i]->preProcess(this, static_cast<int>(i));
        if (f.dead)
            return;
    }
    m_startTime = zTimer::getCurTime();
    m_current = 0;
    m_next = 0;
    if (label.empty()) {
        next();
        return;
    }
    if (!setState(label)) {
        // A start that fails leaves the sequence idle, not seemingly running at a step
        // that was never entered.
        m_current = -1;
        throw zError(label + " not found, cannot start sequence", 0, __FILE__, __LINE__);
    }
}

void zSequence::stop() {
    if (m_busy) {
        // The running loop takes -1 as its next index and ends through stopped().
        m_next = -1;
        m_goOn = true;
        return;
    }
    // A held sequence is stopped as well: it has a step current.
    if (m_current == -1)
        return;
    Frame f(this);
    // Busy, so that a next() from a handler cannot move on; the flag it leaves is cleared below.
    m_busy = true;
    notifyInUse(zAnimStep::evStop);
    if (f.dead)
        return;
    if (zAnimStep* step = currentStep()) {
        step->event(this, zAnimStep::evStop);
        if (f.dead)
            return;
    }
    m_busy = false;
    m_goOn = false;
    stopped();
}

void zSequence::pause(bool paused) {
    if (paused) {
        // Set before the event, so that a step answering it with next() is held at once; otherwise
        // the hold comes when the step ends.
        m_pause = true;
        sendEvent(zAnimStep::evPause);
        return;
    }
    if (m_pause && m_held && m_current != -1) {
        m_pause = false;
        m_held = false;
        // Shifts the start by the time held: started at 1000, held at 5000 and resumed at 8000, it
        // moves to 4000, so the running time is 4000 before and after.
        m_startTime += zTimer::getCurTime() - m_holdTime;
        next();
        return;
    }
    m_pause = false;
}

void zSequence::hurry() {
    sendEvent(zAnimStep::evHurry);
}

void zSequence::hurry(int id) {
    for (zAnimStep* step : m_inUse) {
        if (step->getId() == id) {
            // The search ends right after the event, because the step may have changed m_inUse.
            step->event(this, zAnimStep::evHurry);
            return;
        }
    }
}

bool zSequence::setState(const zString& label) {
    int index = label2Index(label);
    if (index == -1)
        return false;
    Frame f(this);
    zAnimStep* step = currentStep();
    // A waiting step is told that it is being left; from inside a step's own call, setState(index)
    // just records the target.
    if (!m_busy && step) {
        m_busy = true;
        step->event(this, zAnimStep::evLeave);
        if (f.dead)
            return true;
        m_busy = false;
    }
    setState(index);
    return true;
}

int zSequence::label2Index(const zString& label) {
    if (label.empty())
        return -1;
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        if (m_steps[i]->getLabel() == label)
            return static_cast<int>(i);
    }
    return -1;
}

long zSequence::getLong(int i) const {
    if (i < 0 || i >= static_cast<int>(m_values.size()))
        return 0;
    return m_values[static_cast<std::size_t>(i)];
}

void zSequence::setLong(int i, long value) {
    if (i < 0)
        return;
    // Setting index 3 in an empty list makes four entries, the first three 0; values are kept as
    // 32 bits.
    if (i >= static_cast<int>(m_values.size()))
        m_values.resize(static_cast<std::size_t>(i) + 1, 0);
    m_values[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(value);
}

bool zSequence::isRunning() const {
    return m_current != -1 && !m_held;
}

long zSequence::getRunningTime() const {
    if (m_current == -1)
        return 0;
    if (m_held)
        return static_cast<std::int32_t>(m_holdTime - m_startTime);
    return static_cast<std::int32_t>(zTimer::getCurTime() - m_startTime);
}

bool zSequence::isInUse(int id) const {
    return std::any_of(m_inUse.begin(), m_inUse.end(),
                       [id](zAnimStep* s) { return s->getId() == id; });
}

void zSequence::addInUse() {
    zAnimStep* step = currentStep();
    if (!step || step->getId() == 0)
        throw zError("Sequence add in use id must be non-zero", 0, __FILE__, __LINE__);
    // The list holds one entry per id, so a step whose id is already there is not added.
    if (!isInUse(step->getId()))
        m_inUse.push_back(step);
}

void zSequence::removeInUse(int id) {
    auto it = std::find_if(m_inUse.begin(), m_inUse.end(),
                           [id](zAnimStep* s) { return s->getId() == id; });
    if (it != m_inUse.end())
        m_inUse.erase(it);
    // Sent after the entry is gone, so the current step sees the list in its new state.
    if (isRunning())
        sendEvent(zAnimStep::evInUseChanged);
}

// Compares addresses and does not read the object, so a pointer to a deleted sequence may be
// passed.
bool zSequence::isLive(const zSequence* sequence) {
    const auto& all = allSequences();
    return std::find(all.begin(), all.end(), sequence) != all.end();
}

// Answers a copy, which callers can walk while sequences come and go; a null context matches all.
std::vector<zSequence*> zSequence::getSequences(zSpriteContext* context, int minId, int maxId) {
    std::vector<zSequence*> found;
    for (zSequence* s : allSequences()) {
        if ((!context || s->m_context == context) && s->m_id >= minId && s->m_id <= maxId)
            found.push_back(s);
    }
    return found;
}

// Stopping or deleting one sequence can delete others (from their end notices), so each is
// looked up again before its turn.
void zSequence::haltSequences(zSpriteContext* context, int minId, int maxId) {
    for (zSequence* s : getSequences(context, minId, maxId)) {
        if (isLive(s))
            s->stop();
    }
}

void zSequence::hurrySequences(zSpriteContext* context, int minId, int maxId) {
    for (zSequence* s : getSequences(context, minId, maxId)) {
        if (isLive(s))
            s->hurry();
    }
}

void zSequence::purgeSequences(zSpriteContext* context, int minId, int maxId) {
    for (zSequence* s : getSequences(context, minId, maxId)) {
        if (isLive(s))
            delete s;
    }
}
