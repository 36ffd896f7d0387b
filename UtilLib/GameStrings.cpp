#include "GameStrings.h"

#include <cstring>

#include "zApp.h"

namespace {

// Compared as characters, so that a byte above 127 (negative in a signed char) is never
// handed to a classification table.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

char* duplicateString(const char* text) {
    if (!text || !*text)
        return nullptr;
    std::size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(zApp::malloc(static_cast<int>(n)));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

char* trimRight(char* text) {
    if (!text || !*text)
        return text;
    std::size_t n = std::strlen(text);
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    text[n] = '\0';
    return text;
}

char* trimLeft(char* text) {
    if (!text)
        return text;
    std::size_t skip = 0;
    while (text[skip] && isBlank(text[skip]))
        ++skip;
    if (skip > 0)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}
