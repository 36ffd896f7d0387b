/*
 * Splits pay-schedule text into rules, works out what a rule pays for a number of coins, and picks
 * the wording a pay glass shows for one slot. payLines cuts each line at its bar into slots and a
 * pay text; payAt evaluates such a pay text, and glassToken shortens such a slot. Nothing is kept
 * between calls.
 */
#include "PayText.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

} // namespace

std::vector<PayLine> payLines(const char* rules) {
    std::vector<PayLine> out;
    if (!rules)
        return out;
    std::istringstream in(rules);
    std::string line;
    while (std::getline(in, line)) {
        auto bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        std::string left = line.substr(0, bar);
        // Drops a one-character prefix with its colon: "a:JW,7" is read as "JW,7".
        if (left.size() > 1 && left[1] == ':')
            left = left.substr(2);
        PayLine p;
        p.pay = trim(line.substr(bar + 1));
        std::istringstream slots(left);
        std::string slot;
        while (std::getline(slots, slot, ',')) {
            slot = trim(slot);
            p.alternatives.push_back(slot);
        }
        out.push_back(p);
    }
    return out;
}

long payAt(const std::string& pay, int coins) {
    std::istringstream in(pay);
    std::string word;
    long result = 0;
    // Words apply from left to right and the last that fits wins: "10x 500@3" pays 20 at 2 coins
    // and 500 at 3.
    while (in >> word) {
        if (word == "C") {
            result = coins;
        } else if (auto at = word.find('@'); at != std::string::npos) {
            if (std::atoi(word.c_str() + at + 1) == coins)
                result = std::atol(word.c_str());
        } else if (word.back() == 'x') {
            result = std::atol(word.c_str()) * coins;
        } else {
            std::istringstream parts(word);
            std::string part;
            int k = 0;
            // For "2/5/10", 2 coins pay 5, while 4 coins stay at the last part, 10.
            while (std::getline(parts, part, '/'))
                if (++k <= coins)
                    result = std::atol(part.c_str());
        }
    }
    return result;
}

std::string glassToken(const std::string& written, const std::string& own) {
    std::vector<std::string> tokens;
    std::istringstream in(written);
    for (std::string t; std::getline(in, t, '/');)
        tokens.push_back(t);
    if (tokens.size() > 1)
        tokens.erase(std::remove(tokens.begin(), tokens.end(), own), tokens.end());
    if (tokens.empty())
        return written;
    // "7B" also ends in B but does not count as a bar here.
    const bool allBars = std::all_of(tokens.begin(), tokens.end(), [](const std::string& t) {
        return t.size() == 2 && t[1] == 'B' && t != "7B";
    });
    if (tokens.size() > 1 && allBars)
        return "ANY BAR";
    return tokens.front();
}
