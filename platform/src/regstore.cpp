// The registry's two root files: their location, their text form, and atomic replacement.
//
// The file form, one item a line, every line ending in '\n':
//   tavrin-registry 1
//   key "Software" "Tavrin" "Slot"       a key: its levels, each a quoted string
//   text "LastPlayerName" "Ann"          a text value of the key above
//   number "Left" -20                    a number value (signed 32-bit decimal)
//   end
// Quoted strings escape '"', '\' and every byte outside printable ASCII as \xHH. The closing
// "end" line tells a whole file from a cut one.
#include "plat/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plat/error.h"
#include "plat/file_replace.h"

#ifndef PLAT_SYSTEM_CONFIG_DIR
// A build may define another directory. registryFile uses it for LocalMachine when
// TAVRIN_CONFIG_DIR is unset or empty.
#define PLAT_SYSTEM_CONFIG_DIR "/etc/tavrin-slots"
#endif

namespace plat {

namespace {

constexpr std::string_view kHeader = "tavrin-registry 1";

// Folds ASCII letters only, whatever the locale, so the bytes of multi-byte characters pass
// through unchanged.
char fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> levels;
    std::string level;
    for (char c : path) {
        if (c == '\\') {
            if (!level.empty())
                levels.push_back(level);
            level.clear();
        } else {
            level += c;
        }
    }
    if (!level.empty())
        levels.push_back(level);
    return levels;
}

// Joins the first count levels, which lets makeKey name each parent in turn. The count must not
// exceed levels.size().
std::string joinPath(const std::vector<std::string>& levels, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            path += '\\';
        path += levels[i];
    }
    return path;
}

// Makes the key and every key above it; answers the key.
RegKeyData& makeKey(RegData& data, const std::vector<std::string>& levels) {
    RegKeyData* key = nullptr;
    // Counting from zero levels makes the root key too and sets key at least once: Software\Tavrin
    // makes the root, Software and Software\Tavrin.
    for (std::size_t n = 0; n <= levels.size(); ++n) {
        std::string path = joinPath(levels, n);
        // Keys are found by their folded path. One that exists keeps its values and the spelling
        // it was first made with.
        auto [it, added] = data.keys.try_emplace(foldName(path));
        if (added)
            it->second.path = path;
        key = &it->second;
    }
    return *key;
}

// ---- The text form ----

void putQuoted(std::string& out, const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    out += '"';
    for (char ch : s) {
        // The range test and the shifts need the unsigned value, as a plain char may be negative
        // above 0x7F. Byte 0xE9 becomes \xE9, and a newline becomes \x0A, so text cannot break the
        // form of one item a line.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c > 0x7E) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Walks one line from left to right. Each reading method takes its item and the single blank after
// it, leaving pos_ on the next item or at the end. After a false result pos_ may stand inside an
// item, so the caller must give up the line. The bytes behind the view must outlive the reader.
class LineReader {
public:
    explicit LineReader(std::string_view line) : s_(line) {}

    bool atEnd() const { return pos_ == s_.size(); }

    // A word of lower-case letters, then one blank or the end of the line.
    bool word(std::string_view& out) {
        std::size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] >= 'a' && s_[pos_] <= 'z')
            ++pos_;
        out = s_.substr(start, pos_ - start);
        return !out.empty() && blankOrEnd();
    }

    // Undoes putQuoted. Raw bytes outside printable ASCII and unknown escapes are refused, and out
    // may hold part of the text after a failure.
    bool quoted(std::string& out) {
        out.clear();
        if (pos_ >= s_.size() || s_[pos_] != '"')
            return false;
        ++pos_;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"')
                return blankOrEnd();
            auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u > 0x7E)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                return false;
            char e = s_[pos_++];
            if (e == '"' || e == '\\') {
                out += e;
            } else if (e == 'x' && pos_ + 2 <= s_.size() && hexDigit(s_[pos_]) >= 0 &&
                       hexDigit(s_[pos_ + 1]) >= 0) {
                // Both digits are known to be present and valid here. \x41 gives 4 * 16 + 1 = 65,
                // the letter A. Lower-case digits are read as well, though putQuoted writes
                // upper-case ones.
                out += static_cast<char>(hexDigit(s_[pos_]) * 16 + hexDigit(s_[pos_ + 1]));
                pos_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }

    // A signed 32-bit decimal in its plain form: no '+', no leading zeros, no "-0".
    bool number(std::int32_t& out) {
        bool negative = pos_ < s_.size() && s_[pos_] == '-';
        if (negative)
            ++pos_;
        std::size_t digits = pos_;
        std::int64_t v = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            v = v * 10 + (s_[pos_] - '0');
            // The sign is applied later, so the bound is one above the largest positive value:
            // -2147483648 passes, while 2147483648 is refused further down. Stopping here also
            // keeps a long run of digits from overflowing v.
            if (v > 2147483648LL)
                return false;
            ++pos_;
        }
        std::size_t n = pos_ - digits;
        if (n == 0 || (s_[digits] == '0' && (n > 1 || negative)))
            return false;
        if (negative)
            v = -v;
        if (v > 2147483647LL)
            return false;
        out = static_cast<std::int32_t>(v);
        return blankOrEnd();
    }

private:
    // After an item: one blank before the next, or the end of the line.
    bool blankOrEnd() {
        if (pos_ == s_.size())
            return true;
        // A blank must have something after it, so a trailing blank fails the line. A second blank
        // is left in place and fails the next item, since no item starts with one.
        if (s_[pos_] != ' ' || pos_ + 1 == s_.size())
            return false;
        ++pos_;
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// One line out of form fails the whole text. data may then be half filled, which is why
// parseRegistry empties it afterwards.
bool parseInto(std::string_view bytes, RegData& data) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos)
            return false; // a cut last line
        lines.push_back(bytes.substr(start, nl - start));
        start = nl + 1;
    }
    // The size is tested first because front and back need a line to look at. An empty file
    // therefore fails here, unlike a missing one, which load accepts.
    if (lines.size() < 2 || lines.front() != kHeader || lines.back() != "end")
        return false;

    RegKeyData* key = nullptr;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        LineReader r(lines[i]);
        std::string_view kind;
        if (!r.word(kind))
            return false;
        if (kind == "key") {
            std::vector<std::string> levels;
            std::string level;
            // A line with the word key alone has no levels and names the root key.
            while (!r.atEnd()) {
                // An empty level would vanish and one with a backslash would become two levels
                // when formatRegistry splits the path again, so neither is accepted.
                if (!r.quoted(level) || level.empty() || level.find('\\') != std::string::npos)
                    return false;
                levels.push_back(level);
            }
            std::string path = joinPath(levels, levels.size());
            auto found = data.keys.find(foldName(path));
            // Each key comes once; one made earlier only as the parent of another is fine.
            if (found != data.keys.end() && !found->second.values.empty())
                return false;
            key = &makeKey(data, levels);
            continue;
        }
        // A value belongs to the latest key line, so one that comes before any key has no owner.
        if (!key)
            return false;
        RegKeyData::Named named;
        if (!r.quoted(named.name))
            return false;
        if (kind == "text") {
            named.value.type = RegType::Text;
            if (!r.quoted(named.value.text))
                return false;
        } else if (kind == "number") {
            named.value.type = RegType::Number;
            if (!r.number(named.value.number))
                return false;
        } else {
            return false;
        }
        if (!r.atEnd())
            return false;
        // std::move is only a cast, so the name is still whole when it is folded. Names that
        // differ only in ASCII case clash: "Left" and "LEFT" under one key fail the parse.
        if (!key->values.try_emplace(foldName(named.name), std::move(named)).second)
            return false;
    }
    return true;
}

// ---- Files ----

std::string configHome() {
    // A relative directory in either variable is ignored, since it would make the file depend on
    // the current directory. An empty result means that no home is known.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}

// Always answers false, so a caller can record the error and fail in one return statement.
bool fail(Error code) {
    setLastError(code);
    return false;
}

// Reads the whole file. A missing file is an empty one.
bool readFile(const std::string& path, std::string& out, bool& missing) {
    out.clear();
    missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
            return true;
        }
        return fail(errorFromErrno(errno));
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before it took any bytes. Trying again loses nothing,
            // and out keeps what came earlier.
            if (errno == EINTR)
                continue;
            // close may change errno, so the code of the failed read is kept first.
            int e = errno;
            ::close(fd);
            return fail(errorFromErrno(e));
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Renames a file that cannot be parsed out of the way, to a name not yet taken.
void setAside(const std::string& path) {
    std::string aside = setFileAside(path);
    if (!aside.empty())
        std::fprintf(stderr, "registry: %s cannot be read; kept as %s\n", path.c_str(),
                     aside.c_str());
    else
        std::fprintf(stderr, "registry: %s cannot be read and cannot be set aside: %s\n",
                     path.c_str(), std::strerror(errno));
}

// A process killed amid a write leaves its temporary beside the file; each process clears
// those once per file, at its first use of it, before it writes. A forked child is a process
// of its own: it clears them again.
void removeStaleOnce(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> done;
    static pid_t owner = 0;
    std::lock_guard lock(mutex);
    // A forked child inherits a copy of the set, so a different process id shows that the entries
    // are its parent's.
    if (owner != ::getpid()) {
        owner = ::getpid();
        done.clear();
    }
    if (done.insert(path).second)
        removeStaleReplacements(path);
}

// True means data can be used: it holds the file's keys, or none when the file is missing or did
// not parse. False means the error is set and nothing may be saved, or regSetValue would replace a
// file it could not read with one holding a single value.
bool load(RegRoot root, RegData& data, std::string& path) {
    data = RegData{};
    path = registryFile(root);
    if (path.empty())
        return fail(Error::FileNotFound);
    removeStaleOnce(path);
    std::string bytes;
    bool missing = false;
    if (!readFile(path, bytes, missing))
        return false;
    if (missing)
        return true;
    if (!parseRegistry(bytes, data))
        setAside(path);
    return true;
}

bool save(const std::string& path, const RegData& data) {
    std::error_code ec;
    // The returned bool is false also when the directories already exist, so only ec tells a
    // failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec)
        return fail(errorFromErrno(ec.value()));
    return replaceFile(path, formatRegistry(data));
}

} // namespace

std::string foldName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        c = fold(c);
    return out;
}

// Drops surplus backslashes but keeps the case. Lookups fold the result as well.
std::string normalKeyPath(const std::string& keyPath) {
    std::vector<std::string> levels = splitPath(keyPath);
    return joinPath(levels, levels.size());
}

bool parseRegistry(const std::string& bytes, RegData& out) {
    out = RegData{};
    if (parseInto(bytes, out))
        return true;
    out = RegData{};
    return false;
}

// Writes what parseInto reads back. Keys without values are written too, so they survive a load
// and save, and the root key comes out as the word key alone.
std::string formatRegistry(const RegData& data) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [folded, key] : data.keys) {
        out += "key";
        for (const std::string& level : splitPath(key.path)) {
            out += ' ';
            putQuoted(out, level);
        }
        out += '\n';
        for (const auto& [foldedName, named] : key.values) {
            out += named.value.type == RegType::Number ? "number " : "text ";
            putQuoted(out, named.name);
            out += ' ';
            if (named.value.type == RegType::Number)
                out += std::to_string(named.value.number);
            else
                putQuoted(out, named.value.text);
            out += '\n';
        }
    }
    out += "end\n";
    return out;
}

// A non-empty TAVRIN_CONFIG_DIR puts both roots in one directory, where the two file names keep
// them apart. The result is empty when CurrentUser has no home to go by, and load reports that as
// FileNotFound.
std::string registryFile(RegRoot root) {
    const char* file = root == RegRoot::CurrentUser ? "user.reg" : "machine.reg";
    const char* dir = std::getenv("TAVRIN_CONFIG_DIR");
    if (dir && dir[0])
        return std::string(dir) + "/" + file;
    if (root == RegRoot::LocalMachine)
        return std::string(PLAT_SYSTEM_CONFIG_DIR) + "/" + file;
    std::string home = configHome();
    return home.empty() ? std::string() : home + "/tavrin-slots/" + file;
}

// Reads the file anew at each call, so a change saved by another process is seen. A missing key
// and a missing value both give FileNotFound, and out is written only on success.
bool regGetValue(RegRoot root, const std::string& keyPath, const std::string& name, RegValue& out) {
    RegData data;
    std::string path;
    if (!load(root, data, path))
        return false;
    auto key = data.keys.find(foldName(normalKeyPath(keyPath)));
    if (key == data.keys.end())
        return fail(Error::FileNotFound);
    auto value = key->second.values.find(foldName(name));
    if (value == key->second.values.end())
        return fail(Error::FileNotFound);
    out = value->second.value;
    return true;
}

// Loads all keys, changes one value in memory and writes the whole file back through save. Missing
// parent keys are made on the way.
bool regSetValue(RegRoot root, const std::string& keyPath, const std::string& name,
                 const RegValue& value) {
    RegData data;
    std::string path;
    if (!load(root, data, path))
        return false;
    RegKeyData& key = makeKey(data, splitPath(keyPath));
    // A value that exists keeps the spelling of its name: setting "left" where "Left" is stored
    // changes the type and content only.
    auto [it, added] = key.values.try_emplace(foldName(name));
    if (added)
        it->second.name = name;
    it->second.value = value;
    return save(path, data);
}

} // namespace plat
