/*
 * Places the object on entry and answers true, so the sequence does not wait here.
 */
#include "zPositionSprite.h"

#include "zAnimObject.h"

bool zPositionSprite::entered(zSequence*) {
    if (m_object)
        m_object->setPosition(m_position);
    return true;
}
