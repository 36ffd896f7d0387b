#pragma once
// A headless display of a chosen depth and an off-screen graphics to draw on.
#include <gtest/gtest.h>

#include "plat/gdi.h"
#include "plat/headless.h"
#include "plat/pixmap.h"
#include "plat/window.h"
#include "zGraphics.h"

struct HeadlessScreen {
    plat::HeadlessBackend backend;
    explicit HeadlessScreen(int depth = 32) {
        backend.setScreen(plat::ScreenInfo{200, 150, plat::Rect{0, 0, 200, 150}, depth});
        plat::installBackend(&backend);
        plat::resetSystemPalette();
    }
    ~HeadlessScreen() {
        plat::resetWindows();
        plat::installBackend(nullptr);
        plat::resetSystemPalette();
    }
};

// The pixels of the bitmap selected into a graphics' memory context.
inline plat::Pixmap& pixmapOf(zGraphics& g) {
    auto dc = reinterpret_cast<plat::Dc>(g.getPeer());
    return *plat::bitmapSurface(plat::currentObject(dc, plat::ObjType::Bitmap));
}

inline plat::Dc dcOf(zGraphics& g) {
    return reinterpret_cast<plat::Dc>(g.getPeer());
}

inline plat::Gdi gdiOf(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Gdi>(h);
}
