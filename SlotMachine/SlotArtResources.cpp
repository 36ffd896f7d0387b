// The plug-in's pictures among its resources: the window icon (102) and the tile that fills
// the main window around the cabinet (bitmap 101). Both are drawn at build time and embedded
// (cmake/SlotPlugin.cmake); this table sits beside the module's other resources, which the
// loader searches as well.
#include <cstddef>

#include "plat/resource.h"

extern const unsigned char slot_icon_102[];
extern const std::size_t slot_icon_102_size;
extern const unsigned char slot_tile_101[];
extern const std::size_t slot_tile_101_size;

namespace {

const plat::ImageResource kIcons[] = {{102, {slot_icon_102, slot_icon_102_size}}};
const plat::ImageResource kBitmaps[] = {{101, {slot_tile_101, slot_tile_101_size}}};

const plat::ResourceTable kTable = {.icons = kIcons, .bitmaps = kBitmaps};

const plat::ResourceRegistration g_registration(kTable);

} // namespace
