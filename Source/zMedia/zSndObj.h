#pragma once
// The sample data of a sound, shared by use counts between the sound handles, the mixer's
// requests and the simple player's play blocks. The holder that releases the last use
// destroys it.
//
// This base class holds the data of a sound whose format has no code (and of a sound while it
// is read); its mix refuses. Each of the twelve format classes (zSndObjFormat) adds its own
// mixing kernel and nothing else.
#include "zAlloc.h"
#include "zSoundDefs.h"

class zInputFile;

class zSndObj {
public:
    Z_ALLOCATOR

    zSndObj() = default;
    zSndObj(const zSndObj&) = delete;
    zSndObj& operator=(const zSndObj&) = delete;

    // Adds the samples from srcPos (a byte offset, updated) into sums from outPos (updated) up
    // to outCount sums, playing the sound loops times in all (-1: without end) and counting
    // the plays in playsDone. True when the sound reached its end during the call.
    virtual bool mix(int* sums, unsigned* outPos, unsigned* srcPos, unsigned outCount,
                     int outChannels, int rateStep, int volume, int pan, int loops, int* playsDone);
    // The format code whose kernel this object carries; 0 for the generic data.
    virtual zSoundDefs::zSndFormat format() const { return 0; }

    void use() { ++useCount; }
    // Drops one use; the last one destroys the object.
    void release();

    // Streamed sounds keep their file open here and have no samples in memory.
    zInputFile* file = nullptr;
    long dataStart = 0;
    unsigned long length = 0;
    unsigned char* samples = nullptr;
    int rate = 0;
    int bits = 0;
    unsigned short channels = 0;
    int useCount = 1;

protected:
    virtual ~zSndObj();
};
