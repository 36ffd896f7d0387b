#include "GameRandom.h"

#include "zRandom.h"

namespace {

zRandom* s_installed = nullptr;

} // namespace

zRandom& gameRandom() {
    if (s_installed)
        return *s_installed;
    static zRandom standIn;
    return standIn;
}

void setGameRandom(zRandom* generator) {
    s_installed = generator;
}
