#pragma once
// One coin of a cash out: it comes out of the coin slot, falls to the tray floor and slides
// along it until it has gone its distance. Heights are kept above the bottom of a reference
// sprite (the cabinet background), so the coin follows the cabinet wherever it is laid out.
//
// A coin is a sprite of the cabinet view's context, made hidden: nothing of it is out of the
// slot yet. Each tick() moves it one step of its way; rest() puts it where its way ends. The
// random jitter comes from the generator given, so a seeded game repeats a cash out exactly.
// User-interface thread only.
#include <cstdint>

#include "zSprite.h"

class zBitMap;
class zRandom;

class zCoinSprite : public zSprite {
public:
    // At the slot: the coin's left edge at x, its top at slotY. The tray floor lies at
    // floorY; both are turned into heights above referenceBottom.
    zCoinSprite(const zBitMap* picture, int priority, long id, int x, int slotY, int floorY,
                zSpriteContext* context, long referenceId, int referenceBottom, int stepX,
                int stepY, int travel);
    ~zCoinSprite() override;
    zCoinSprite(const zCoinSprite&) = delete;
    zCoinSprite& operator=(const zCoinSprite&) = delete;

    // One step of the way; referenceBottom is where the reference sprite's bottom lies now.
    // Nothing once done.
    void tick(zRandom& random, int referenceBottom);
    // The end of the way at once: whole, at its final priority, on the floor at the end of
    // its travel; done from then on. A coin already done stays where it came to rest.
    void rest(int referenceBottom);

    int slotOffset;  // height of the slot above the reference's bottom
    int floorOffset; // height of the tray floor above the reference's bottom
    long referenceId;
    int stepX;  // sideways per tick on the floor
    int stepY;  // downwards per tick while coming out and falling
    int travel; // sideways distance to slide on the floor, signed like stepX
    int startX;
    int emerged = 0; // pixels of the coin out of the slot
    int travelled = 0;
    int finalPriority;
    std::uint8_t done = 0;
    int width;
    int height;
};
