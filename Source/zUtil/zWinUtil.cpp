#include "zWinUtil.h"

#include <string>

#include "plat/backend.h"
#include "zBeep.h"

bool zWinUtil::copyToClipboard(const zString& text) {
    plat::Backend* backend = plat::backend();
    if (!backend)
        return false;
    const std::string data(text.c_str());
    backend->setClipboardText(data);
    // The backend may refuse the text (no clipboard owner, no display): only what can be read
    // back was placed.
    return backend->clipboardText() == data;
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

namespace {

// On the sound device when there is one that plays; the backend's bell otherwise.
void ring(unsigned kind) {
    plat::Backend* backend = plat::backend();
    if (backend && !zBeep::play(kind))
        backend->beep(kind);
}

} // namespace

void zWinUtil::errorBeep() {
    ring(kExclamationBeep);
}

void zWinUtil::stdBeep() {
    ring(kDefaultBeep);
}
