#include "zWinUtil.h"

#include <string>

#include "plat/backend.h"

bool zWinUtil::copyToClipboard(const zString& text) {
    plat::Backend* backend = plat::backend();
    if (!backend)
        return false;
    backend->setClipboardText(std::string(text.c_str()));
    return true;
}

bool zWinUtil::copyFromClipboard(zString& text) {
    plat::Backend* backend = plat::backend();
    if (!backend)
        return false;
    // The platform answers an empty text for a clipboard without text.
    const std::string clip = backend->clipboardText();
    if (clip.empty())
        return false;
    text.assign(clip.c_str(), clip.size());
    return true;
}

void zWinUtil::errorBeep() {
    if (plat::Backend* backend = plat::backend())
        backend->beep(kExclamationBeep);
}

void zWinUtil::stdBeep() {
    if (plat::Backend* backend = plat::backend())
        backend->beep(kDefaultBeep);
}
