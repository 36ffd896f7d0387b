#pragma once
// The registry: small typed values under '\'-separated keys, in two roots (per user and per
// machine), kept between runs in one file per root.
//
// Where the files live:
// - TAVRIN_CONFIG_DIR, when set, holds both: "user.reg" and "machine.reg" (tests use a
//   temporary folder);
// - otherwise the per-user root is "tavrin-slots/user.reg" under the XDG config directory
//   ($XDG_CONFIG_HOME, or ~/.config), and the per-machine root "machine.reg" in the system
//   directory chosen when the layer is built.
//
// Every call reads the file afresh, and a write replaces it through a temporary file and a
// rename, so a crash leaves the old file or the new one, never half of one. A file that cannot
// be parsed is renamed aside (".bad", or ".bad.N" when that name is taken) and its root reads
// as empty, so a damaged file is never overwritten unseen. The temporary of a write that was
// killed midway stays behind until the next process's first use of that root removes it.
//
// Key and value names compare without regard to ASCII case and keep the case first written.
#include <cstdint>
#include <map>
#include <string>

namespace plat {

enum class RegRoot { CurrentUser, LocalMachine };

// Value types; the numbers are the conventional ones.
enum class RegType : std::uint32_t { Text = 1, Number = 4 };

struct RegValue {
    RegType type = RegType::Text;
    std::string text;        // Text
    std::int32_t number = 0; // Number
};

// Reads a value. False when the key or the value is missing (last error ENOENT), or when the
// root's file cannot be read.
bool regGetValue(RegRoot root, const std::string& keyPath, const std::string& name, RegValue& out);

// Writes a value, creating the key and every level above it. False with the last error set
// when the file cannot be written; the stored file is then unchanged.
bool regSetValue(RegRoot root, const std::string& keyPath, const std::string& name,
                 const RegValue& value);

// The file that holds a root; empty when no location can be found (no home directory).
std::string registryFile(RegRoot root);

// One root's contents, as the file holds them: keys by path ("Software\Tavrin\Slot", levels
// joined by '\'), each with its values. Lookups go through the folded (lower-case) forms.
struct RegKeyData {
    std::string path; // as first written
    struct Named {
        std::string name; // as first written
        RegValue value;
    };
    std::map<std::string, Named> values; // by folded name
};
struct RegData {
    std::map<std::string, RegKeyData> keys; // by folded path
};

// The file form. parseRegistry answers false for anything the writer would not have written;
// out is then left empty.
bool parseRegistry(const std::string& bytes, RegData& out);
std::string formatRegistry(const RegData& data);

// Key paths as stored: empty levels dropped, levels joined by '\'.
std::string normalKeyPath(const std::string& keyPath);
std::string foldName(const std::string& name);

} // namespace plat
