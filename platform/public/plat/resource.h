#pragma once
// A module's resources, written as plain constant data inside the module.
//
// A module (the library, the game plug-in, a test module) defines one ResourceTable and one
// static ResourceRegistration for it. The registration runs when the module is loaded and
// ties the table to the module that holds it, so the loader finds it through the module's
// handle; it is taken out again when the module is unloaded.
//
// Binary resources (icons, cursors, bitmaps, custom types such as compressed bitmaps) are
// byte arrays embedded at build time from the files the data pipeline makes
// (pellan_embed_file in cmake/PellanEmbed.cmake).
//
// This header is the one part of the platform layer that modules above the library see: it
// has no dependencies and holds data only.
#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// ---- Strings ----

struct StringResource {
    std::uint16_t id;
    const char* text;
};

// ---- Accelerators ----

// Flags of an accelerator entry; the numbers are the conventional ones.
namespace AccelFlag {
// key is a virtual-key code (otherwise a character).
inline constexpr std::uint8_t VirtKey = 0x01;
inline constexpr std::uint8_t NoInvert = 0x02;
inline constexpr std::uint8_t Shift = 0x04;
inline constexpr std::uint8_t Control = 0x08;
inline constexpr std::uint8_t Alt = 0x10;
} // namespace AccelFlag

struct AccelEntry {
    std::uint8_t flags;
    std::uint16_t key;
    std::uint16_t command;
};

struct AccelTableResource {
    std::uint16_t id;
    std::span<const AccelEntry> entries;
};

// ---- Menus ----

namespace MenuFlag {
inline constexpr std::uint16_t Grayed = 0x0001;
inline constexpr std::uint16_t Disabled = 0x0002;
inline constexpr std::uint16_t Checked = 0x0008;
inline constexpr std::uint16_t Separator = 0x0800;
} // namespace MenuFlag

// An item: a command (id), a separator (flag), or a popup holding further items.
struct MenuItemResource {
    const char* text; // "\t" separates the label from the shortcut text
    std::uint16_t id = 0;
    std::uint16_t flags = 0;
    std::span<const MenuItemResource> popup = {};
};

struct MenuResource {
    std::uint16_t id;
    std::span<const MenuItemResource> items;
};

// ---- Dialog templates ----

// Dialog units; the class is a control class name ("BUTTON", "EDIT", "STATIC", ...) or one the
// program registered.
struct DialogItemResource {
    const char* className;
    const char* text;
    std::uint16_t id;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
};

struct DialogResource {
    std::uint16_t id;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
    const char* title;
    const char* fontFace; // null: the system font
    std::uint16_t pointSize;
    std::span<const DialogItemResource> items;
};

// ---- Icons, cursors, bitmaps, custom types ----

// The bytes of one picture as the data pipeline writes it. A bitmap is the image without its
// file header (information header, colour table, pixels).
struct ImageResource {
    std::uint16_t id;
    ResourceBytes bytes;
};

// A resource of a type named by text ("IMPAKBMP"); names compare without regard to case.
struct CustomResource {
    const char* type;
    std::uint16_t id;
    ResourceBytes bytes;
};

// ---- Version strings ----

struct VersionString {
    const char* name; // "ProductName", "ProductVersion", "FileVersion", ...
    const char* value;
};

// The strings of one language and code page, such as "040904E4".
struct VersionBlock {
    const char* language;
    std::span<const VersionString> strings;
};

// ---- The table ----

struct ResourceTable {
    std::span<const StringResource> strings = {};
    std::span<const AccelTableResource> accelerators = {};
    std::span<const MenuResource> menus = {};
    std::span<const DialogResource> dialogs = {};
    std::span<const ImageResource> icons = {};
    std::span<const ImageResource> cursors = {};
    std::span<const ImageResource> bitmaps = {};
    std::span<const CustomResource> custom = {};
    std::span<const VersionBlock> version = {};
};

class ResourceRegistration {
public:
    // The table must be a static object of the module that defines the registration.
    explicit ResourceRegistration(const ResourceTable& table);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    const ResourceTable* table_;
};

} // namespace plat
