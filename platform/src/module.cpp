// Modules through the dynamic loader, and the resource tables modules register at load.
#include "plat/module.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <unistd.h>
#include <vector>

#include "names.h"
#include "plat/error.h"

namespace plat {

namespace {

// Handles of the modules loadModule loaded, with the number of loads not yet dropped.
struct Loaded {
    // One dlopen reference, however high loads rises.
    void* dl;
    int loads;
};

// Keyed by base address, the same value moduleOf returns, not by the dlopen handle.
std::map<Module, Loaded>& loadedModules() {
    static auto* m = new std::map<Module, Loaded>;
    return *m;
}

// Never destroyed: modules take their tables out while they unload, which may be after the
// library's own static objects have gone.
std::map<Module, std::vector<const ResourceTable*>>& tables() {
    static auto* m = new std::map<Module, std::vector<const ResourceTable*>>;
    return *m;
}

// Returns false so that a bool function can record the error and leave in one statement; pointer
// functions ignore the result.
bool fail(Error code) {
    setLastError(code);
    return false;
}

// Both request and answer of findObject: address goes in, the other fields come out.
struct Found {
    const void* address; // the handle asked for; null: the program itself
    bool found = false;
    std::string name;
    const void* base = nullptr; // start of the object's first mapped segment
};

// Finds the loaded object that maps the address (the first object, the program, for null).
int findObject(dl_phdr_info* info, std::size_t, void* data) {
    auto* f = static_cast<Found*>(data);
    const auto want = reinterpret_cast<std::uintptr_t>(f->address);
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::uintptr_t first = UINTPTR_MAX;
    bool holds = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        // Segments are mapped by whole pages, so the start is rounded down: with 4096-byte pages
        // 0x1234 becomes 0x1000. A module handle is such a rounded address and could otherwise
        // fall just below its own first segment.
        std::uintptr_t start = (info->dlpi_addr + ph.p_vaddr) & ~(page - 1);
        std::uintptr_t end = info->dlpi_addr + ph.p_vaddr + ph.p_memsz;
        if (start < first)
            first = start;
        if (want >= start && want < end)
            holds = true;
    }
    // The loader lists the program first, so a null address takes the first object. Returning 1
    // ends the walk; 0 goes on to the next object.
    if (!f->address || holds) {
        f->found = true;
        f->name = info->dlpi_name ? info->dlpi_name : "";
        f->base = reinterpret_cast<const void*>(first);
        return 1;
    }
    return 0;
}

bool findLoaded(Module module, Found& f) {
    f.address = module;
    dl_iterate_phdr(&findObject, &f);
    return f.found;
}

// The handle of whatever a table lookup asks for: null names the program.
Module resolve(Module module) {
    if (module)
        return module;
    Found f;
    if (!findLoaded(nullptr, f))
        return nullptr;
    // Passed through moduleOf so that the key equals the one a ResourceRegistration in the program
    // stored.
    return moduleOf(f.base);
}

// Calls fn on the module's tables in the order they registered and returns its first non-null or
// true result; with none, a null or false value. When two tables hold the same id, the earlier one
// wins. A callback that returns false throughout visits every table.
template <typename Fn>
auto forEachTable(Module module, Fn fn) -> decltype(fn(std::declval<const ResourceTable&>())) {
    auto it = tables().find(resolve(module));
    if (it != tables().end()) {
        for (const ResourceTable* t : it->second) {
            if (auto r = fn(*t))
                return r;
        }
    }
    return {};
}

// Returns a pointer into the table itself, not a copy, so it is good for as long as the module
// stays loaded.
template <typename T>
const T* byId(std::span<const T> items, std::uint16_t id) {
    for (const T& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

} // namespace

// ---- Modules ----

Module moduleOf(const void* address) {
    Dl_info info;
    // dladdr accepts any address inside an object and yields its base, so all addresses of one
    // module lead to the same handle.
    if (!address || !dladdr(address, &info) || !info.dli_fbase)
        return nullptr;
    return static_cast<Module>(info.dli_fbase);
}

Module loadModule(const std::string& fileName) {
    dlerror();
    // Unresolved functions fail here rather than at their first call, and the module's symbols
    // stay out of other modules' lookups. The module's static constructors run inside this call,
    // before it is entered in loadedModules.
    void* dl = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        // The loader gives no error code, so the file's presence decides. A file that exists but
        // lacks a library it depends on therefore also reports BadExeFormat.
        fail(::access(fileName.c_str(), F_OK) == 0 ? Error::BadExeFormat : Error::ModuleNotFound);
        return nullptr;
    }
    link_map* map = nullptr;
    Module module = nullptr;
    // l_ld points at the dynamic section, which lies inside the module, so moduleOf can turn it
    // into the base address.
    if (dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map)
        module = moduleOf(map->l_ld);
    if (!module) {
        dlclose(dl);
        fail(Error::BadExeFormat);
        return nullptr;
    }
    // Entered with 0 loads so that the increment below serves both cases: a first load ends at 1,
    // a second at 2 with its extra dlopen reference given back.
    auto [it, added] = loadedModules().try_emplace(module, Loaded{dl, 0});
    if (!added)
        dlclose(dl); // the same module again: one handle, one more load
    ++it->second.loads;
    return module;
}

bool freeModule(Module module) {
    auto it = loadedModules().find(module);
    if (it == loadedModules().end())
        return fail(Error::InvalidParameter);
    // After two loads the first call just lowers the count to 1; the second unloads.
    if (--it->second.loads > 0)
        return true;
    // Copied out and the entry erased before dlclose, which may run the module's destructors and
    // so re-enter these functions.
    void* dl = it->second.dl;
    loadedModules().erase(it);
    if (dlclose(dl) != 0)
        return fail(Error::InvalidParameter);
    return true;
}

void* moduleSymbol(Module module, const std::string& name) {
    module = resolve(module);
    Found f;
    if (!module || !findLoaded(module, f)) {
        fail(Error::InvalidParameter);
        return nullptr;
    }
    void* dl = nullptr;
    bool borrowed = false;
    // Modules from loadModule already have a handle. For others RTLD_NOLOAD returns one only if
    // the object is resident, and that adds a reference which has to be given back.
    if (auto it = loadedModules().find(module); it != loadedModules().end()) {
        dl = it->second.dl;
    } else {
        // Already loaded by someone else: a handle for the look-up only.
        dl = dlopen(f.name.empty() ? nullptr : f.name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        borrowed = dl != nullptr;
    }
    void* symbol = dl ? dlsym(dl, name.c_str()) : nullptr;
    // The address stays usable afterwards, since whoever loaded the module still holds it.
    if (borrowed)
        dlclose(dl);
    // A handle's look-up also searches the modules it uses; only its own entries count.
    if (symbol && moduleOf(symbol) != module)
        symbol = nullptr;
    if (!symbol)
        fail(Error::FileNotFound);
    return symbol;
}

bool moduleFileName(Module module, std::string& out) {
    Found f;
    // A null module passes, because findObject takes it as the program.
    if (!findLoaded(module, f))
        return fail(Error::InvalidParameter);
    std::string path = f.name;
    if (path.empty()) {
        // The program itself carries no name in the loader's list.
        char buf[PATH_MAX];
        // readlink does not terminate the text, so the returned length is what builds the string.
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n < 0)
            return fail(errorFromErrno(errno));
        path.assign(buf, static_cast<std::size_t>(n));
    }
    // Resolves links and relative parts. If that fails, the loader's own path is returned instead;
    // out is written on success only.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    out = path;
    return true;
}

// An entry finds its module by its own address, so it has to be a static object of that module.
// attach then runs during the load and detach during the unload.
ModuleEntry::ModuleEntry(Hook attach, Hook detach) : detach_(detach) {
    if (attach)
        attach(moduleOf(this));
}

ModuleEntry::~ModuleEntry() {
    if (detach_)
        detach_(moduleOf(this));
}

// ---- Resources ----

ResourceRegistration::ResourceRegistration(const ResourceTable& table) : table_(&table) {
    // The table's address names the owning module. Just the pointer is kept, so the table must be
    // static data of that module and outlive this registration.
    tables()[moduleOf(table_)].push_back(table_);
}

ResourceRegistration::~ResourceRegistration() {
    auto it = tables().find(moduleOf(table_));
    // Nothing is left to remove if the module has no list.
    if (it == tables().end())
        return;
    std::erase(it->second, table_);
    if (it->second.empty())
        tables().erase(it);
}

bool findResource(Module module, ResType type, std::uint16_t id, ResourceBytes& out) {
    const ImageResource* image = forEachTable(module, [&](const ResourceTable& t) {
        switch (type) {
        case ResType::Cursor:
            return byId(t.cursors, id);
        case ResType::Bitmap:
            return byId(t.bitmaps, id);
        case ResType::Icon:
            return byId(t.icons, id);
        }
        // A typed null, because all returns of the lambda must have one type.
        return static_cast<const ImageResource*>(nullptr);
    });
    if (!image)
        return fail(Error::FileNotFound);
    out = image->bytes;
    return true;
}

// Matches the number exactly and the type name without regard to case; entries with a null type
// are passed over.
bool findResource(Module module, const std::string& type, std::uint16_t id, ResourceBytes& out) {
    const CustomResource* found = forEachTable(module, [&](const ResourceTable& t) {
        for (const CustomResource& r : t.custom) {
            if (r.id == id && r.type && detail::equalNoCase(r.type, type))
                return &r;
        }
        return static_cast<const CustomResource*>(nullptr);
    });
    if (!found)
        return fail(Error::FileNotFound);
    out = found->bytes;
    return true;
}

bool loadString(Module module, std::uint16_t id, std::string& out) {
    const StringResource* s =
        forEachTable(module, [&](const ResourceTable& t) { return byId(t.strings, id); });
    // An entry whose text is null counts as not found, and out keeps its old value.
    if (!s || !s->text)
        return fail(Error::FileNotFound);
    out = s->text;
    return true;
}

// Returns null without setting the last error, as do findMenu and findDialog; loadIcon and the
// bool look-ups do set it.
const AccelTableResource* findAccelerators(Module module, std::uint16_t id) {
    return forEachTable(module, [&](const ResourceTable& t) { return byId(t.accelerators, id); });
}

const MenuResource* findMenu(Module module, std::uint16_t id) {
    return forEachTable(module, [&](const ResourceTable& t) { return byId(t.menus, id); });
}

const DialogResource* findDialog(Module module, std::uint16_t id) {
    return forEachTable(module, [&](const ResourceTable& t) { return byId(t.dialogs, id); });
}

Icon loadIcon(Module module, std::uint16_t id) {
    const ImageResource* image =
        forEachTable(module, [&](const ResourceTable& t) { return byId(t.icons, id); });
    if (!image)
        fail(Error::FileNotFound);
    // The icon handle is the table entry's address in disguise, which iconImage casts back.
    // Nothing is allocated, so it lasts as long as the module's table.
    return reinterpret_cast<Icon>(const_cast<ImageResource*>(image));
}

const ImageResource* iconImage(Icon icon) {
    return reinterpret_cast<const ImageResource*>(icon);
}

// Adds up each name and value with a terminator apiece: "Name" with "1.0" counts 5 + 4 = 9. A null
// value counts as empty text.
std::size_t versionInfoSize(Module module) {
    std::size_t size = 0;
    forEachTable(module, [&](const ResourceTable& t) {
        for (const VersionBlock& block : t.version) {
            for (const VersionString& s : block.strings)
                size += std::strlen(s.name) + 1 + (s.value ? std::strlen(s.value) : 0) + 1;
        }
        // False keeps forEachTable going, so that all tables are added up.
        return false;
    });
    return size;
}

bool versionString(Module module, const std::string& path, std::string& out) {
    // "\StringFileInfo\<language>\<name>"
    std::vector<std::string> parts;
    std::string part;
    // The added backslash closes the last part. Empty parts are dropped, so the leading separator
    // adds none and "\StringFileInfo\en\Name" gives exactly three.
    for (char c : path + "\\") {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (parts.size() != 3 || !detail::equalNoCase(parts[0], "StringFileInfo"))
        return fail(Error::FileNotFound);
    const VersionString* found = forEachTable(module, [&](const ResourceTable& t) {
        for (const VersionBlock& block : t.version) {
            if (!block.language || !detail::equalNoCase(block.language, parts[1]))
                continue;
            for (const VersionString& s : block.strings) {
                if (s.name && detail::equalNoCase(s.name, parts[2]))
                    return &s;
            }
        }
        return static_cast<const VersionString*>(nullptr);
    });
    // A name that is present with a null value is reported as not found.
    if (!found || !found->value)
        return fail(Error::FileNotFound);
    out = found->value;
    return true;
}

} // namespace plat
