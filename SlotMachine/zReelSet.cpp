#include "zReelSet.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "GameRandom.h"
#include "MachineArchive.h"
#include "zApp.h"
#include "zRandom.h"
#include "zSymbolEntry.h"

namespace {

const char kBlankToken[] = "~~";
constexpr int kMaxLine = 1023;
constexpr int kMaxWeight = 127;

// Hands out the lines of a text the way the file reader does: at most 1023 characters a
// piece, without the LF, with any CRs before the LF dropped. atEnd() tells whether the last
// line handed out ran into the end of the text (nothing, not even its LF, follows it).
class LineReader {
public:
    LineReader(const char* text, int length) : text_(text), length_(length) {}

    bool next(std::string& line) {
        if (pos_ >= length_) {
            atEnd_ = true;
            return false;
        }
        ++line_;
        int start = pos_;
        int stop = start;
        while (stop < length_ && text_[stop] != '\n' && stop - start < kMaxLine)
            ++stop;
        line.assign(text_ + start, static_cast<std::size_t>(stop - start));
        if (stop < length_ && text_[stop] == '\n') {
            pos_ = stop + 1;
            atEnd_ = false;
        } else {
            pos_ = stop;
            atEnd_ = pos_ >= length_;
        }
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

    bool atEnd() const { return atEnd_; }
    // The number of the line handed out last (from 1).
    int line() const { return line_; }

private:
    const char* text_;
    int length_;
    int pos_ = 0;
    int line_ = 0;
    bool atEnd_ = false;
};

bool beginsWithLine(const std::string& line) {
    return line.compare(0, 6, "Line #") == 0;
}

bool isBlank(const std::string& line) {
    for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

struct StopLine {
    int number = 0;
    char tokens[zReelSet::kReels][100] = {};
};

// "Line #" with a stop number (decimal, 0x hexadecimal or 0 octal) and three tokens of at most
// 99 characters each.
bool readStopLine(const std::string& line, StopLine& out) {
    return std::sscanf(line.c_str(), "Line #%i%99s%99s%99s", &out.number, out.tokens[0],
                       out.tokens[1], out.tokens[2]) == 4;
}

// Trims white space at both ends in place; answers whether anything is left.
bool trimToken(char* token) {
    char* start = token;
    while (*start && std::isspace(static_cast<unsigned char>(*start)))
        ++start;
    char* end = start + std::strlen(start);
    while (end > start && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    *end = 0;
    if (start != token)
        std::memmove(token, start, static_cast<std::size_t>(end - start) + 1);
    return *token != 0;
}

bool sameName(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Skips to the next line that begins with "Line #"; fails at the end of the text or when that
// line is the text's last.
bool skipToStopLines(LineReader& reader, std::string& line) {
    while (reader.next(line)) {
        if (beginsWithLine(line))
            return !reader.atEnd();
    }
    return false;
}

} // namespace

zReelSet::zReelSet() = default;

zReelSet::~zReelSet() {
    freePicks();
}

void zReelSet::spin() {
    for (int r = 0; r < kReels; ++r) {
        // A reel with nothing to draw keeps its stop; drawing from it would read past its list.
        if (totals[r] < 1)
            continue;
        current[r] = picks[r][gameRandom().rand(totals[r])];
    }
}

void zReelSet::freePicks() {
    for (int r = 0; r < kReels; ++r) {
        zApp::free(picks[r]);
        picks[r] = nullptr;
        totals[r] = 0;
    }
}

void zReelSet::buildWeights(const std::int8_t* weights) {
    for (int r = 0; r < kReels; ++r) {
        zApp::free(picks[r]);
        picks[r] = nullptr;
        int total = 0;
        for (int i = 0; i < kStops; ++i) {
            zReelSymbol& stop = stops[r * kStops + i];
            stop.weight = weights[r * kStops + i];
            if (stop.weight > 0)
                total += stop.weight;
        }
        if (total > 0) {
            picks[r] = static_cast<zReelSymbol**>(
                zApp::malloc(static_cast<int>(sizeof(zReelSymbol*)) * total));
            if (!picks[r])
                total = 0;
        }
        int n = 0;
        for (int i = 0; i < kStops && n < total; ++i) {
            zReelSymbol& stop = stops[r * kStops + i];
            for (int k = 0; k < stop.weight; ++k)
                picks[r][n++] = &stop;
        }
        totals[r] = static_cast<std::int16_t>(total);
    }
}

zReelSymbol* zReelSet::findStopBySymbol(int reel, int symbol) const {
    for (int n = 0; n < totals[reel]; ++n)
        if (picks[reel][n]->symbol == symbol)
            return picks[reel][n];
    return nullptr;
}

zReelSymbol* zReelSet::findStopByTokens(int reel, const char* on, const char* above,
                                        const char* below) const {
    auto matches = [](const char* wanted, const char* name) {
        return !wanted || !*wanted || sameName(wanted, name);
    };
    bool neighbours = (above && *above) || (below && *below);
    for (int n = 0; n < totals[reel]; ++n) {
        zReelSymbol* stop = picks[reel][n];
        if (!matches(on, stop->name))
            continue;
        if (neighbours) {
            const zReelSymbol* up = stopAbove(reel, stop);
            const zReelSymbol* down = stopBelow(reel, stop);
            if (!matches(above, up->name) || !matches(below, down->name))
                continue;
        }
        return stop;
    }
    return nullptr;
}

void zReelSet::reset() {
    freePicks();
    for (zReelSymbol& stop : stops)
        stop = zReelSymbol();
    for (auto& c : current)
        c = nullptr;
    title = zString();
    ssNumber = 0;
}

bool zReelSet::fail(int line, const zString& reason) {
    fault_.line = line;
    fault_.reason = reason;
    return false;
}

bool zReelSet::load(const char* fileName, const zSymbolEntry* table) {
    // Whatever fails below, nothing of an earlier load may be left to draw from.
    reset();
    fault_ = LoadFault();
    const char* slash = fileName ? std::strrchr(fileName, '/') : nullptr;
    if (!slash)
        return fail(0, "the reel file names no folder");
    int index = findMachineFile(slash + 1);
    if (index < 0)
        return fail(0, zString("no machine has the reel file ") + (slash + 1));
    int length = 0;
    char* text = readMachineRecord(index, length);
    if (!text)
        return fail(0, "the machine archive has no record for it");
    // The text is parsed where it lies; no copy of it goes to disk.
    sourceName = zString("Slot.tmp");
    bool ok = parse(text, length, table);
    zApp::free(text);
    if (!ok)
        reset();
    return ok;
}

bool zReelSet::parse(const char* text, int length, const zSymbolEntry* table) {
    reset();
    if (length < 1)
        return fail(0, "the text is empty");
    LineReader reader(text, length);
    std::string line;

    // Header: "SS:", the number, one separator character, white space, the title.
    if (!reader.next(line) || line.compare(0, 3, "SS:") != 0 || line.size() < 4 ||
        !std::isdigit(static_cast<unsigned char>(line[3])))
        return fail(1, "it does not begin with \"SS:\" and a number");
    std::size_t p = 3;
    long number = 0;
    while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) {
        if (number <= 0x7FFF)
            number = number * 10 + (line[p] - '0');
        ++p;
    }
    if (number < 1 || number > 0x7FFF)
        return fail(1, "the SS number is not 1 to 32767");
    if (p < line.size())
        ++p; // the separator
    while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p])))
        ++p;
    ssNumber = static_cast<std::int16_t>(number);
    title = zString(line.c_str() + p);

    // Strip block: 22 numbered lines, then a blank line.
    if (!skipToStopLines(reader, line))
        return fail(reader.line(), "no strip lines (\"Line #\") follow the header");
    int count = 0;
    bool more = true;
    StopLine stopLine;
    while (more && readStopLine(line, stopLine)) {
        if (stopLine.number != count + 1 || count == kStops)
            return fail(reader.line(), zString("strip line ") + stopLine.number + " where " +
                                           (count + 1) + " was due (the strip has 22)");
        for (int r = 0; r < kReels; ++r) {
            if (!trimToken(stopLine.tokens[r]))
                return fail(reader.line(), "a strip token is empty");
            stops[r * kStops + count].setName(stopLine.tokens[r]);
        }
        ++count;
        more = reader.next(line);
    }
    if (count != kStops)
        return fail(reader.line(), zString("the strip has ") + count + " lines, not 22");
    if (!more || !isBlank(line))
        return fail(reader.line(), "a blank line must end the strip");

    // Weight block: each line adds one to a stop of every reel, walking down the strip.
    if (!skipToStopLines(reader, line))
        return fail(reader.line(), "no weight lines (\"Line #\") follow the strip");
    int position[kReels] = {0, 0, 0};
    int expected = 1;
    more = true;
    while (more && readStopLine(line, stopLine)) {
        if (stopLine.number != expected)
            return fail(reader.line(), zString("weight line ") + stopLine.number + " where " +
                                           expected + " was due");
        ++expected;
        for (int r = 0; r < kReels; ++r) {
            char* token = stopLine.tokens[r];
            if (!trimToken(token))
                return fail(reader.line(), "a weight token is empty");
            zReelSymbol* strip = &stops[r * kStops];
            int& at = position[r];
            if (!sameName(token, strip[at].name)) {
                while (at + 1 < kStops && sameName(strip[at + 1].name, strip[at].name))
                    ++at;
                ++at;
                if (at >= kStops || !sameName(token, strip[at].name))
                    return fail(reader.line(), zString("reel ") + (r + 1) + "'s token " + token +
                                                   " is not the next stop of its strip");
            }
            if (strip[at].weight >= 0x7FFF)
                return fail(reader.line(), "a stop's weight passes 32767");
            ++strip[at].weight;
        }
        more = reader.next(line);
    }

    // Halving pass: a stop the lines never reached shares the weight of the stop before it.
    for (int r = 0; r < kReels; ++r) {
        zReelSymbol* strip = &stops[r * kStops];
        for (int i = 0; i + 1 < kStops; ++i) {
            int w = strip[i].weight;
            if (w != 0 && strip[i + 1].weight == 0) {
                strip[i].weight = static_cast<std::int16_t>(w / 2);
                strip[i + 1].weight = static_cast<std::int16_t>(w - w / 2);
            }
        }
    }
    return bind(table);
}

bool zReelSet::bind(const zSymbolEntry* table) {
    for (zReelSymbol& stop : stops) {
        if (std::strcmp(stop.name, kBlankToken) == 0)
            continue;
        const zSymbolEntry* entry = table;
        while (entry && entry->token && std::strcmp(entry->token, stop.name) != 0)
            ++entry;
        if (!entry || !entry->token)
            return fail(0,
                        zString("the token ") + stop.name + " is not one of the machine's symbols");
        stop.image = entry->image;
        stop.symbol = entry->symbol;
    }
    std::int8_t weights[kReels * kStops];
    for (int r = 0; r < kReels; ++r) {
        for (int i = 0; i < kStops; ++i) {
            zReelSymbol& stop = stops[r * kStops + i];
            stop.prev = i > 0 ? &stops[r * kStops + i - 1] : nullptr;
            stop.next = i + 1 < kStops ? &stops[r * kStops + i + 1] : nullptr;
            // A weight is stored in a signed byte; a larger one would wrap into a wrong weight.
            if (stop.weight > kMaxWeight)
                return fail(0, zString("reel ") + (r + 1) + " stop " + (i + 1) + " weighs " +
                                   stop.weight + ", above 127");
            weights[r * kStops + i] = static_cast<std::int8_t>(stop.weight);
        }
    }
    buildWeights(weights);
    return true;
}
