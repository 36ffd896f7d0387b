/*
 * Gives command-line tools a common frame: it keeps the arguments, runs the tool's body and turns
 * what the body throws into a message and an exit code. The number parser and the two file
 * functions report trouble by throwing, so they belong inside the body given to run. Exit code 0
 * to 2 then means success, failure or wrong usage, unless the body returns another.
 */
#include "CommandLine.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

CommandLine::CommandLine(int argc, char** argv, std::vector<std::string> usage, std::string notes)
    : usage_(std::move(usage)), notes_(std::move(notes)) {
    // argc may be 0 and argv[0] null; the name is then empty.
    program_ = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "";
    for (int i = 1; i < argc; ++i)
        args_.emplace_back(argv[i]);
}

// Later lines are indented by seven spaces, the width of "usage: ". An empty entry stands for the
// program called without arguments.
std::string CommandLine::usageText() const {
    std::string out;
    for (std::size_t i = 0; i < usage_.size(); ++i)
        out += (i == 0 ? "usage: " : "       ") + program_ + (usage_[i].empty() ? "" : " ") +
               usage_[i] + "\n";
    return out + notes_;
}

int CommandLine::run(const std::function<int(const CommandLine&)>& body) const {
    // --help counts at any position and keeps the body from running.
    for (const std::string& a : args_)
        if (a == "--help") {
            std::fputs(usageText().c_str(), stdout);
            // The text may still sit in the buffer, so a failed write can show up only at the
            // flush.
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    try {
        return body(*this);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), e.what(), usageText().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program_.c_str(), e.what());
        return 1;
    }
}

std::int64_t CommandLine::number(const std::string& text, std::int64_t lo, std::int64_t hi,
                                 const std::string& what) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [at, ec] = std::from_chars(begin, end, value);
    // Refuses trailing characters such as "12x", and numbers too large for 64 bits through ec.
    if (text.empty() || ec != std::errc() || at != end || value < lo || value > hi)
        throw UsageError("'" + text + "': " + what + " are " + std::to_string(lo) + " to " +
                         std::to_string(hi));
    return value;
}

std::string readWholeFile(const std::string& path) {
    std::error_code ec;
    // An error here is ignored: a missing path goes on to the open, which reports it.
    if (std::filesystem::is_directory(path, ec))
        throw Failure(path, "is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure(path, std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Failure(path, "cannot be read");
    return bytes;
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec)
            throw Failure(path, "its folder cannot be made: " + ec.message());
    }
    if (std::filesystem::is_directory(target, ec))
        throw Failure(path, "is a folder, not a file");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw Failure(path, std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved at once, because fclose may change errno. fclose also writes out the buffer, so its
    // failure counts too, but the first error is the one reported.
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok)
        throw Failure(path, std::string("cannot be written: ") + std::strerror(err));
}
