/*
 * Orders names byte by byte with ASCII letters folded to upper case; when one is a prefix of the
 * other, the shorter sorts first.
 */
#include "names.h"

#include <algorithm>

namespace plat::detail {

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so bytes from 0x80 up sort after ASCII.
        const auto x = static_cast<unsigned char>(upperAscii(a[i]));
        const auto y = static_cast<unsigned char>(upperAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace plat::detail
