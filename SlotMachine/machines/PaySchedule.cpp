/*
 * Turns rule text into a list of rules once, in the constructor, and then answers pay questions
 * from that list. pay asks matchingRule for the index of the first rule that fits, and
 * matchingRule keeps its answers in matched_, calling firstMatch for a trio not yet asked about.
 * No method changes the rules after construction, which keeps the remembered indices valid. Text
 * that cannot be read ends in a zError from bad, so a finished schedule has three slots and a pay
 * in each rule.
 */
#include "PaySchedule.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "zError.h"
#include "zString.h"
#include "zSymbolEntry.h"

namespace {

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Empty parts are kept, so "7//JW" gives three parts with an empty middle one, and a text without
// the separator gives one part. The slot count check relies on this to refuse a stray comma.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(separator, start);
        parts.push_back(trim(s.substr(start, at == std::string::npos ? at : at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

[[noreturn]] void bad(const std::string& what, const std::string& line) {
    throw zError(zString(("pay schedule: " + what + " in \"" + line + "\"").c_str()), 0, __FILE__,
                 __LINE__);
}

// The table ends at the entry whose token is null. With a null table just "blank" resolves; bad
// throws for the rest, so no value is returned after the loop.
int lookUp(const zSymbolEntry* symbols, const std::string& token, const std::string& line) {
    if (token == "blank")
        return -1;
    for (const zSymbolEntry* e = symbols; e && e->token; ++e)
        if (token == e->token)
            return e->symbol;
    bad("unknown token \"" + token + "\"", line);
}

bool readInt(const std::string& text, std::int32_t& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Characters left over after the number refuse the text, so "40y" is not read as 40.
    if (*end)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

bool PaySchedule::Slot::matches(int symbol) const {
    switch (kind) {
    case Any:
        return true;
    case NonBlank:
        return symbol != -1;
    case AnyBut:
        return symbol != symbols[0];
    case Set:
        break;
    }
    for (int s : symbols)
        if (s == symbol)
            return true;
    return false;
}

std::int32_t PaySchedule::Pay::at(int coins) const {
    switch (kind) {
    case PerCoin:
        // "500x 10000@3" is held as value 500, bonus 10000 and bonusCoins 3: 2 coins pay 1000, 3
        // coins pay 10000. A zero bonusCoins means there is no bonus.
        return bonusCoins && coins == bonusCoins ? bonus : value * coins;
    case List:
        if (coins < 1)
            return 0;
        // Counts past the end take the last entry: 200/500 pays 500 for 2 coins and also for 3.
        return coins <= static_cast<int>(list.size()) ? list[coins - 1] : list.back();
    case Fixed:
        break;
    }
    return value;
}

PaySchedule::PaySchedule(const char* text, const zSymbolEntry* symbols, Order order)
    : kinds_(symbols) {
    std::istringstream in(text ? text : "");
    std::string raw;
    while (std::getline(in, raw)) {
        std::string line = trim(raw);
        if (line.empty())
            continue;
        Rule rule;
        rule.order = order;
        if (line.compare(0, 2, "R:") == 0 || line.compare(0, 2, "S:") == 0) {
            rule.order = line[0] == 'R' ? InOrder : AnyOrder;
            line = trim(line.substr(2));
        }
        std::size_t bar = line.find('|');
        if (bar == std::string::npos)
            bad("no pay", line);
        std::vector<std::string> slots = split(line.substr(0, bar), ',');
        if (slots.size() != 3)
            bad("not three slots", line);
        for (int i = 0; i < 3; ++i) {
            Slot& slot = rule.slots[i];
            const std::string& s = slots[i];
            if (s == "any") {
                slot.kind = Slot::Any;
            } else if (s == "non-blank") {
                slot.kind = Slot::NonBlank;
            } else if (s.compare(0, 8, "any but ") == 0) {
                slot.kind = Slot::AnyBut;
                slot.symbols.push_back(lookUp(symbols, trim(s.substr(8)), line));
            } else {
                for (const std::string& token : split(s, '/'))
                    slot.symbols.push_back(lookUp(symbols, token, line));
            }
        }
        std::string pay = trim(line.substr(bar + 1));
        Pay& p = rule.pay;
        if (pay == "C") {
            p.kind = Pay::PerCoin;
            p.value = 1;
        } else if (pay.find('x') != std::string::npos) {
            p.kind = Pay::PerCoin;
            std::size_t x = pay.find('x');
            if (!readInt(pay.substr(0, x), p.value))
                bad("bad factor", line);
            std::string rest = trim(pay.substr(x + 1));
            if (!rest.empty()) {
                std::size_t at = rest.find('@');
                std::int32_t coins = 0;
                if (at == std::string::npos || !readInt(rest.substr(0, at), p.bonus) ||
                    !readInt(rest.substr(at + 1), coins))
                    bad("bad bonus", line);
                p.bonusCoins = coins;
            }
        } else if (pay.find('/') != std::string::npos) {
            p.kind = Pay::List;
            for (const std::string& v : split(pay, '/')) {
                std::int32_t value = 0;
                if (!readInt(v, value))
                    bad("bad pay list", line);
                p.list.push_back(value);
            }
        } else if (!readInt(pay, p.value)) {
            bad("bad pay", line);
        }
        rules_.push_back(std::move(rule));
    }
}

bool PaySchedule::matches(const Rule& rule, const int s[3]) const {
    if (rule.order == InOrder)
        return rule.slots[0].matches(s[0]) && rule.slots[1].matches(s[1]) &&
               rule.slots[2].matches(s[2]);
    // Entry i of a row is the slot that stop i is tried against. For slots XW, CH, any and stops
    // blank, XW, CH the row {2, 0, 1} fits. All six rows are needed because a stop may fit several
    // slots, and a first-come pairing could use up the wrong one.
    static constexpr int kPermutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& p : kPermutations)
        if (rule.slots[p[0]].matches(s[0]) && rule.slots[p[1]].matches(s[1]) &&
            rule.slots[p[2]].matches(s[2]))
            return true;
    return false;
}

int PaySchedule::firstMatch(const int symbols[3]) const {
    for (std::size_t i = 0; i < rules_.size(); ++i)
        if (matches(rules_[i], symbols))
            return static_cast<int>(i);
    return -1;
}

int PaySchedule::matchingRule(const int symbols[3]) const {
    const int index = kinds_.trio(symbols);
    // The cache is passed by when kinds_ gives no index for the trio, or when a rule index might
    // not fit its int16_t cells.
    if (index < 0 || rules_.size() >= static_cast<std::size_t>(INT16_MAX))
        return firstMatch(symbols);
    if (matched_.empty())
        matched_.assign(static_cast<std::size_t>(kinds_.trioCount()), kNotAsked);
    std::int16_t& known = matched_[static_cast<std::size_t>(index)];
    // The -1 from firstMatch is stored too, so a losing trio is not tried again; kNotAsked is -2
    // to stay apart from it.
    if (known == kNotAsked)
        known = static_cast<std::int16_t>(firstMatch(symbols));
    return known;
}

std::int32_t PaySchedule::pay(const int symbols[3], int coins) const {
    int rule = matchingRule(symbols);
    return rule < 0 ? 0 : rules_[rule].pay.at(coins);
}
