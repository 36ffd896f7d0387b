// Whole-file replacement through a synced temporary and a rename.
#include "plat/file_replace.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plat/error.h"

namespace plat {

namespace {

// A write may take fewer bytes than asked, so the loop goes on from done. On false, errno still
// holds the cause.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too. Some file systems refuse
// to sync a folder; the new file is in place by then, so that is not a failure.
std::string folderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    // A slash at position 0 is the root itself: "/a" gives "/", while "dir/a" gives "dir".
    return slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
}

void syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The process id keeps two processes from sharing a temporary, and removeStaleReplacements reads
// it back. The file sits beside path because rename can't cross file systems.
std::string replacementFileFor(const std::string& path) {
    return path + ".tmp" + std::to_string(::getpid());
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    const std::string temp = replacementFileFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        setLastError(errorFromErrno(errno));
        return false;
    }
    // Synced before the rename: otherwise a crash could leave path naming a file whose data never
    // reached the disk. Until the rename, the old file is untouched.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now, because close and unlink can change errno.
    int e = errno;
    // close can report a delayed write error; an earlier error takes precedence.
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        setLastError(errorFromErrno(e));
        return false;
    }
    syncFolderOf(path);
    return true;
}

int removeStaleReplacements(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string::size_type slash = path.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid_t.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        // A leftover with our own id counts as stale, made by an earlier process that had it, so
        // don't call this while replaceFile is working on the same path. Zero never reaches kill,
        // where it would mean the whole process group.
        const auto pid = static_cast<pid_t>(std::atol(digits.c_str()));
        // kill with no signal only asks whether the process exists (EPERM: it does, as
        // someone else's).
        if (pid != ::getpid() && pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))
            continue;
        if (::unlink((folder + "/" + name).c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string setFileAside(const std::string& path) {
    std::string aside = path + ".bad";
    struct stat st;
    // Takes the first free name: path.bad, then path.bad.1, path.bad.2. lstat also counts a
    // dangling link as taken.
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n)
        aside = path + ".bad." + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        setLastError(errorFromErrno(errno));
        return {};
    }
    return aside;
}

} // namespace plat
