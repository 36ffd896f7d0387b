#include "zPayCombination.h"

#include <unordered_map>

namespace {

struct PayCombinationList {
    std::vector<zPayCombination> entries;
    // Entry index by names and pay, so that a run of millions of spins does not search.
    std::unordered_map<std::string, std::size_t> index;
};

// Freed with the plug-in's statics when the game unloads.
PayCombinationList& list() {
    static PayCombinationList instance;
    return instance;
}

} // namespace

const std::vector<zPayCombination>& payCombinations() {
    return list().entries;
}

void clearPayCombinations() {
    list().entries.clear();
    list().index.clear();
}

std::size_t addPayCombination(const char* a, const char* b, const char* c, std::int32_t pay,
                              std::uint64_t count) {
    const char* names[3] = {a ? a : "", b ? b : "", c ? c : ""};
    // Names never hold a zero byte, so the joined key is unambiguous.
    std::string key;
    for (const char* n : names) {
        key += n;
        key += '\0';
    }
    key += std::to_string(pay);
    PayCombinationList& l = list();
    auto [it, added] = l.index.try_emplace(key, l.entries.size());
    if (added) {
        zPayCombination entry;
        for (int r = 0; r < 3; ++r)
            entry.names[r] = names[r];
        entry.pay = pay;
        l.entries.push_back(std::move(entry));
    }
    l.entries[it->second].count += count;
    return it->second;
}

void addToPayCombination(std::size_t index, std::uint64_t count) {
    list().entries[index].count += count;
}
