#pragma once
// Bounded printf-style formatting for the library's formatting helpers: the result never
// overruns the caller's buffer, and it is always zero-terminated when the buffer has room
// for at least the terminator.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace plat {

// Formats into buf of size bytes. Answers the number of characters stored (not counting the
// terminator), which is at most size - 1: a longer result is cut, never overflowed.
int formatV(char* buf, std::size_t size, const char* format, va_list args);
int format(char* buf, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Formats into a string of any length.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatStringV(const char* format, va_list args);

} // namespace plat
