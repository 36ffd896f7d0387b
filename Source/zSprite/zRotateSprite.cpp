/*
 * Adds whole degrees to the sprite's rotation on entry and lets the sequence go on at once.
 */
#include "zRotateSprite.h"

#include "zSprite.h"

zRotateSprite::zRotateSprite(zSprite* sprite, int degrees)
    : zStepSpriteBase(sprite), m_sprite(sprite), m_degrees(degrees) {}

bool zRotateSprite::entered(zSequence*) {
    if (!m_sprite)
        return true;
    zTransform t = m_sprite->getTransform();
    int rotation = static_cast<int>(t.getRotation()) + m_degrees;
    // One turn is taken off or added: 350 + 20 gives 370 and then 10. Exactly 360 stays as it is.
    if (rotation > 360)
        rotation -= 360;
    if (rotation < 0)
        rotation += 360;
    t.setRotation(static_cast<float>(rotation));
    m_sprite->setTransform(t);
    return true;
}
