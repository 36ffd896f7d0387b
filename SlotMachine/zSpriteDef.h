#pragma once
// How a sprite of the cabinet is made: its pictures, priorities, place, sequences and the
// behaviour bits the cabinet view acts on.
#include <cstdint>

#include "zAlloc.h"

struct zSequenceDef;

class zSpriteDef {
public:
    Z_ALLOCATOR

    // Behaviour bits of flags.
    enum : std::uint32_t {
        FixesArea = 0x1,
        ReactsToMouse = 0x2,
        PressedState = 0x4,
        ReleasedState = 0x8,
        SoundOnRelease = 0x10,
        TimedSound = 0x40,
        NotifyEachSound = 0x80,
        PicturesOnRelease = 0x100,
        NotifyEachPicture = 0x800,
        KeepTop = 0x1000,
        BlinkByPriority = 0x4000,
        Disabled = 0x10000,
        FromCommonLibrary = 0x2000000,
        FromLeverLibrary = 0x4000000,
    };
    static constexpr std::uint16_t kNoImage = 0xFFFF;

    virtual ~zSpriteDef() = default;

    std::int32_t id = -1;
    std::uint16_t image = kNoImage;
    std::uint16_t stateImages[5] = {kNoImage, kNoImage, kNoImage, kNoImage, kNoImage};
    std::int32_t reserved = -1;
    std::uint16_t priority = 0;
    std::uint16_t backPriority = 0;
    std::uint16_t frontPriority = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    zSequenceDef* soundSequence = nullptr;
    zSequenceDef* imageSequence = nullptr;
    std::uint32_t flags = 0;
};
