#pragma once
// Help files and the help viewer.
//
// A help file is UTF-8 text holding topics. A line "@topic <context id> <title>" starts a
// topic (the id a decimal number, unique in the file); "@keywords <word>; <word>..." on the
// lines of a topic names the keywords it answers; "@contents" before the first topic starts
// the contents page; every other line is the topic's text, where a blank line ends a
// paragraph and "[[<id>|<text>]]" is a link to another topic. A line starting "@@" stands for
// one starting "@". "#" at the start of a line outside a topic begins a comment.
//
// The viewer is one window of the layer per process: it shows a topic, the contents or the
// viewer's own page on using help, and lets the user follow links, go back and open the
// contents. Everything here runs on the user-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "plat/msg.h"

namespace plat {

namespace HelpCommand {
inline constexpr unsigned Context = 0x0001;    // data: the context id
inline constexpr unsigned Quit = 0x0002;       // closes the viewer
inline constexpr unsigned Contents = 0x0003;   // the contents page
inline constexpr unsigned HelpOnHelp = 0x0004; // the viewer's own page
inline constexpr unsigned Key = 0x0101;        // data: a const char* keyword
} // namespace HelpCommand

struct HelpLink {
    std::size_t begin = 0; // where the link's text lies in its paragraph
    std::size_t end = 0;
    std::uint32_t target = 0;
};

struct HelpParagraph {
    std::string text; // the link markers taken out
    std::vector<HelpLink> links;
};

struct HelpTopic {
    std::uint32_t id = 0;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<HelpParagraph> paragraphs;
};

struct HelpFile {
    std::string title;                   // the contents page's title
    std::vector<HelpParagraph> contents; // the contents page (empty: a list of the topics)
    std::vector<HelpTopic> topics;       // in file order
    const HelpTopic* topic(std::uint32_t id) const;
    // The first topic with that keyword, compared without regard to case.
    const HelpTopic* keyword(const std::string& word) const;
};

// Reads a help file from its text. False (error set to a line number and reason) for a
// malformed file: a topic line without a number, a repeated id, a link to no topic, text
// that is not UTF-8.
bool parseHelp(const std::string& text, HelpFile& out, std::string& error);

// Shows help for owner from the file at path (a library path). Answers false when the file
// cannot be read or parsed, or the topic or keyword is not in it; Quit closes the viewer
// (true when it was open), HelpOnHelp needs no file.
bool showHelp(Window owner, const std::string& path, unsigned command, std::uintptr_t data);

// The viewer's window, or null when it is closed (tests).
Window helpWindow();
// The title of the topic it shows (tests).
std::string helpShownTitle();

} // namespace plat
