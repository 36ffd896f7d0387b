#include "GameWndBase.h"

#include "GameProfile.h"
#include "zApp.h"

zRect GameWndBase::initialBounds(const zString& name) {
    return fitBounds(readWindowPlacement(name), zApp::getScreenBounds());
}

zRect GameWndBase::fitBounds(zRect r, const zRect& screen) {
    const int sw = screen.width();
    const int sh = screen.height();
    if (r.width() >= kMinWidth && r.height() >= kMinHeight) {
        if (r.width() > sw || r.height() > sh) {
            r.right = r.left + sw - 1;
            r.bottom = r.top + sh - 1;
        }
    } else {
        r.left = (sw - kMinWidth) / 2;
        r.top = (sh - kMinHeight) / 2;
        r.right = r.left + kMinWidth;
        r.bottom = r.top + kMinHeight;
    }
    const int w = r.width();
    const int h = r.height();
    if (r.right > sw || r.left < screen.left) {
        r.left = screen.left + (screen.right - w - screen.left) / 2;
        r.right = r.left + w;
    }
    if (r.bottom > sh || r.top < screen.top) {
        r.top = (sh - h) / 2 + screen.top;
        r.bottom = r.top + h;
    }
    return r;
}
