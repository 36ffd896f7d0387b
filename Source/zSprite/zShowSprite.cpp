/*
 * Sets the object's visibility, returning true even when there is no object to change.
 */
#include "zShowSprite.h"

#include "zAnimObject.h"

bool zShowSprite::entered(zSequence*) {
    if (m_object)
        m_object->setVisible(m_show);
    return true;
}
