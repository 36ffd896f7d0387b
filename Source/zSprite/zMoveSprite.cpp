/*
 * Shifts the object once on entry and answers true, so the sequence goes straight on.
 */
#include "zMoveSprite.h"

#include "zAnimObject.h"

bool zMoveSprite::entered(zSequence*) {
    if (m_object)
        m_object->move(m_dx, m_dy);
    return true;
}
