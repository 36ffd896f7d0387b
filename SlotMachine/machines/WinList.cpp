/*
 * Expands the short win notation into a flat list of trios, from which zMachineModule::forceTrio
 * draws one. The parser moves a Reader cursor over the text: each round reads one group, applies
 * the qualifiers behind it and appends what is left to the result. Reading errors end in a zError
 * that quotes the whole notation, so no partial list is returned.
 */
#include "WinList.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "zError.h"
#include "zString.h"

namespace {

// Does not return, so callers need no fallback value after a failed check.
[[noreturn]] void bad(const std::string& what, const char* notation) {
    throw zError(zString(("win list: " + what + " in \"" + notation + "\"").c_str()), 0, __FILE__,
                 __LINE__);
}

// A cursor over the caller's text, which is not copied and must outlive the reader. Only skipSpace
// and atGroupEnd pass over white space by themselves; sets and products must be written without
// blanks, so "{1, 4}" fails at the blank.
class Reader {
public:
    explicit Reader(const char* text) : text_(text), p_(text) {}

    void skipSpace() {
        while (*p_ && (std::isspace(static_cast<unsigned char>(*p_)) || *p_ == ';'))
            ++p_;
    }
    // Whether the next group ends here (a ";" or the end), without skipping it.
    bool atGroupEnd() {
        // White space is consumed even when the answer is no, which leaves the cursor on the
        // qualifier or the next group.
        while (*p_ && std::isspace(static_cast<unsigned char>(*p_)))
            ++p_;
        return !*p_ || *p_ == ';';
    }
    bool atEnd() {
        skipSpace();
        return !*p_;
    }
    // Moves on only when the whole word matches, so a failed attempt can be followed by another.
    bool take(const char* word) {
        std::size_t n = std::char_traits<char>::length(word);
        if (std::string(p_).compare(0, n, word) != 0)
            return false;
        p_ += n;
        return true;
    }
    char peek() const { return *p_; }

    int number() {
        // Demanding a first digit rejects empty places such as "{1,,4}" and "{}".
        if (!std::isdigit(static_cast<unsigned char>(*p_)))
            bad("number expected", text_);
        int v = 0;
        while (std::isdigit(static_cast<unsigned char>(*p_)))
            v = v * 10 + (*p_++ - '0');
        return v;
    }
    std::vector<int> set() {
        if (!take("{"))
            bad("\"{\" expected", text_);
        std::vector<int> values;
        do
            values.push_back(number());
        while (take(","));
        if (!take("}"))
            bad("\"}\" expected", text_);
        return values;
    }
    // "415" or "11.12.13".
    WinTrio trio() {
        // The characters are collected first because the dots decide the form: with dots the
        // numbers may have several digits, without them each digit is a number of its own.
        std::string word;
        while (std::isdigit(static_cast<unsigned char>(*p_)) || *p_ == '.')
            word += *p_++;
        WinTrio t{};
        if (word.find('.') != std::string::npos) {
            std::size_t a = word.find('.');
            std::size_t b = word.find('.', a + 1);
            // Exactly two dots with digits before, between and after them: "11.12.13" has a = 2
            // and b = 5, while "11..13" fails on b == a + 1.
            if (b == std::string::npos || word.find('.', b + 1) != std::string::npos || a == 0 ||
                b == a + 1 || b + 1 == word.size())
                bad("bad trio \"" + word + "\"", text_);
            t = {std::stoi(word.substr(0, a)), std::stoi(word.substr(a + 1, b - a - 1)),
                 std::stoi(word.substr(b + 1))};
        } else {
            if (word.size() != 3)
                bad("bad trio \"" + word + "\"", text_);
            t = {word[0] - '0', word[1] - '0', word[2] - '0'};
        }
        return t;
    }

    const char* text_;
    const char* p_;
};

} // namespace

std::vector<WinTrio> parseWinList(const char* notation) {
    // A null notation reads as an empty one and gives an empty list.
    Reader in(notation ? notation : "");
    std::vector<WinTrio> out;
    while (!in.atEnd()) {
        std::vector<WinTrio> group;
        bool isAll = false;
        if (in.take("all")) {
            isAll = true;
            std::vector<int> values = in.set();
            for (int a : values)
                for (int b : values)
                    for (int c : values)
                        group.push_back({a, b, c});
        } else if (in.peek() == '{') {
            std::vector<int> sets[3];
            sets[0] = in.set();
            for (int i = 1; i < 3; ++i) {
                if (!in.take("x"))
                    bad("\"x\" expected", notation);
                sets[i] = in.set();
            }
            for (int a : sets[0])
                for (int b : sets[1])
                    for (int c : sets[2])
                        group.push_back({a, b, c});
        } else if (in.take("*")) {
            WinTrio t = in.trio();
            // next_permutation stops after the highest order, so it must start from the lowest.
            // *331 is sorted to 133 and gives 133, 313 and 331; unsorted it would give only 331.
            std::sort(t.begin(), t.end());
            do
                group.push_back(t);
            while (std::next_permutation(t.begin(), t.end()));
        } else {
            // Unknown text also ends up here. trio() then collects no characters and throws, so
            // the loop cannot stand still.
            group.push_back(in.trio());
        }
        // Qualifiers of the group.
        while (!in.atGroupEnd()) {
            if (in.take("but")) {
                std::vector<WinTrio> removed;
                // Every trio up to the next non-digit counts as removed, so a plain trio meant as
                // a new group needs a ";" before it. all{1,4} but 111 444 leaves 6 of its 8 trios.
                while (!in.atGroupEnd() && std::isdigit(static_cast<unsigned char>(in.peek())))
                    removed.push_back(in.trio());
                if (removed.empty())
                    bad("trio expected after \"but\"", notation);
                std::erase_if(group, [&](const WinTrio& t) {
                    return std::find(removed.begin(), removed.end(), t) != removed.end();
                });
            } else if (isAll && in.take("with")) {
                // take() does not skip blanks and number() wants a digit at once.
                while (in.peek() == ' ')
                    in.take(" ");
                int n = in.number();
                std::erase_if(
                    group, [n](const WinTrio& t) { return t[0] != n && t[1] != n && t[2] != n; });
            } else {
                break; // the next group, separated by a blank
            }
        }
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}
