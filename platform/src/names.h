#pragma once
// Names that the layer matches without regard to case: window classes, file names, resource
// types and version keys, font faces. Only ASCII letters fold; other bytes compare as they are.
#include <string_view>

namespace plat::detail {

inline char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Negative, zero or positive as a sorts before, with or after b once case is folded.
int compareNoCase(std::string_view a, std::string_view b);

inline bool equalNoCase(std::string_view a, std::string_view b) {
    return compareNoCase(a, b) == 0;
}

// The order of a map keyed by such names.
struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return compareNoCase(a, b) < 0;
    }
};

} // namespace plat::detail
