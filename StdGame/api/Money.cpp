/*
 * Clamps 64-bit sums into 32-bit fields and reduces a lost and won pair to its difference, so that
 * one side is zero.
 */
#include "Money.h"

#include <limits>

std::uint32_t saturateU32(std::int64_t value) {
    if (value < 0)
        return 0;
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

std::int32_t saturateI32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Lost 300 against won 500 gives lost 0 and won 200; equal amounts leave both zero.
NetMoney netMoney(std::int64_t lost, std::int64_t won) {
    NetMoney out;
    if (lost > won)
        out.lost = saturateU32(lost - won);
    else
        out.won = saturateU32(won - lost);
    return out;
}
