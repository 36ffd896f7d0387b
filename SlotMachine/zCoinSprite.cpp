/*
 * Moves one coin through three phases, a step per tick: out of the slot, down to the floor, then
 * sideways. The phase is not stored; tick() tells it from emerged and the coin's present position.
 * Slot and floor are worked out anew in each call from the reference bottom passed in.
 */
#include "zCoinSprite.h"

#include <cstdlib>

#include "zBitMap.h"
#include "zRandom.h"

namespace {

// A sideways shake of 1 to 3 pixels either way.
int jitter(zRandom& random) {
    const int sign = random.rand(2) != 0 ? 1 : -1;
    return sign * (random.rand(3) + 1);
}

} // namespace

// With referenceBottom 400 and slotY 300 slotOffset is 100, so a bottom at 420 later puts the slot
// at 320. A null picture gives a height of 0, and tick() then skips the emerging phase.
zCoinSprite::zCoinSprite(const zBitMap* picture, int priority, long id, int x, int slotY,
                         int floorY, zSpriteContext* context, long referenceId, int referenceBottom,
                         int stepX, int stepY, int travel)
    : zSprite(picture, priority, id, zPoint(x, slotY), context),
      slotOffset(referenceBottom - slotY), floorOffset(referenceBottom - floorY),
      referenceId(referenceId), stepX(stepX), stepY(stepY), travel(travel), startX(x),
      finalPriority(priority), width(picture ? picture->getSize().width : 0),
      height(picture ? picture->getSize().height : 0) {
    // Still inside the slot.
    setVisible(false);
}

zCoinSprite::~zCoinSprite() = default;

void zCoinSprite::tick(zRandom& random, int referenceBottom) {
    if (done)
        return;
    const int slotY = referenceBottom - slotOffset;
    const int floorY = referenceBottom - floorOffset;
    const zPoint at = getPosition();
    if (emerged < height) {
        // Only what has passed the slot's edge shows: the coin's lower rows, hanging from it.
        emerged = emerged + stepY < height ? emerged + stepY : height;
        // With a height of 20 and 6 rows out, the clip keeps rows 14 to 20.
        if (emerged < height)
            setClip(zRect(0, height - emerged, width, height));
        else
            clearClip();
        setPosition(zPoint(at.x + jitter(random), slotY));
        setVisible(true);
        return;
    }
    if (at.y + height < floorY) {
        // The last step is shortened to land on the floor: at y 175 with height 20, stepY 8 and
        // floorY 200 the coin goes to 180, not 183.
        const int y = at.y + stepY + height > floorY ? floorY - height : at.y + stepY;
        setPosition(zPoint(at.x + jitter(random), y));
        return;
    }
    move(stepX, 0);
    travelled += stepX;
    // Compared by size, so a coin sliding left ends too: stepX -3 and travel -9 end it at -12.
    if (std::abs(travelled) > std::abs(travel))
        done = 1;
}

void zCoinSprite::rest(int referenceBottom) {
    if (done)
        return;
    // A coin caught half out of the slot still has its clip.
    clearClip();
    setPriority(finalPriority);
    setPosition(zPoint(startX + travel, referenceBottom - floorOffset - height));
    setVisible(true);
    emerged = height;
    done = 1;
}
