#pragma once
// Money arithmetic shared by the booking, the records and the bankroll: sums are taken in 64
// bits, so that values read from a file cannot wrap, and saturate where they are stored.
#include <cstdint>

struct NetMoney {
    std::uint32_t lost = 0;
    std::uint32_t won = 0;
};

// lost against won: at most one of the two non-zero, each saturated to 32 bits.
NetMoney netMoney(std::int64_t lost, std::int64_t won);

std::uint32_t saturateU32(std::int64_t value);
std::int32_t saturateI32(std::int64_t value);
