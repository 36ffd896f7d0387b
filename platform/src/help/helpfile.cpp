// Reading help files: topics, keywords, paragraphs and links.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "plat/help.h"

namespace plat {

namespace {

// Checks lead and continuation bytes across the whole text. parseHelp calls it first, so each
// multi-byte character that gets through has as many continuation bytes as its lead byte
// announces, and the later byte-wise searches and latin1 in the viewer can count on that.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        // C0 and C1 could begin only overlong forms of ASCII, and F5 and above lie beyond
        // U+10FFFF, so neither is taken as a lead byte. A stray continuation byte, 80 to BF, ends
        // in the last else too.
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // The last byte of a multi-byte character, at i + extra, must lie inside the text: a lone
        // C3 ending a 5-byte text gives 4 + 1 >= 5 and fails. With extra 0 the bound is one
        // higher, so the test does not fire.
        if (i + extra >= s.size() + (extra ? 0 : 1))
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    // A string of blanks and tabs alone gives an empty one; without this return npos would reach
    // substr as a start and throw.
    if (b == std::string::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Goes byte by byte. The cast to unsigned char matters because tolower is undefined for negative
// values other than EOF, which the bytes of accented letters would be where char is signed.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Takes the link markers out of a paragraph's text, noting where each link's text lies.
bool takeLinks(const std::string& raw, HelpParagraph& out, std::string& why) {
    std::size_t i = 0;
    while (i < raw.size()) {
        std::size_t open = raw.find("[[", i);
        if (open == std::string::npos) {
            out.text += raw.substr(i);
            break;
        }
        out.text += raw.substr(i, open - i);
        // Both searches start behind the opening marker. A bar after the close belongs to later
        // text: in "[[5]] a|b" the close is at 3 and the bar at 7, so the link is refused.
        std::size_t close = raw.find("]]", open + 2);
        std::size_t bar = raw.find('|', open + 2);
        if (close == std::string::npos || bar == std::string::npos || bar > close) {
            why = "a link is not of the form [[id|text]]";
            return false;
        }
        std::string id = trim(raw.substr(open + 2, bar - open - 2));
        // Digits are checked before the conversion because strtoul would take a sign, or stop
        // quietly at a letter and read "12x" as 12.
        if (id.empty() ||
            !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            why = "a link's target is not a number";
            return false;
        }
        HelpLink link;
        link.target = static_cast<std::uint32_t>(std::strtoul(id.c_str(), nullptr, 10));
        // Offsets are bytes of the text without markers, end exclusive: "See [[3|Keys]]." becomes
        // "See Keys." with a link from 4 to 8.
        link.begin = out.text.size();
        out.text += raw.substr(bar + 1, close - bar - 1);
        link.end = out.text.size();
        out.links.push_back(link);
        i = close + 2;
    }
    return true;
}

} // namespace

// The pointer leads into the topics vector, so it holds only until that vector changes or the
// HelpFile goes.
const HelpTopic* HelpFile::topic(std::uint32_t id) const {
    for (const HelpTopic& t : topics) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

const HelpTopic* HelpFile::keyword(const std::string& word) const {
    // Both sides are lowered, and the first match in file order wins. parseHelp stores no empty
    // keyword, so a blank word finds nothing in a file it has read.
    std::string want = lower(trim(word));
    for (const HelpTopic& t : topics) {
        for (const std::string& k : t.keywords) {
            if (lower(k) == want)
                return &t;
        }
    }
    return nullptr;
}

bool parseHelp(const std::string& text, HelpFile& out, std::string& error) {
    // The result is filled while reading, so after a false return it may hold part of a file; use
    // it only on true.
    out = HelpFile{};
    if (!validUtf8(text)) {
        error = "the text is not UTF-8";
        return false;
    }
    enum class Where { Outside, Contents, Topic } where = Where::Outside;
    // Where finished paragraphs go: the contents or the newest topic. Null until the first of
    // these directives.
    std::vector<HelpParagraph>* paragraphs = nullptr;
    std::string pending; // the paragraph being gathered
    int pendingLine = 0; // where it began
    int lineNo = 0;
    std::string why;
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNo) + ": " + reason;
        return false;
    };
    // Called at blank lines, at directives and at the end of the text. With nothing gathered it
    // succeeds and adds nothing, so several blank lines in a row make no empty paragraphs.
    auto endParagraph = [&]() {
        if (pending.empty() || !paragraphs)
            return true;
        HelpParagraph p;
        if (!takeLinks(pending, p, why)) {
            lineNo = pendingLine; // the paragraph's first line is the one to look at
            return false;
        }
        paragraphs->push_back(std::move(p));
        pending.clear();
        return true;
    };
    std::set<std::uint32_t> ids;
    std::size_t pos = 0;
    // The <= lets a last line without a newline through, and pos is then set one past the size to
    // stop the loop. A text that ends in a newline gives one more, empty line, which changes
    // nothing.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A text line that is to begin with @ is written with two. This test has to come before
        // the directive branch, which would take such a line for an unknown directive.
        if (line.rfind("@@", 0) == 0) {
            line.erase(0, 1);
        } else if (!line.empty() && line[0] == '@') {
            std::size_t sp = line.find(' ');
            std::string word = line.substr(0, sp);
            std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp + 1));
            // The gathered paragraph is closed before the directive moves the target, or it would
            // land in the next topic.
            if (!endParagraph())
                return fail(why);
            if (word == "@contents") {
                if (where != Where::Outside || !out.topics.empty())
                    return fail("the contents come before the first topic, once");
                where = Where::Contents;
                out.title = rest;
                paragraphs = &out.contents;
            } else if (word == "@topic") {
                std::size_t idEnd = rest.find(' ');
                std::string id = rest.substr(0, idEnd);
                if (id.empty() ||
                    !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    return fail("a topic needs a context number");
                HelpTopic t;
                t.id = static_cast<std::uint32_t>(std::strtoul(id.c_str(), nullptr, 10));
                // insert reports false for a number already seen, so topic numbers are unique and
                // a link has one possible target.
                if (!ids.insert(t.id).second)
                    return fail("topic " + id + " is given twice");
                t.title = idEnd == std::string::npos ? std::string() : trim(rest.substr(idEnd + 1));
                out.topics.push_back(std::move(t));
                where = Where::Topic;
                // Taken anew for each topic: the push_back above may move the whole vector and
                // leave the former pointer dangling.
                paragraphs = &out.topics.back().paragraphs;
            } else if (word == "@keywords") {
                if (where != Where::Topic)
                    return fail("keywords belong to a topic");
                std::size_t b = 0;
                while (b <= rest.size()) {
                    std::size_t e = rest.find(';', b);
                    std::string k =
                        trim(rest.substr(b, e == std::string::npos ? std::string::npos : e - b));
                    // Empty parts are dropped, so "keys; ;mouse;" gives two keywords.
                    if (!k.empty())
                        out.topics.back().keywords.push_back(k);
                    if (e == std::string::npos)
                        break;
                    b = e + 1;
                }
            } else {
                return fail("unknown directive " + word);
            }
            continue;
        }
        if (where == Where::Outside) {
            // Lines starting with # are notes only up here; after the first directive they are
            // ordinary text.
            if (trim(line).empty() || line[0] == '#')
                continue;
            return fail("text before the first topic");
        }
        if (trim(line).empty()) {
            if (!endParagraph())
                return fail(why);
            continue;
        }
        // Source lines are joined by one blank, so line breaks in the file do not show and the
        // viewer wraps to its own width.
        if (!pending.empty())
            pending += ' ';
        else
            pendingLine = lineNo;
        pending += trim(line);
    }
    if (!endParagraph())
        return fail(why);
    // Runs after the whole text is read, so that a link may lead to a topic further down. The line
    // is no longer known by then, and the message names the target instead.
    auto linksKnown = [&](const std::vector<HelpParagraph>& ps) {
        for (const HelpParagraph& p : ps) {
            for (const HelpLink& l : p.links) {
                if (!ids.count(l.target)) {
                    error = "a link leads to topic " + std::to_string(l.target) +
                            ", which is not there";
                    return false;
                }
            }
        }
        return true;
    };
    if (!linksKnown(out.contents))
        return false;
    for (const HelpTopic& t : out.topics) {
        if (!linksKnown(t.paragraphs))
            return false;
    }
    return true;
}

} // namespace plat
