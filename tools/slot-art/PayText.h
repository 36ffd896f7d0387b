#pragma once
// Reads the pay-schedule notation (see PaySchedule.h) back into what a player is shown: the
// three slots of each rule and its pay at a given number of coins.
#include <string>
#include <vector>

struct PayLine {
    std::vector<std::string> alternatives; // each slot as written: "JW/7", "any", "blank", ...
    std::string pay;                       // the pay rule as written
};

std::vector<PayLine> payLines(const char* rules);
// What a pay glass shows for a slot as written, own being the machine's own symbol. That one
// stands in for the others ("JW/7" is the sevens' row, with the wild allowed), so it is shown
// only where it is the slot's one symbol; a slot of several bars reads "ANY BAR"; otherwise
// the first other symbol.
std::string glassToken(const std::string& written, const std::string& own);
// The pay of a rule at coins coins; 0 when the text cannot be read.
long payAt(const std::string& pay, int coins);
