#pragma once
// The platform's last error: a per-thread code that a failing platform call leaves for its
// caller (the library passes it on as the value of a zError). The values are the conventional
// ones that programs and their logs know; the C run time's errno is mapped onto them in one
// place, errorFromErrno.
#include <cstdint>

namespace plat {

enum class Error : std::uint32_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6, // a drawing object, context or other non-window handle
    NotEnoughMemory = 8,
    WriteProtect = 19,
    GeneralFailure = 31, // a system failure with no code of its own here
    InvalidParameter = 87,
    DiskFull = 112,
    ModuleNotFound = 126,
    DirNotEmpty = 145,
    Busy = 170, // the object is in use (a bitmap selected elsewhere, say)
    AlreadyExists = 183,
    BadExeFormat = 193,
    FilenameTooLong = 206,
    InvalidWindowHandle = 1400,
    TopLevelChild = 1406, // a child style without a parent
    ClassNotFound = 1407,
    ClassExists = 1410,
    InvalidIndex = 1413,
};

Error lastError();
void setLastError(Error code);
// The error an errno value stands for.
Error errorFromErrno(int code);
// Takes the C run time's errno as the last error; answers it.
Error setLastErrorFromErrno();

} // namespace plat
