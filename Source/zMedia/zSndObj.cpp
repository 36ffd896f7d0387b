/*
 * Ends shared sound data with its last use. The count starts at 1 for the creator, so one use
 * needs two releases before the object goes.
 */
#include "zSndObj.h"

#include "zApp.h"
#include "zError.h"
#include "zInputFile.h"

bool zSndObj::mix(int*, unsigned*, unsigned*, unsigned, int, int, int, int, int, int*) {
    throw zError("generic sound mixer called", 0, "zSndInternal", 518);
}

void zSndObj::release() {
    if (--useCount <= 0)
        delete this;
}

zSndObj::~zSndObj() {
    delete file;
    zApp::free(samples);
}
