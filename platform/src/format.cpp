/*
 * Formats printf-style text into a caller's buffer, cut to fit, or into a string sized by a first
 * measuring pass.
 */
#include "plat/format.h"

#include <cstdio>

namespace plat {

int formatV(char* buf, std::size_t size, const char* format, va_list args) {
    if (!buf || size == 0)
        return 0;
    int n = std::vsnprintf(buf, size, format, args);
    if (n < 0) {
        buf[0] = 0;
        return 0;
    }
    // vsnprintf returns the untruncated length: 20 characters into a buffer of 8 store 7 and a
    // terminator, so 7 is returned.
    if (static_cast<std::size_t>(n) >= size)
        n = static_cast<int>(size - 1);
    return n;
}

int format(char* buf, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = formatV(buf, size, format, args);
    va_end(args);
    return n;
}

std::string formatStringV(const char* format, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and leaves args for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = formatStringV(format, args);
    va_end(args);
    return s;
}

} // namespace plat
