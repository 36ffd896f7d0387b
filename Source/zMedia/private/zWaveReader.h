#pragma once
// Readers of WAVE data: the chunk walk over an open file and over a memory image.
//
// Chunks may come in any order. An odd-sized chunk is followed by its pad byte, as RIFF lays
// it out. A "data" chunk met before any "fmt " chunk is remembered and the walk goes on for
// the format, so such a file loads with its real format or fails, never with a made-up one.
#include "zFile.h"

class zInputFile;

struct zWaveInfo {
    int rate = 0;
    int bits = 0;
    unsigned short channels = 0;
    // Bytes of sample data; in a memory image, cut to the bytes that are there.
    unsigned long length = 0;
    // Memory images: the offset of the first sample byte.
    unsigned long dataOffset = 0;
};

class zWaveReader {
public:
    // Leaves the file at the first sample byte on success.
    static bool readFile(zInputFile& file, zWaveInfo& out);
    static bool readMemory(const unsigned char* bytes, unsigned long size, zWaveInfo& out);

private:
    // Checks the first 16 bytes of a "fmt " chunk and takes the format from them.
    static bool takeFormat(const unsigned char* fmt, zWaveInfo& out);
};
