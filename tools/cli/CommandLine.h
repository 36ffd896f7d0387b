#pragma once
// The arguments of a command-line program and the answers every program here gives them.
//
// CommandLine::run calls the program's body and turns what escapes it into the program's
// answer, so that no program ends on an uncaught exception:
//   --help (anywhere)         the usage on stdout, exit 0
//   UsageError (a bad         "<program>: <why>" and the usage on stderr, exit 2
//   argument)
//   Failure, or any other     one line "<program>: <what>: <why>" on stderr, exit 1
//   exception
// The program is named by its file name alone, never by the path it was started with.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure of the work itself: what it concerns (a file, a machine) and the reason.
struct Failure : std::runtime_error {
    explicit Failure(const std::string& what, const std::string& why)
        : std::runtime_error(what + ": " + why) {}
};

class CommandLine {
public:
    // usage: one line per form, each without the program's name ("list", "odds <id>"); notes
    // follow the forms as they are (whole lines, each ended by a newline).
    CommandLine(int argc, char** argv, std::vector<std::string> usage, std::string notes = {});

    const std::string& program() const { return program_; }
    // The arguments after the program's name.
    const std::vector<std::string>& args() const { return args_; }

    int run(const std::function<int(const CommandLine&)>& body) const;

    // text as a whole decimal number in lo..hi, or a UsageError naming the range
    // ("'abc': machine ids are 1 to 50"); what is the plural the message names.
    static std::int64_t number(const std::string& text, std::int64_t lo, std::int64_t hi,
                               const std::string& what);

    std::string usageText() const;

private:
    std::string program_;
    std::vector<std::string> args_;
    std::vector<std::string> usage_;
    std::string notes_;
};

// The whole content of a file, or a Failure naming it and the reason (missing, a folder...).
std::string readWholeFile(const std::string& path);
// Writes bytes as the whole file (creating its folder), or a Failure naming it and the reason.
void writeWholeFile(const std::string& path, const std::string& bytes);
