#pragma once
// A step that acts on an animation object (a sprite or a group), and is told when an
// animator it started ends.
#include "zAnimStep.h"

class zAnimObject;
class zAnimatorS;

class zStepSpriteBase : public zAnimStep {
public:
    explicit zStepSpriteBase(zAnimObject* object = nullptr) : m_object(object) {}

    void setObject(zAnimObject* object) { m_object = object; }
    zAnimObject* getObject() const { return m_object; }
    // An animator this step started has ended (completed: it reached its end point).
    virtual void animDone(zAnimatorS* animator, bool completed);

protected:
    zAnimObject* m_object;
};
