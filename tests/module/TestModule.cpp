// A module with a resource table of every kind, loaded by the module and resource tests.
#include <cstddef>

#include "plat/module_entry.h"
#include "plat/resource.h"

extern const unsigned char test_plain[];
extern const std::size_t test_plain_size;
extern const unsigned char test_compressed[];
extern const std::size_t test_compressed_size;

namespace {

#define TEN "0123456789"
#define HUNDRED TEN TEN TEN TEN TEN TEN TEN TEN TEN TEN

const plat::StringResource kStrings[] = {
    {1, "Hello from the test module"},
    {2, HUNDRED HUNDRED HUNDRED}, // longer than a string read takes
    {3, ""},
};

using plat::AccelFlag::Control;
using plat::AccelFlag::Shift;
using plat::AccelFlag::VirtKey;

const plat::AccelEntry kKeys[] = {
    {VirtKey | Control, 'S', 4003},
    {VirtKey, 0x20, 4002},         // Space
    {VirtKey | Shift, 0x70, 4027}, // Shift+F1
    {0, 'x', 4100},                // the character x
};
const plat::AccelTableResource kAccelerators[] = {{2001, kKeys}};

const plat::MenuItemResource kGame[] = {
    {"&Spin\tCtrl+S", 4003},
    {nullptr, 0, plat::MenuFlag::Separator},
    {"&Quit", 4006, plat::MenuFlag::Grayed},
};
const plat::MenuItemResource kBar[] = {{"&Game", 0, 0, kGame}};
const plat::MenuResource kMenus[] = {{2003, kBar}};

const plat::DialogItemResource kAboutItems[] = {
    {"BUTTON", "OK", 8051, 0x50010001, 0, 10, 40, 50, 14},
};
const plat::DialogResource kDialogs[] = {
    {8018, 0x80C80080, 0, 0, 0, 120, 60, "About", "MS Sans Serif", 8, kAboutItems},
};

const plat::ImageResource kIcons[] = {{102, {test_plain, 16}}};
const plat::ImageResource kCursors[] = {{7, {test_plain + 16, 8}}};

// Only the second language: readers must fall back to it.
const plat::VersionString kVersionStrings[] = {
    {"ProductName", "Test Module"},
    {"ProductVersion", ""},
    {"FileVersion", "2.10"},
};
const plat::VersionBlock kVersion[] = {{"040904B0", kVersionStrings}};

// The sizes of embedded files are known only at load time.
plat::ImageResource g_bitmaps[] = {{101, {test_plain, 0}}};
plat::CustomResource g_custom[] = {{"IMPAKBMP", 5, {test_compressed, 0}}};

const plat::ResourceTable kTable = {
    .strings = kStrings,
    .accelerators = kAccelerators,
    .menus = kMenus,
    .dialogs = kDialogs,
    .icons = kIcons,
    .cursors = kCursors,
    .bitmaps = g_bitmaps,
    .custom = g_custom,
    .version = kVersion,
};

struct Sizes {
    Sizes() {
        g_bitmaps[0].bytes.size = test_plain_size;
        g_custom[0].bytes.size = test_compressed_size;
    }
} g_sizes;

const plat::ResourceRegistration g_registration(kTable);

plat::Module g_self = nullptr;
void (*g_onDetach)(void*) = nullptr;

void attach(plat::Module self) {
    g_self = self;
}
void detach(plat::Module self) {
    if (g_onDetach)
        g_onDetach(self);
}
const plat::ModuleEntry g_entry(&attach, &detach);

} // namespace

extern "C" {

// The handle the load entry was given.
void* test_module_self() {
    return g_self;
}

// Called with the module's handle when the module is unloaded.
void test_module_on_detach(void (*callback)(void*)) {
    g_onDetach = callback;
}

int test_module_answer() {
    return 42;
}

} // extern "C"
