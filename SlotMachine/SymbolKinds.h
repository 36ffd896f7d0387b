#pragma once
// The symbols of a machine's symbol table and blank, numbered 0, 1, 2, ... so that what
// depends on the symbols of a line can be kept in a dense table indexed by them.
#include <array>
#include <cstdint>

struct zSymbolEntry;

class SymbolKinds {
public:
    // More kinds than this are left unnumbered: their trios would not fit a small table.
    static constexpr int kMax = 40;

    // Blank (-1) is kind 0; the table's symbols follow in table order. A null table numbers
    // blank alone.
    explicit SymbolKinds(const zSymbolEntry* table);

    int count() const { return count_; }
    // The kind of a symbol, or -1 for one that is not numbered.
    int of(int symbol) const {
        return symbol >= -1 && symbol < 256 ? kindOf_[static_cast<std::size_t>(symbol + 1)] : -1;
    }
    // The number of a trio of symbols, 0 .. count()^3 - 1, or -1 when one is not numbered.
    int trio(const int symbols[3]) const {
        int index = 0;
        for (int i = 0; i < 3; ++i) {
            const int kind = of(symbols[i]);
            if (kind < 0)
                return -1;
            index = index * count_ + kind;
        }
        return index;
    }
    int trioCount() const { return count_ * count_ * count_; }

private:
    std::array<std::int8_t, 257> kindOf_; // by symbol + 1
    int count_ = 0;
};
