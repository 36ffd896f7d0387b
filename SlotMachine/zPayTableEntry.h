#pragma once
// One record of a pay table. A table is an array of records tried in order, ended by a record
// whose pay is -1.
#include <cstdint>

struct zPayTableEntry {
    // Match rules of flags; none set means the exact sequence.
    static constexpr std::uint32_t AnyOrder = 0x400000;
    static constexpr std::uint32_t ExactlyOne = 0x800000;
    static constexpr std::uint32_t ExactlyTwo = 0x1000000;

    std::int16_t symbols[16]; // symbol numbers, ended by -1; the first three are compared
    std::int32_t pay;         // coins; -1 ends the table
    std::uint32_t flags;
};
