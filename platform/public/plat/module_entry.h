#pragma once
// A module's load and unload entry, and the opaque handle that names a loaded module.
//
// A module defines one static ModuleEntry: attach runs while the module is being loaded and
// detach while it is being unloaded, each with the module's own handle. Like resource.h this
// header is seen by modules above the library; it has no dependencies.

namespace plat {

// A loaded module: the address at which it is mapped, as an opaque pointer. Null stands for
// the program itself wherever a module is asked for.
struct ModuleTag;
using Module = ModuleTag*;

class ModuleEntry {
public:
    using Hook = void (*)(Module self);
    // Either hook may be null.
    ModuleEntry(Hook attach, Hook detach);
    ~ModuleEntry();
    ModuleEntry(const ModuleEntry&) = delete;
    ModuleEntry& operator=(const ModuleEntry&) = delete;

private:
    Hook detach_;
};

} // namespace plat
