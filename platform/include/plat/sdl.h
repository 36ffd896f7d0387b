#pragma once
// The windowed backend: one resizable window on the user's display that shows the desktop
// framebuffer, scaled to fit, and turns the display's input into the layer's input.
#include <memory>
#include <string>

#include "plat/backend.h"

namespace plat {

struct SdlOptions {
    std::string title = "Desktop";
    // The desktop framebuffer's size and reported colour depth.
    ScreenInfo screen{1280, 960, Rect{0, 0, 1280, 960}, 16};
};

// Opens the window. Null, with the reason in error, when no display can be opened, the
// backend's module beside the library is missing or cannot be loaded, or the library was
// built without the windowed backend.
std::unique_ptr<Backend> openSdlBackend(const SdlOptions& options, std::string& error);

} // namespace plat
