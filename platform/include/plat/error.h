#pragma once
// The platform's last-error code: a per-thread number that a failing platform call leaves for
// its caller (the library passes it on as the value of a zError).
#include <cstdint>

namespace plat {

std::uint32_t lastError();
void setLastError(std::uint32_t code);
// Takes the C run time's errno as the last error; answers it.
std::uint32_t setLastErrorFromErrno();

} // namespace plat
