#pragma once
// A sound or picture sequence of a sprite definition: the items played one after another,
// the cabinet buttons disabled meanwhile, and the timing.
#include <cstdint>

struct zSequenceDef {
    std::uint16_t items[15];   // sound or picture indices, ended by 0xFFFF
    std::uint16_t buttons[15]; // ids of the buttons disabled while it runs, ended by 0xFFFF
    std::int16_t delay;        // pause after each item, ms
    std::int32_t count;        // repeats of the looped form, or total ms of the timed form
    std::int32_t message;      // user message notified after each item when asked for
};
