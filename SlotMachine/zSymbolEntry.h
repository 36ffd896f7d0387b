#pragma once
// One entry of a machine's symbol table: the token of a stop in the definition text, the
// picture the reel draws for it and the symbol it pays as. A table ends with an entry whose
// token is null and whose numbers are -1.
#include <cstdint>

struct zSymbolEntry {
    const char* token;
    std::int16_t image;
    std::int16_t symbol;
};
