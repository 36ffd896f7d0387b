#pragma once
// The running totals of one play session: seconds played and the money lost and won, netted
// so that after every booking at most one of lost and won is non-zero.
#include <cstdint>

struct SessionTotals {
    // Won is never booked beyond what keeps won - lost + 500000 at 2,000,000,000 cents.
    static constexpr std::int64_t kCapCents = 2000000000;
    static constexpr std::int64_t kCapBase = 500000;

    // Adds the deltas (in 64 bits), nets, and applies the cap. Answers the cents the cap cut
    // (logged as a warning), 0 when it did not apply.
    std::uint32_t book(std::int32_t lostDelta, std::int32_t wonDelta);

    std::uint32_t seconds = 0;
    std::uint32_t lost = 0;
    std::uint32_t won = 0;
};
