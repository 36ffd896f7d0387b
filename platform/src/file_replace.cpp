// Whole-file replacement through a synced temporary and a rename.
#include "plat/file_replace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "plat/error.h"

namespace plat {

namespace {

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
void syncFolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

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
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int e = errno;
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

std::string setFileAside(const std::string& path) {
    std::string aside = path + ".bad";
    struct stat st;
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n)
        aside = path + ".bad." + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        setLastError(errorFromErrno(errno));
        return {};
    }
    return aside;
}

} // namespace plat
