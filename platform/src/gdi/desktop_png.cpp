#include <string>

#include "plat/desktop.h"
#include "plat/pixmap.h"

namespace plat {

// Desktop dumps go through the one PNG writer of the layer.
bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              int stride) {
    // The view only reads: the writer never changes the pixels it is given.
    Pixmap view(const_cast<std::uint32_t*>(pixels), width, height,
                stride * static_cast<int>(sizeof(std::uint32_t)));
    return writePng(view, path);
}

} // namespace plat
