#pragma once
// The pays of lines already evaluated, for runs that evaluate the same lines over and over
// (the exact odds over every stop combination, the simulation).
//
// A line's pay depends only on the pay table it is read from, the symbols of its three stops
// and, when a wild on it may stand only for symbols the reels show, on those shown symbols.
// Each pay is kept under exactly that and is computed, the first time, by the machine's own
// pay code: the cache never decides a pay. The machine's pay flags and wild rules must not
// change while pays are kept.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SymbolKinds.h"
#include "zAlloc.h"

struct zSymbolEntry;

class zLinePayCache {
public:
    Z_ALLOCATOR

    explicit zLinePayCache(const zSymbolEntry* symbolTable) : kinds_(symbolTable) {}

    // The pay of a line read from pay table `table` with the given symbols: the kept one, or
    // evaluate()'s, which is then kept. shown is null when the shown symbols do not matter
    // to the line. Lines the cache cannot key (a symbol outside the machine's table, a table
    // number above 255) are evaluated every time.
    template <class Evaluate>
    std::int32_t pay(int table, const int symbols[3], const std::vector<std::int16_t>* shown,
                     Evaluate evaluate) {
        std::int32_t* slot = nullptr;
        const int trio = kinds_.trio(symbols);
        if (!shown && trio >= 0 && table >= 0 && static_cast<std::size_t>(table) < plain_.size() &&
            !plain_[static_cast<std::size_t>(table)].empty())
            slot = &plain_[static_cast<std::size_t>(table)][static_cast<std::size_t>(trio)];
        else
            slot = find(table, symbols, shown);
        if (!slot)
            return evaluate();
        if (*slot == kUnknown)
            *slot = evaluate();
        return *slot;
    }

private:
    // Marks a pay not yet evaluated; a line that really pays this much is evaluated every
    // time, which is still right.
    static constexpr std::int32_t kUnknown = INT32_MIN;

    // The place of a pay, made when missing; null for a line that cannot be keyed.
    std::int32_t* find(int table, const int symbols[3], const std::vector<std::int16_t>* shown);

    SymbolKinds kinds_;
    // Lines whose shown symbols do not matter: by table, then by trio of kinds.
    std::vector<std::vector<std::int32_t>> plain_;
    // Lines with a wild that stands only for shown symbols: by trio, table and the set of
    // shown kinds.
    std::unordered_map<std::uint64_t, std::int32_t> withShown_;
};
