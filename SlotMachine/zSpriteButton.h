#pragma once
// A sprite that behaves as a push button inside a sprite context, or as a latching one when
// it has a state-4 picture: one picture per state (1 normal, 2 pressed, 3 disabled,
// 4 latched on), following the mouse while pressed, posting its message to the notify
// window when clicked and playing its click sounds from an object library. A command set
// on it is enabled on the main window's menus exactly in states 1 and 4.
//
// Points are in the context's coordinates; "inside" is the sprite's position and the size
// of the current state's picture, left and top edges included.
#include "zSprite.h"
#include "zString.h"

class zSequence;
class zWindow;

class zSpriteButton : public zSprite {
public:
    enum State { Normal = 1, Pressed = 2, Disabled = 3, Latched = 4 };
    static constexpr int kStates = 5;
    static constexpr int kMaxSounds = 4;

    // Each given picture is taken with a use; the button is made visible.
    zSpriteButton(const zBitMap* normal, int priority, long id, const zPoint& position,
                  zSpriteContext* context, const zBitMap* pressed, const zBitMap* disabled,
                  const zBitMap* latched);
    ~zSpriteButton() override;
    zSpriteButton(const zSpriteButton&) = delete;
    zSpriteButton& operator=(const zSpriteButton&) = delete;

    virtual void setActive(bool active) { m_active = active; }
    virtual int getState() const { return m_state; }
    virtual void setCommand(int command) { m_command = command; }
    virtual bool isActive() const { return m_active; }
    virtual bool hasStateImage(int state) const;
    virtual bool onMouseDown(const zPoint& at);
    virtual bool onMouseUp(const zPoint& at);
    virtual bool onMouseMove(const zPoint& at);
    virtual void playClickSounds();
    // A state outside 0..4 is refused and the current one kept.
    virtual void setState(int state, bool redraw);
    // Up to four ids before the first -1; answers how many were taken.
    virtual int setSounds(const zString& library, const int* ids);
    virtual void setSound(const zString& library, int id);

    int getCommand() const { return m_command; }
    int getPressedState() const { return m_pressedState; }

    // Set directly by the creator.
    int message = -1;
    zWindow* notifyWindow = nullptr;

private:
    bool inside(const zPoint& at) const;
    // The state a click from the press's starting state leads to.
    int clickedState() const;
    // Whether the press is still the button's own: a state set from outside while the mouse
    // is held (the game greying its buttons) takes the press over.
    bool pressIsOwn() const;

    zBitMap* m_pictures[kStates] = {};
    int m_state = 0;
    int m_pressedState = 0;
    zSequence* m_clickSequence = nullptr;
    bool m_active = true;
    zString m_soundLibrary;
    int m_soundIds[kMaxSounds + 1] = {-1, -1, -1, -1, -1};
    int m_command = -1;
};
