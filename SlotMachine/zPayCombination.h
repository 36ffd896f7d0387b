#pragma once
// The pay combinations met by the last simulation or exact-odds run: one list for the whole
// game, in the order each combination first came up, emptied at the start of every run. The
// entries hold copies of the stop names, so the list outlives the machine that filled it.
#include <cstdint>
#include <string>
#include <vector>

struct zPayCombination {
    std::string names[3]; // the stops of reels 1, 2 and 3
    std::int32_t pay = 0;
    std::uint64_t count = 0;
};

// The list as it stands.
const std::vector<zPayCombination>& payCombinations();
void clearPayCombinations();
// count more of the combination of the three names paying pay: an entry with the same pay and
// exactly the same names grows, otherwise a new entry is appended. Answers the entry's index.
std::size_t addPayCombination(const char* a, const char* b, const char* c, std::int32_t pay,
                              std::uint64_t count = 1);
// count more of the entry at index.
void addToPayCombination(std::size_t index, std::uint64_t count);
