// slot-help: writes help/slots.hlp in the platform's help format: the contents page and the
// how-to-play and nudge pages from the texts in data/help/, and one page per machine (its id is
// the page's context number) with its pay schedule written out from the machine catalogue, or,
// where the machine works its pays out in code, from data/help/machine-<id>.txt.
//
//   slot-help <text folder> <help file>
#include "MachineCatalogue.h"
#include "PayText.h"
#include "Schedules.h"
#include "zMachineInfo.h"
#include "zPayTableEntry.h"
#include "zSymbolEntry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These share one number space with the machine pages, whose topics are numbered 1 to
// kMachineCount, so they must stay above that count or two topics would carry the same number.
constexpr int kHowToPlay = 100, kNudges = 101;

// ok is only ever cleared, so one flag can gather the failures of many reads and be tested once at
// the end. A file that does not open gives an empty string.
std::string readText(const std::filesystem::path& p, bool& ok) {
    std::ifstream in(p);
    if (!in)
        ok = false;
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    // A text line starting "@" would read as a directive.
    std::string out;
    std::istringstream lines(t);
    std::string line;
    // Doubling the sign turns "@topic" at the start of a line into "@@topic". Each line gets its
    // newline back here, so the result ends in one even when the file's last line does not.
    while (std::getline(lines, line))
        out += (line.rfind("@", 0) == 0 ? "@" : "") + line + "\n";
    return out;
}

// What a player calls the symbol a token stands for.
std::string symbolName(const std::string& token) {
    // Matched exactly, case included. Several tokens may share a name, as XW and WD do.
    static const std::pair<const char*, const char*> names[] = {
        {"7", "Seven"},
        {"R7", "Red Seven"},
        {"H7", "Pearl Seven"},
        {"B7", "Blue Seven"},
        {"Y7", "Ember Seven"},
        {"7B", "Seven Bar"},
        {"1B", "Single Bar"},
        {"2B", "Double Bar"},
        {"3B", "Triple Bar"},
        {"RB", "Red Bar"},
        {"HB", "Pearl Bar"},
        {"BB", "Blue Bar"},
        {"CH", "Cherry"},
        {"XS", "Skyburst Star"},
        {"XD", "Decima Diamond"},
        {"XC", "Crown"},
        {"XL", "Plum"},
        {"XW", "Wild"},
        {"JW", "Jade Wild"},
        {"KV", "Whirl"},
        {"DJ", "Double Wild"},
        {"GQ", "Green Gem"},
        {"WS", "Silver Star"},
        {"DS", "Scorch Pod"},
        {"WD", "Wild"},
        {"TJ", "Golden Bell"},
        {"DC", "Blue Diamond"},
        {"SD", "Blue Star"},
        {"any", "any symbol"},
        {"blank", "a blank"},
        {"non-blank", "any symbol but a blank"}};
    for (const auto& [t, n] : names)
        if (token == t)
            return n;
    // The 8 is the length of "any but ", so "any but 7" looks up "7" and gives "anything but
    // Seven".
    if (token.rfind("any but ", 0) == 0)
        return "anything but " + symbolName(token.substr(8));
    // A token without an entry reaches the player as it is written.
    return token;
}

// One reel's part of a rule, its alternatives split at "/": "R7 / B7" becomes "Red Seven or Blue
// Seven".
std::string slotText(const std::string& slot) {
    std::string out;
    std::istringstream parts(slot);
    std::string part;
    while (std::getline(parts, part, '/')) {
        auto b = part.find_first_not_of(' ');
        auto e = part.find_last_not_of(' ');
        // A part of nothing but spaces has no first character to find, and substr would throw on
        // npos, so it becomes empty instead.
        part = b == std::string::npos ? "" : part.substr(b, e - b + 1);
        out += (out.empty() ? "" : " or ") + symbolName(part);
    }
    return out;
}

// Position c holds the pay for c + 1 coins: {2, 4} reads "2 with 1 coin, 4 with 2 coins".
std::string paysText(const std::vector<long>& pays) {
    std::string s;
    for (std::size_t c = 0; c < pays.size(); ++c)
        s += (c ? ", " : "") + std::to_string(pays[c]) + " with " + std::to_string(c + 1) +
             (c ? " coins" : " coin");
    return s;
}

// The rules of a written schedule, one paragraph each.
void writeSchedule(std::ostream& out, const char* rules, int coins) {
    std::istringstream in(rules);
    std::string line;
    while (std::getline(in, line)) {
        // The first bar parts the reels' symbols from the pay; a line without one is no rule and
        // is skipped.
        auto bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        std::string left = line.substr(0, bar);
        // Drops a one-character prefix: "A:7,7,7" is read as "7,7,7".
        if (left.size() > 1 && left[1] == ':')
            left = left.substr(2);
        std::vector<std::string> slots;
        std::istringstream s(left);
        std::string slot;
        while (std::getline(s, slot, ','))
            slots.push_back(slotText(slot));
        std::vector<long> pays;
        // The pay text is evaluated anew for each coin count, from 1 up to the machine's most.
        for (int c = 1; c <= coins; ++c)
            pays.push_back(payAt(line.substr(bar + 1), c));
        std::string shown;
        for (std::size_t i = 0; i < slots.size(); ++i)
            shown += (i ? " | " : "") + slots[i];
        out << shown << ": pays " << paysText(pays) << ".\n\n";
    }
}

// The first entry with this number gives the name; a null token ends the table.
std::string nameOfSymbol(const MachineRow& row, int symbol) {
    for (const zSymbolEntry* e = row.symbols; e->token; ++e)
        if (e->symbol == symbol)
            return symbolName(e->token);
    return "symbol " + std::to_string(symbol);
}

// A machine that pays by its tables: the table of each coin count, record by record.
void writeTables(std::ostream& out, const MachineRow& row) {
    // payTables is indexed by coin count, and the table of the most coins decides which records
    // are listed. Without it nothing is written here.
    const zMachineInfo* info = machineInfo(row.id);
    if (!info || !info->payTables || !info->payTables[row.coins])
        return;
    for (const zPayTableEntry* r = info->payTables[row.coins]; r->pay != -1; ++r) {
        std::string shown;
        for (int i = 0; i < 3 && r->symbols[i] != -1; ++i)
            shown += (i ? " | " : "") + nameOfSymbol(row, r->symbols[i]);
        // A count flag replaces the list of symbols built above and names only the first symbol.
        // ExactlyOne is tested first, so it wins if several flags are set.
        if (r->flags & zPayTableEntry::ExactlyOne)
            shown = "exactly one " + nameOfSymbol(row, r->symbols[0]);
        else if (r->flags & zPayTableEntry::ExactlyTwo)
            shown = "exactly two " + nameOfSymbol(row, r->symbols[0]);
        else if (r->flags & zPayTableEntry::AnyOrder)
            shown += ", in any order";
        std::vector<long> pays;
        // The pays for fewer coins come from the same position in their own tables, so the tables
        // must list the same combinations in the same order. A coin count without a table shows a
        // pay of 0.
        const std::ptrdiff_t at = r - info->payTables[row.coins];
        for (int c = 1; c <= row.coins; ++c)
            pays.push_back(info->payTables[c] ? info->payTables[c][at].pay : 0);
        out << shown << ": pays " << paysText(pays) << ".\n\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: slot-help <text folder> <help file>\n");
        return 2;
    }
    const std::filesystem::path texts = argv[1];
    bool ok = true;
    // The whole help text is gathered in memory, and the file is opened only once it is complete.
    std::ostringstream out;
    out << "# Tavrin Slots help, written by slot-help from data/help/ and the machine catalogue.\n";
    out << "@contents Tavrin Slots\n" << readText(texts / "contents.txt", ok) << "\n";
    for (int id = 1; id <= kMachineCount; ++id)
        out << "[[" << id << "|" << machineRow(id)->title << "]]\n\n";
    out << "@topic " << kHowToPlay << " How to play\n@keywords playing; bet; spin; cash out\n"
        << readText(texts / "how-to-play.txt", ok) << "\n";
    // Kept because it is used again on the pages of machines 5 and 6.
    const std::string nudge = readText(texts / "nudge.txt", ok);
    out << "@topic " << kNudges << " Nudges\n@keywords nudge\n" << nudge << "\n";
    for (int id = 1; id <= kMachineCount; ++id) {
        const MachineRow& row = *machineRow(id);
        out << "@topic " << id << " " << row.title << "\n";
        out << "Coins: up to " << row.coins << " a spin. Pay lines: " << row.lines << ".\n\n";
        // The wild is taken to be the first entry of the symbol table. With one = 2 and two = 4
        // the sentence ends "one multiplies the line's pay by 2, two by 4"; with one = 1 it says
        // only that the symbol is wild.
        if (row.wild.one > 0)
            out << symbolName(row.symbols[0].token) << " is wild"
                << (row.wild.one > 1
                        ? ": one multiplies the line's pay by " + std::to_string(row.wild.one) +
                              ", two by " + std::to_string(row.wild.two)
                        : "")
                << ".\n\n";
        if (row.id == 5 || row.id == 6)
            out << nudge << "\n";
        // A schedule takes precedence over the pay tables. The machine's own text is added after
        // either, and its existence is tested first so that a machine without one does not clear
        // ok.
        if (row.schedule)
            writeSchedule(out, row.schedule->rules, row.coins);
        else
            writeTables(out, row);
        // A machine whose pays are worked out in its code has them written in data/help/.
        if (auto own = texts / ("machine-" + std::to_string(id) + ".txt");
            std::filesystem::exists(own))
            out << readText(own, ok) << "\n";
        if (row.lineSchedule) {
            out << "Each line played also pays:\n\n";
            writeSchedule(out, row.lineSchedule->rules, row.coins);
        }
        out << "[[" << kHowToPlay << "|How to play]]\n\n";
    }
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    // A text that could not be read does not stop the writing: the file is still made, with that
    // text left empty, and the message and exit code 1 tell of it.
    if (!ok || !file) {
        std::fprintf(stderr, "slot-help: cannot read the texts in %s or write %s\n", argv[1],
                     argv[2]);
        return 1;
    }
    return 0;
}
