/*
 * Keeps the last error separately for each thread and translates errno values into its codes. A
 * success elsewhere does not clear it by itself: the value stands until the next set.
 */
#include "plat/error.h"

#include <cerrno>

namespace plat {

namespace {
thread_local Error t_lastError = Error::None;
}

Error lastError() {
    return t_lastError;
}

void setLastError(Error code) {
    t_lastError = code;
}

// Several errno values share one code, so the translation can't be reversed; values not listed
// become GeneralFailure.
Error errorFromErrno(int code) {
    switch (code) {
    case 0:
        return Error::None;
    case ENOENT:
        return Error::FileNotFound;
    case ENOTDIR:
        return Error::PathNotFound;
    case EMFILE:
    case ENFILE:
        return Error::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
        return Error::AccessDenied;
    case EBADF:
        return Error::InvalidHandle;
    case ENOMEM:
        return Error::NotEnoughMemory;
    case EROFS:
        return Error::WriteProtect;
    case EINVAL:
        return Error::InvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return Error::DiskFull;
    case ENOTEMPTY:
        return Error::DirNotEmpty;
    case EBUSY:
        return Error::Busy;
    case EEXIST:
        return Error::AlreadyExists;
    case ENOEXEC:
        return Error::BadExeFormat;
    case ENAMETOOLONG:
        return Error::FilenameTooLong;
    default:
        return Error::GeneralFailure;
    }
}

// Call this straight after the failed system call, before another call can change errno.
Error setLastErrorFromErrno() {
    t_lastError = errorFromErrno(errno);
    return t_lastError;
}

} // namespace plat
