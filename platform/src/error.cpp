#include "plat/error.h"

#include <cerrno>

namespace plat {

namespace {
thread_local std::uint32_t t_lastError = 0;
}

std::uint32_t lastError() {
    return t_lastError;
}

void setLastError(std::uint32_t code) {
    t_lastError = code;
}

std::uint32_t setLastErrorFromErrno() {
    t_lastError = static_cast<std::uint32_t>(errno);
    return t_lastError;
}

} // namespace plat
