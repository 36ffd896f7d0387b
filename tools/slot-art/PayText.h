#pragma once
// Reads the pay-schedule notation (see PaySchedule.h) back into what a player is shown: the
// three slots of each rule and its pay at a given number of coins.
#include <string>
#include <vector>

struct PayLine {
    std::vector<std::string> slots;        // each slot's first token, or "any", "blank", ...
    std::vector<std::string> alternatives; // each slot as written, for the help text
    std::string pay;                       // the pay rule as written
};

std::vector<PayLine> payLines(const char* rules);
// The pay of a rule at coins coins; 0 when the text cannot be read.
long payAt(const std::string& pay, int coins);
