/*
 * Resolves paths written with either slash, or with the drive C:, to host paths and does file and
 * folder work on them. The operations pass their paths through hostPath first, which matches names
 * without regard to case, one component at a time; findFiles does so for the folder part and
 * filters names with wildCardMatch. Failures return false or null and leave a code in the last
 * error. Text streams that can read run through a cookie whose hooks share one descriptor and its
 * read-ahead, so writing or seeking has to account for the unread bytes.
 */
#include "plat/fs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "names.h"
#include "plat/error.h"

namespace plat {

namespace {

bool isSep(char c) {
    return c == '\\' || c == '/';
}

bool fail(Error code) {
    setLastError(code);
    return false;
}

// Must directly follow the failed call, before another one can change errno.
bool failFromErrno() {
    setLastErrorFromErrno();
    return false;
}

// Doubles the buffer from 256 bytes for as long as getcwd reports it too small. On another error,
// such as a removed folder, the root stands in, so the result is still a usable path.
std::string workingDirectory() {
    std::string buf(256, '\0');
    for (;;) {
        if (getcwd(buf.data(), buf.size()))
            return std::string(buf.c_str());
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
}

std::string join(const std::string& dir, const std::string& node) {
    if (!dir.empty() && dir.back() == '/')
        return dir + node;
    return dir + "/" + node;
}

// The name under which node exists in dir: the node itself when it is there, else the first
// entry (by name) equal to it without regard to case, else the node as given.
std::string lookUp(const std::string& dir, const std::string& node) {
    std::string exact = join(dir, node);
    struct stat st;
    // lstat also finds a link whose target is gone, so such a name counts as present. Dot names
    // are left for the system to resolve.
    if (node == "." || node == ".." || lstat(exact.c_str(), &st) == 0)
        return exact;
    // A folder that can't be listed leaves the name as given; the caller's own system call then
    // reports the error.
    DIR* d = opendir(dir.c_str());
    if (!d)
        return exact;
    std::string best;
    bool found = false;
    while (dirent* e = readdir(d)) {
        // readdir has no fixed order, so the smallest name wins: with "README" and "Readme"
        // present, "readme" finds "README", since 'E' sorts before 'e'.
        if (detail::equalNoCase(e->d_name, node) && (!found || best > e->d_name)) {
            best = e->d_name;
            found = true;
        }
    }
    closedir(d);
    return found ? join(dir, best) : exact;
}

// Where a directory listing starts and what it keeps.
struct SearchTerm {
    std::string dir;
    std::string pattern;
};

SearchTerm splitSearch(const std::string& search) {
    std::size_t cut = search.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:*.txt" names the pattern on the drive's root; "*.txt" the working directory.
        if (search.size() >= 2 && search[1] == ':')
            return {search.substr(0, 2), search.substr(2)};
        return {".", search};
    }
    // The separator stays with the folder, so "\*.txt" searches the root and not an empty path,
    // which would mean the working directory.
    return {search.substr(0, cut + 1), search.substr(cut + 1)};
}

// A stream in text mode: reads turn "\r\n" into "\n", writes go out unchanged. The raw bytes
// read ahead sit in the cookie; the FILE itself is left unbuffered so that ftell, which asks
// the seek hook for the position, sees the raw file offset of the next unread byte.
struct TextCookie {
    // Owned by the cookie: textClose closes it and frees the cookie.
    int fd = -1;
    // The unread bytes are raw[pos] to raw[len - 1]; the descriptor's own offset is pending()
    // bytes ahead of the reader.
    std::size_t pos = 0;
    std::size_t len = 0;
    char raw[4096];

    std::size_t pending() const { return len - pos; }
};

// Loops until size converted bytes are delivered or the file ends. An error after some bytes
// returns those bytes, and -1 is kept for a call that delivered nothing.
ssize_t textRead(void* c, char* buf, size_t size) {
    auto* t = static_cast<TextCookie*>(c);
    size_t n = 0;
    while (n < size) {
        if (t->pos == t->len) {
            ssize_t r = ::read(t->fd, t->raw, sizeof t->raw);
            if (r < 0)
                return n ? static_cast<ssize_t>(n) : -1;
            if (r == 0)
                break;
            t->pos = 0;
            t->len = static_cast<size_t>(r);
        }
        char ch = t->raw[t->pos];
        if (ch != '\r') {
            buf[n++] = ch;
            ++t->pos;
            continue;
        }
        if (t->pos + 1 == t->len) {
            // A '\r' closes the raw bytes: whether it is dropped depends on the next byte.
            t->raw[0] = '\r';
            t->pos = 0;
            t->len = 1;
            ssize_t r = ::read(t->fd, t->raw + 1, sizeof t->raw - 1);
            if (r < 0)
                return n ? static_cast<ssize_t>(n) : -1;
            t->len += static_cast<size_t>(r);
            // At the end of the file no '\n' can follow, so the '\r' is delivered as text.
            // Otherwise the loop goes round again with the '\r' and at least one byte after it in
            // raw.
            if (r == 0) {
                buf[n++] = '\r';
                t->pos = 1;
            }
            continue;
        }
        // Only the '\r' directly before a '\n' is dropped: "\r\r\n" comes out as "\r\n".
        if (t->raw[t->pos + 1] == '\n') {
            buf[n++] = '\n';
            t->pos += 2;
        } else {
            buf[n++] = '\r';
            ++t->pos;
        }
    }
    return static_cast<ssize_t>(n);
}

// Drops the raw bytes read ahead, putting the descriptor back at the first unread one.
bool textRewindReadAhead(TextCookie* t) {
    if (t->pending() == 0)
        return true;
    // With 4096 bytes read and 100 delivered, 3996 are pending, so the descriptor goes back from
    // 4096 to 100. Where seeking is impossible this fails and the unread bytes are kept.
    if (lseek(t->fd, -static_cast<off_t>(t->pending()), SEEK_CUR) < 0)
        return false;
    t->pos = t->len = 0;
    return true;
}

// Without the rewind the bytes would land after the read-ahead instead of at the reader's
// position. A cookie's write hook reports failure as 0, not as -1.
ssize_t textWrite(void* c, const char* buf, size_t size) {
    auto* t = static_cast<TextCookie*>(c);
    if (!textRewindReadAhead(t))
        return 0;
    t->pos = t->len = 0;
    size_t done = 0;
    while (done < size) {
        ssize_t w = ::write(t->fd, buf + done, size - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        done += static_cast<size_t>(w);
    }
    return static_cast<ssize_t>(done);
}

int textSeek(void* c, off64_t* offset, int whence) {
    auto* t = static_cast<TextCookie*>(c);
    off_t target = 0;
    switch (whence) {
    case SEEK_SET:
        target = static_cast<off_t>(*offset);
        break;
    case SEEK_CUR: {
        off_t at = lseek(t->fd, 0, SEEK_CUR);
        if (at < 0)
            return -1;
        // The reader stands pending() bytes before the descriptor: at offset 50 with 20 bytes
        // unread, a move of 5 leads to 35.
        target = at - static_cast<off_t>(t->pending()) + static_cast<off_t>(*offset);
        break;
    }
    case SEEK_END: {
        off_t end = lseek(t->fd, 0, SEEK_END);
        if (end < 0)
            return -1;
        target = end + static_cast<off_t>(*offset);
        break;
    }
    default:
        errno = EINVAL;
        return -1;
    }
    off_t now = lseek(t->fd, target, SEEK_SET);
    if (now < 0)
        return -1;
    // The raw bytes belong to the old position. They go even when the position is unchanged, so
    // the next read fetches them from the file again.
    t->pos = t->len = 0;
    *offset = now;
    return 0;
}

int textClose(void* c) {
    auto* t = static_cast<TextCookie*>(c);
    int r = ::close(t->fd);
    delete t;
    return r;
}

// fopencookie neither creates nor truncates, so the open flags do it. openFile sends 'w' and 'a'
// here only together with '+', hence O_RDWR for both.
std::FILE* openText(const std::string& host, char kind, bool plus) {
    int flags = O_CLOEXEC;
    if (kind == 'r')
        flags |= plus ? O_RDWR : O_RDONLY;
    else if (kind == 'w')
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else
        flags |= O_RDWR | O_CREAT | O_APPEND;
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    // Opening a folder for reading succeeds, so it is refused here instead of at the first read.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    auto* cookie = new TextCookie;
    cookie->fd = fd;
    cookie_io_functions_t io{textRead, textWrite, textSeek, textClose};
    // "w+" has been truncated by now, so "r+" serves for its stream.
    std::FILE* f = fopencookie(cookie, plus ? (kind == 'a' ? "a+" : "r+") : "r", io);
    if (!f) {
        // No stream owns the cookie yet, so it is freed here; closing may change errno, which
        // openFile still has to read.
        int saved = errno;
        textClose(cookie);
        errno = saved;
        return nullptr;
    }
    setvbuf(f, nullptr, _IONBF, 0);
    return f;
}

} // namespace

// Builds the path in at, replacing each component by the name lookUp finds: "c:\Docs\a.txt" can
// become "/docs/A.TXT". Components that don't exist stay as written, which lets callers create
// them. out is set only on success.
bool hostPath(const std::string& libraryPath, std::string& out) {
    const std::string& p = libraryPath;
    std::size_t i = 0;
    std::string at;
    if (p.size() >= 2 && isSep(p[0]) && isSep(p[1]))
        return fail(Error::FileNotFound); // no network volumes here
    if (p.size() >= 2 && p[1] == ':') {
        if (detail::upperAscii(p[0]) != 'C')
            return fail(Error::FileNotFound);
        // A drive's path always starts at its root.
        at = "/";
        i = 2;
    } else if (!p.empty() && isSep(p[0])) {
        at = "/";
    } else {
        // An empty path also comes here and yields the working directory itself.
        at = workingDirectory();
    }
    while (i < p.size()) {
        // A run of separators counts as one, and a trailing one adds nothing.
        while (i < p.size() && isSep(p[i]))
            ++i;
        std::size_t end = i;
        while (end < p.size() && !isSep(p[end]))
            ++end;
        if (end > i)
            at = lookUp(at, p.substr(i, end - i));
        i = end;
    }
    out = at;
    return true;
}

// A relative host path is completed first; "/home/x" then gives "C:\home\x".
std::string libraryPath(const std::string& hostPath) {
    std::string abs = hostPath;
    if (abs.empty() || abs[0] != '/')
        abs = join(workingDirectory(), abs);
    std::string out = "C:";
    for (char c : abs)
        out += (c == '/') ? '\\' : c;
    return out;
}

std::string currentDirectory() {
    return libraryPath(workingDirectory());
}

// stat follows links, so type and size are the target's and a dangling link fails. lstat then
// tells whether the name itself is a link.
bool fileStatus(const std::string& path, FileStatus& status) {
    std::string host;
    if (!hostPath(path, host))
        return false;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return failFromErrno();
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isRegular = S_ISREG(st.st_mode);
    status.size = static_cast<std::uint64_t>(st.st_size);
    struct stat own;
    status.isLink = lstat(host.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return true;
}

// A name that exists in another case resolves to the existing one, so mkdir fails with
// AlreadyExists instead of adding a second spelling.
bool makeDirectory(const std::string& path) {
    std::string host;
    if (!hostPath(path, host))
        return false;
    if (mkdir(host.c_str(), 0777) != 0)
        return failFromErrno();
    return true;
}

bool removeDirectory(const std::string& path) {
    std::string host;
    if (!hostPath(path, host))
        return false;
    if (rmdir(host.c_str()) != 0)
        return failFromErrno();
    return true;
}

bool removeFile(const std::string& path) {
    std::string host;
    if (!hostPath(path, host))
        return false;
    if (unlink(host.c_str()) != 0)
        return failFromErrno();
    return true;
}

bool renameFile(const std::string& from, const std::string& to) {
    std::string hostFrom, hostTo;
    if (!hostPath(from, hostFrom) || !hostPath(to, hostTo))
        return false;
    // Renaming never replaces a file that is already there.
    struct stat st;
    // lstat, so that a dangling link also counts as taken; rename by itself would replace the
    // target silently.
    if (lstat(hostTo.c_str(), &st) == 0)
        return fail(Error::AlreadyExists);
    if (std::rename(hostFrom.c_str(), hostTo.c_str()) != 0)
        return failFromErrno();
    return true;
}

std::FILE* openFile(const std::string& path, const char* mode) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        fail(Error::InvalidParameter);
        return nullptr;
    }
    char kind = mode[0];
    bool plus = false;
    bool binary = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+')
            plus = true;
        else if (*m == 'b')
            binary = true;
        else if (*m != 't') {
            fail(Error::InvalidParameter);
            return nullptr;
        }
    }
    std::string host;
    if (!hostPath(path, host))
        return nullptr;

    std::FILE* f = nullptr;
    // Conversion matters only to a stream that can read. Plain "w" and "a" go to fopen like the
    // binary modes, since text writes are unchanged too.
    if (!binary && (kind == 'r' || plus)) {
        f = openText(host, kind, plus);
    } else {
        // The 'e' asks for close-on-exec: "rb" becomes "re" and "r+b" becomes "r+e". The 'b' is
        // left out, as it has no effect on this platform.
        char m[4] = {kind, plus ? '+' : 'e', plus ? 'e' : '\0', '\0'};
        f = std::fopen(host.c_str(), m);
        struct stat st;
        if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fclose(f);
            f = nullptr;
            // Set after fclose, which may change errno; it ends up as AccessDenied.
            errno = EISDIR;
        }
    }
    if (!f)
        setLastErrorFromErrno();
    return f;
}

// Finding no match is still success, with entries left empty; false means the folder could not be
// resolved or opened.
bool findFiles(const std::string& search, std::vector<DirEntry>& entries) {
    entries.clear();
    SearchTerm s = splitSearch(search);
    std::string host;
    if (!hostPath(s.dir, host))
        return false;
    DIR* d = opendir(host.c_str());
    if (!d)
        return failFromErrno();
    // The root has no parent, so it lists neither "." nor "..".
    bool isRoot = host == "/";
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        bool dots = name == "." || name == "..";
        if (dots && isRoot)
            continue;
        if (!wildCardMatch(name, s.pattern))
            continue;
        DirEntry entry;
        entry.name = name;
        // d_type saves a stat for ordinary entries. Some file systems leave it unknown, and a link
        // is listed as what it points to, so those two cases ask.
        if (e->d_type == DT_DIR) {
            entry.isDirectory = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            entry.isDirectory = stat(join(host, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    closedir(d);
    // Dot names come first, the rest in byte order, so "B" sorts before "a".
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    std::sort(entries.begin(), entries.end(), [&](const DirEntry& a, const DirEntry& b) {
        int ra = rank(a.name), rb = rank(b.name);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    return true;
}

bool wildCardMatch(const std::string& name, const std::string& pattern) {
    if (pattern.empty())
        return true;
    // Greedy walk that backs up to the last '*' on a mismatch: linear in practice and never
    // exponential, however many stars the pattern holds.
    std::size_t i = 0, j = 0;
    std::size_t starJ = std::string::npos, starI = 0;
    while (i < name.size()) {
        if (j < pattern.size() && pattern[j] == '*') {
            starJ = j++;
            starI = i;
        } else if (j < pattern.size() && (pattern[j] == '?' ? name[i] != '.'
                                                            : detail::upperAscii(pattern[j]) ==
                                                                  detail::upperAscii(name[i]))) {
            ++i;
            ++j;
        } else if (starJ != std::string::npos) {
            // Lets the last star take one more character and retries what follows it. For "aab"
            // against "*ab", the star first takes nothing and 'b' fails on the second 'a'; with
            // the star taking the first 'a', the rest matches.
            j = starJ + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    // The name is used up: what is left of the pattern must be able to match nothing.
    if (j < pattern.size() && pattern[j] == '.')
        ++j;
    // This and the skipped dot let "*.*" match a name without a dot: after "readme" the pattern
    // still has ".*" left, and both go.
    while (j < pattern.size() && pattern[j] == '*')
        ++j;
    return j == pattern.size();
}

// Accepts just the root forms "C:", "C:\" and "C:/", in either case; "C:\docs" gives NoRootDir.
DriveType driveType(const std::string& root) {
    bool drivePart = root.size() >= 2 && root[1] == ':' &&
                     (root.size() == 2 || (root.size() == 3 && isSep(root[2])));
    if (drivePart && detail::upperAscii(root[0]) == 'C')
        return DriveType::Fixed;
    return DriveType::NoRootDir;
}

// One bit per drive letter with A at bit 0, so bit 2 is C.
std::uint32_t logicalDrives() {
    return 1u << 2;
}

} // namespace plat
