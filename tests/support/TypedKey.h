#pragma once
// The key that types a character on the keyboard the tests assume, and whether Shift goes with
// it: letters (capitals with Shift), digits, blank, tab, '-' and '_' (with Shift).
#include <cstdint>
#include <optional>

#include "plat/input.h"

struct TypedKey {
    std::uint32_t vk = 0;
    bool shift = false;
};

// Nothing for a character no key of those types.
inline std::optional<TypedKey> typedKey(char c) {
    if (c >= 'a' && c <= 'z')
        return TypedKey{static_cast<std::uint32_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z')
        return TypedKey{static_cast<std::uint32_t>(c), true};
    if (c >= '0' && c <= '9')
        return TypedKey{static_cast<std::uint32_t>(c), false};
    if (c == ' ')
        return TypedKey{plat::Key::Space, false};
    if (c == '\t')
        return TypedKey{plat::Key::Tab, false};
    if (c == '_' || c == '-')
        return TypedKey{plat::Key::Minus, c == '_'};
    return std::nullopt;
}
