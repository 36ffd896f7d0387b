#pragma once
// A pay schedule written as an ordered list of rules, tried from the top; the first rule that
// matches the three centre symbols pays.
//
// One rule per line: three slot patterns separated by commas, then "|" and the pay.
//   slot:  tokens joined by "/" (a stop showing any one of them), "any", "non-blank",
//          "blank", or "any but <token>"
//   pay:   "40x" (40 x coins), "500x 10000@3" (the product, but 10000 at 3 coins),
//          "200/500/1000" (one pay per coin count), "5000" (the same for every count),
//          "C" (the coins played)
// A line may begin with "R:" (the slots are reels 1, 2, 3 in order) or "S:" (the three
// stops may be paired with the slots in any order); otherwise the schedule's default holds.
// Tokens are looked up in the machine's symbol table and stand for their pay symbol.
#include <cstdint>
#include <string>
#include <vector>

#include "SymbolKinds.h"

struct zSymbolEntry;

class PaySchedule {
public:
    enum Order { InOrder, AnyOrder };

    // Throws zError when a rule cannot be read or names a token the table lacks.
    PaySchedule(const char* rules, const zSymbolEntry* symbols, Order order);

    // Pay of the three symbols (-1 for a blank stop) at coins coins; 0 when no rule matches.
    std::int32_t pay(const int symbols[3], int coins) const;
    // Index of the first matching rule, or -1. Each trio of the table's symbols is matched
    // against the rules once and remembered: a spin, the exact odds and the simulation ask
    // about the same few trios many times over. Not for concurrent use.
    int matchingRule(const int symbols[3]) const;
    std::size_t size() const { return rules_.size(); }

private:
    struct Slot {
        enum Kind { Set, Any, NonBlank, AnyBut } kind = Set;
        std::vector<int> symbols;
        bool matches(int symbol) const;
    };
    struct Pay {
        enum Kind { PerCoin, List, Fixed } kind = Fixed;
        std::int32_t value = 0; // k of PerCoin, the pay of Fixed
        std::int32_t bonus = 0; // PerCoin: the pay at bonusCoins instead of the product
        int bonusCoins = 0;
        std::vector<std::int32_t> list;
        std::int32_t at(int coins) const;
    };
    struct Rule {
        Slot slots[3];
        Order order = InOrder;
        Pay pay;
    };

    bool matches(const Rule& rule, const int symbols[3]) const;
    int firstMatch(const int symbols[3]) const;

    static constexpr std::int16_t kNotAsked = -2;

    std::vector<Rule> rules_;
    SymbolKinds kinds_;
    // The first matching rule of each trio of kinds, kNotAsked until asked. Sized on the
    // first question.
    mutable std::vector<std::int16_t> matched_;
};
