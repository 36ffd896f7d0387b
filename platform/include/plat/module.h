#pragma once
// Loaded modules (shared objects) and the resources compiled into them.
//
// A module's handle is the address it is mapped at (plat/module_entry.h); a handle whose
// module has been unloaded is no longer found, so every query on it answers "not found".
#include <cstdint>
#include <string>

#include "plat/module_entry.h"
#include "plat/resource.h"

namespace plat {

// Loads a module by file name (a host path; a name without '/' is searched for the way the
// dynamic loader searches). Null with the last error set when it cannot be loaded. Each
// successful load must be matched by one freeModule.
Module loadModule(const std::string& fileName);
// Drops one load made by loadModule; false for a module that loadModule did not load.
bool freeModule(Module module);

// An entry point the module itself defines (not one of the modules it uses); null when absent.
void* moduleSymbol(Module module, const std::string& name);

// The module whose code or data holds the address; null when none does.
Module moduleOf(const void* address);

// The module's file as an absolute host path. False (last error set) for a handle that names
// no loaded module.
bool moduleFileName(Module module, std::string& out);

// ---- Resources ----

// Integer resource types; the numbers are the conventional ones.
enum class ResType : std::uint16_t { Cursor = 1, Bitmap = 2, Icon = 3 };

// The bytes of an icon, cursor or bitmap resource. False (last error set) when missing.
bool findResource(Module module, ResType type, std::uint16_t id, ResourceBytes& out);
// The bytes of a resource of a type named by text. False (last error set) when missing.
bool findResource(Module module, const std::string& type, std::uint16_t id, ResourceBytes& out);

// A string of the string table; false when missing.
bool loadString(Module module, std::uint16_t id, std::string& out);

// Accelerator tables, menus and dialog templates: the module's own data, valid while the
// module stays loaded. Null when missing.
const AccelTableResource* findAccelerators(Module module, std::uint16_t id);
const MenuResource* findMenu(Module module, std::uint16_t id);
const DialogResource* findDialog(Module module, std::uint16_t id);

// Icons are shared: the handle names the module's icon data and is never destroyed. Null when
// the module has no such icon.
struct IconTag;
using Icon = IconTag*;
Icon loadIcon(Module module, std::uint16_t id);
const ImageResource* iconImage(Icon icon);

// Version strings, looked up by a path of the form "\StringFileInfo\<language>\<name>".
// versionInfoSize answers 0 when the module carries no version strings.
std::size_t versionInfoSize(Module module);
bool versionString(Module module, const std::string& path, std::string& out);

} // namespace plat
