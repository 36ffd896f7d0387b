/*
 * Runs a button as a small state machine over its pictures. A mouse-down stores the state it began
 * in as the pressed state, moves switch between that state and Pressed, and the mouse-up settles
 * the outcome, posts the message and plays the sounds; a pressed state of 0 means that no press is
 * under way. After construction the state changes only through setState(), which keeps picture,
 * redrawing and menu command in step. The click sequence is built at the first click that needs it
 * and kept until the sounds are set again.
 */
#include "zSpriteButton.h"

#include "GameMenus.h"
#include "zBitMap.h"
#include "zObjFile.h"
#include "zSequence.h"
#include "zSpriteContext.h"
#include "zStepSound.h"
#include "zWindow.h"

zSpriteButton::zSpriteButton(const zBitMap* normal, int priority, long id, const zPoint& position,
                             zSpriteContext* context, const zBitMap* pressed,
                             const zBitMap* disabled, const zBitMap* latched)
    : zSprite(normal, priority, id, position, context) {
    // Slot 0 stays null, so state 0 is the state without a picture. A button made without a normal
    // picture starts there and ignores mouse-downs.
    const zBitMap* given[kStates] = {nullptr, normal, pressed, disabled, latched};
    for (int i = 0; i < kStates; ++i)
        m_pictures[i] = given[i] ? given[i]->use() : nullptr;
    m_state = normal ? Normal : 0;
    setVisible(true);
}

zSpriteButton::~zSpriteButton() {
    for (zBitMap*& p : m_pictures)
        if (p) {
            p->free();
            p = nullptr;
        }
    if (m_clickSequence) {
        m_clickSequence->stop();
        delete m_clickSequence;
    }
}

bool zSpriteButton::hasStateImage(int state) const {
    return state >= 0 && state < kStates && m_pictures[state] != nullptr;
}

bool zSpriteButton::inside(const zPoint& at) const {
    const zBitMap* p = hasStateImage(m_state) ? m_pictures[m_state] : nullptr;
    if (!p)
        return false;
    const zPoint o = const_cast<zSpriteButton*>(this)->getPosition();
    const zSize s = p->getSize();
    // The right and bottom edges are outside: at (10, 20) with a 30 by 40 picture, x from 10 to 39
    // and y from 20 to 59 hit.
    return at.x >= o.x && at.x < o.x + s.width && at.y >= o.y && at.y < o.y + s.height;
}

void zSpriteButton::setState(int state, bool redraw) {
    if (state < 0 || state >= kStates || state == m_state)
        return;
    m_state = state;
    if (zSpriteContext* c = getContext()) {
        // Marked before and after the change, because the two pictures may differ in size and the
        // old one's area has to be redrawn too.
        c->addDirty(getBounds());
        // A state without a picture shows nothing.
        setBitMap(m_pictures[state]);
        c->addDirty(getBounds());
    } else {
        setBitMap(m_pictures[state]);
    }
    if (m_command != -1)
        enableMenuCommand(mainFrame(), m_command, state == Normal || state == Latched);
    if (redraw)
        update();
}

// The starting state counts as well, since dragging outside brings it back. If a press began in
// Normal (1) and the game sets Disabled (3), the state is neither 2 nor 1 and the press is lost.
bool zSpriteButton::pressIsOwn() const {
    return m_state == Pressed || m_state == m_pressedState;
}

// With a latched picture each click toggles: from 1 the button passes through 2 to 4, and the next
// click leads from 4 through 2 back to 1. Without one it returns to where it began.
int zSpriteButton::clickedState() const {
    if (!hasStateImage(Latched))
        return m_pressedState;
    return m_pressedState == Normal ? Latched : Normal;
}

bool zSpriteButton::onMouseDown(const zPoint& at) {
    if (!m_active || !hasStateImage(m_state) || !inside(at))
        return false;
    // A disabled button records the press too and answers true, but keeps its picture; its
    // mouse-up then posts nothing.
    m_pressedState = m_state;
    if (m_state == Normal || m_state == Latched)
        setState(Pressed, true);
    return true;
}

bool zSpriteButton::onMouseMove(const zPoint& at) {
    if (!m_active || !m_pressedState || !pressIsOwn())
        return false;
    if (m_pressedState == Normal || m_pressedState == Latched)
        setState(inside(at) ? Pressed : m_pressedState, true);
    return false;
}

bool zSpriteButton::onMouseUp(const zPoint& at) {
    if (!m_active || !m_pressedState)
        return false;
    const bool clickable = m_pressedState == Normal || m_pressedState == Latched;
    if (!pressIsOwn()) {
        // The state was set while the mouse was held: it stays, and the press only ends.
        m_pressedState = 0;
        return inside(at);
    }
    // While pressed the picture is state 2's, which decides "inside" as the user saw it.
    const bool hit = inside(at);
    if (!hit) {
        // Released outside: back to where the press began, nothing posted, no toggle.
        if (clickable)
            setState(m_pressedState, true);
        m_pressedState = 0;
        return false;
    }
    if (!clickable) {
        m_pressedState = 0;
        return true;
    }
    // The new state is in place before the message is posted, so a receiver that asks for it sees
    // the result of the click.
    setState(clickedState(), true);
    if (notifyWindow)
        notifyWindow->postUserMessage(message, 0, 0);
    playClickSounds();
    m_pressedState = 0;
    return true;
}

void zSpriteButton::playClickSounds() {
    if (m_soundLibrary.empty() || m_soundIds[0] == -1)
        return;
    if (!m_clickSequence) {
        // The library is open only while the steps read their sounds.
        zObjFile library(m_soundLibrary);
        auto* sequence = new zSequence(getContext(), -1, nullptr, 0);
        try {
            for (int i = 0; i < kMaxSounds + 1 && m_soundIds[i] != -1; ++i)
                sequence->append(new zStepSound(library, m_soundIds[i], 0, 0));
        } catch (...) {
            // The member is still null here, so the next click tries to build the sequence again.
            delete sequence;
            throw;
        }
        m_clickSequence = sequence;
    }
    m_clickSequence->start(zString());
}

// The unused slots are filled with -1, and the fifth is never given an id, so the list always has
// an end: {7, 9, -1} is stored as {7, 9, -1, -1, -1} and answers 2. A null list clears the sounds.
int zSpriteButton::setSounds(const zString& library, const int* ids) {
    m_soundLibrary = library;
    int n = 0;
    while (ids && n < kMaxSounds && ids[n] != -1) {
        m_soundIds[n] = ids[n];
        ++n;
    }
    for (int i = n; i < kMaxSounds + 1; ++i)
        m_soundIds[i] = -1;
    // A new list is played by a new sequence.
    if (m_clickSequence) {
        m_clickSequence->stop();
        delete m_clickSequence;
        m_clickSequence = nullptr;
    }
    return n;
}

void zSpriteButton::setSound(const zString& library, int id) {
    const int ids[2] = {id, -1};
    setSounds(library, ids);
}
