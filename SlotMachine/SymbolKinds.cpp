/*
 * Numbers blank and a table's distinct symbols in the order they are first met, up to kMax kinds.
 */
#include "SymbolKinds.h"

#include "zSymbolEntry.h"

SymbolKinds::SymbolKinds(const zSymbolEntry* table) {
    kindOf_.fill(-1);
    // Repeats and values outside -1 to 255 are skipped without using a number: after blank,
    // symbols 5, 5, 7 give 5 kind 1 and 7 kind 2.
    auto add = [this](int symbol) {
        if (symbol >= -1 && symbol < 256 && kindOf_[static_cast<std::size_t>(symbol + 1)] < 0 &&
            count_ < kMax)
            kindOf_[static_cast<std::size_t>(symbol + 1)] = static_cast<std::int8_t>(count_++);
    };
    add(-1);
    for (const zSymbolEntry* e = table; e && e->token; ++e)
        add(e->symbol);
}
