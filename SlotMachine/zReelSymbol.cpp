/*
 * Gives every stop its own heap copy of its token, so copying or destroying one stop leaves
 * another's text intact, while prev and next are copied as they stand and still point at the
 * source's neighbours.
 */
#include "zReelSymbol.h"

#include <cstring>

#include "zApp.h"

namespace {

char* copyText(const char* text) {
    if (!text)
        return nullptr;
    std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(zApp::malloc(static_cast<int>(n + 1)));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

zReelSymbol::zReelSymbol(const zReelSymbol& other)
    : image(other.image), symbol(other.symbol), position(other.position), weight(other.weight),
      name(copyText(other.name)), prev(other.prev), next(other.next) {}

zReelSymbol& zReelSymbol::operator=(const zReelSymbol& other) {
    if (this != &other) {
        setName(other.name);
        image = other.image;
        symbol = other.symbol;
        position = other.position;
        weight = other.weight;
        prev = other.prev;
        next = other.next;
    }
    return *this;
}

zReelSymbol::~zReelSymbol() {
    zApp::free(name);
}

void zReelSymbol::setName(const char* text) {
    // Copied before the old token is freed, so text may be the current name itself.
    char* copy = copyText(text);
    zApp::free(name);
    name = copy;
}
