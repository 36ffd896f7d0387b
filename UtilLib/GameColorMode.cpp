#include "GameColorMode.h"

namespace {
int s_colorMode = 15;
}

int gameColorMode() {
    return s_colorMode;
}

void setGameColorMode(int mode) {
    s_colorMode = mode;
}
