// The library's own resources: its version strings.
#include "plat/resource.h"

namespace {

const plat::VersionString kStrings[] = {
    {"ProductName", "Pellan12"},
    {"ProductVersion", "1.2"},
    {"FileVersion", "1.2.0"},
};
const plat::VersionBlock kVersion[] = {{"040904E4", kStrings}};

const plat::ResourceTable kTable = {.version = kVersion};

const plat::ResourceRegistration g_registration(kTable);

} // namespace
