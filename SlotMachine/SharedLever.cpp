#include "SharedLever.h"

#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

constexpr std::uint16_t kEnd = 0xFFFF;

zSequenceDef s_pullPictures = {
    {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, kEnd, kEnd, kEnd, kEnd},
    {0x400B, 0x4008, 0x4009, 0x400A, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd, kEnd,
     kEnd},
    40,
    10,
    0,
};

zSpriteDef* makeLever() {
    static zSpriteDef lever;
    lever.id = 0x4016;
    lever.image = 0;
    lever.priority = 10;
    lever.backPriority = 0;
    lever.frontPriority = 10;
    lever.x = 673;
    lever.y = 329;
    lever.imageSequence = &s_pullPictures;
    // 0x100: a click plays the pull, whose end starts the spin. No 0x10 (the lever has no
    // sound sequence) and no state pictures (0x4, 0x8): it keeps its priority while pressed.
    lever.flags = 0x04020102;
    return &lever;
}

} // namespace

zSpriteDef* sharedLeverDef() {
    static zSpriteDef* lever = makeLever();
    return lever;
}
