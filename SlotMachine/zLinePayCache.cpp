/*
 * Finds or makes the place where a line's pay is kept; evaluating it is left to the caller. Lines
 * that do not depend on shown symbols use one vector per pay table, filled with the unknown mark
 * on first use. The others use a map under a packed 64-bit key.
 */
#include "zLinePayCache.h"

std::int32_t* zLinePayCache::find(int table, const int symbols[3],
                                  const std::vector<std::int16_t>* shown) {
    const int trio = kinds_.trio(symbols);
    if (trio < 0 || table < 0 || table > 255)
        return nullptr;
    if (!shown) {
        if (plain_.size() <= static_cast<std::size_t>(table))
            plain_.resize(static_cast<std::size_t>(table) + 1);
        std::vector<std::int32_t>& pays = plain_[static_cast<std::size_t>(table)];
        if (pays.empty())
            pays.assign(static_cast<std::size_t>(kinds_.trioCount()), kUnknown);
        return &pays[static_cast<std::size_t>(trio)];
    }
    // 40 bits of shown kinds, 8 of table, 16 of trio: SymbolKinds numbers at most 40 kinds.
    static_assert(SymbolKinds::kMax <= 40 &&
                  SymbolKinds::kMax * SymbolKinds::kMax * SymbolKinds::kMax <= 0xFFFF);
    std::uint64_t set = 0;
    for (std::int16_t s : *shown) {
        const int kind = kinds_.of(s);
        if (kind < 0)
            return nullptr;
        // A bit per kind, so order and repeats do not matter: kinds 3, 1, 3 give binary 1010.
        set |= std::uint64_t{1} << kind;
    }
    const std::uint64_t key =
        set << 24 | static_cast<std::uint64_t>(table) << 16 | static_cast<std::uint64_t>(trio);
    return &withShown_.try_emplace(key, kUnknown).first->second;
}
