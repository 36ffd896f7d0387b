#pragma once
// A logical palette: up to 256 colours, made when constructed and shared by copies. Read
// from the library's palette file, or merged from a base palette and new colours.
#include <cstdint>

#include "zAlloc.h"
#include "zColor.h"
#include "zString.h"

class zInputFile;
struct SYSTEM_INFO_STRUCT;
struct zGdiHandleEntry;
struct LOGPALETTE;

class zPalette {
public:
    Z_ALLOCATOR

    zPalette(const zColor* colors, int n);
    zPalette(const zPalette& other);
    // The palette file: 1026 bytes, a word not read, then 256 records of red, green, blue and
    // a byte not read. Found along the file search path.
    explicit zPalette(zString fileName);
    // n records of red, green, blue and a byte not read, from the file's position.
    zPalette(zInputFile& file, int n);
    // base's colours merged with n new ones, colours being compared with the lowest reduceBits
    // bits of each channel cleared (see the source for the two flags).
    zPalette(const zPalette* base, const zColor* colors, int n, int reduceBits, bool replace,
             bool second);
    zPalette& operator=(const zPalette&) = delete;
    ~zPalette();

    int getColorCount() const { return m_count; }
    SYSTEM_INFO_STRUCT* getPeer() const;
    // New arrays (zApp::malloc) that belong to the caller; n receives the count.
    zColor* getColors(int& n) const;
    // As 0x00BBGGRR, four bytes each.
    std::uint32_t* getPeerColors(int& n) const;
    // As 0x00RRGGBB, four bytes each: in memory the order of a bitmap's colour table.
    std::uint32_t* getRGBColors(int& n) const;
    // The index of the nearest colour.
    int getIndex(const zColor& c) const;
    // The colour of entry i; a transparent black outside the palette.
    zColor getColor(int i) const;
    void setColor(int i, const zColor& c);

private:
    void createIt(LOGPALETTE* logPalette);
    void loadFromFile(zInputFile& file, int n);

    zGdiHandleEntry* m_entry;
    int m_count;
};
