/*
 * Keeps the colour mode in one file-local variable, from which dataFilePath picks the directory at
 * each call.
 */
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

zString dataFilePath(const char* name) {
    zString path(s_colorMode == 8 ? "slots/8bit/" : "slots/16bit/");
    path += name;
    return path;
}
