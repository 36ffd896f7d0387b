#pragma once
// A sound: a handle on shared sample data (zSndObj) read from a WAVE file, a memory image or an
// object-library record, played alone by the simple player (play, stop) or mixed by the mixer.
//
// A file sound of more than 64 KB of samples may be streamed: its file stays open and the
// player reads it in halves. Copies share the data; the last holder frees it.
#include "zAlloc.h"
#include "zSndObj.h"
#include "zSoundDefs.h"
#include "zString.h"

class zInputFile;
class zObjFile;
class zSoundListener;
class zSoundPlayer;

class zDigSound {
public:
    Z_ALLOCATOR

    // Play flags.
    enum { PLAY_LOOP = 1, PLAY_STOP_OTHERS = 2 };
    // Play errors other than the device's own codes.
    enum { ERR_SAMPLE_SIZE = 2, ERR_STREAM = 3 };
    // Sounds with more sample bytes than this stream when asked to.
    static constexpr unsigned long kStreamThreshold = 65536;

    zDigSound(const zString& name, bool stream);
    explicit zDigSound(zInputFile& file);
    // Entry i of an object library, which must be a sound.
    zDigSound(zObjFile& library, int i);
    // An object-library record's bytes: a 32-bit length word, then the WAVE image.
    zDigSound(const void* bytes, int size);
    zDigSound(const zDigSound& other);
    zDigSound& operator=(const zDigSound&) = delete;
    ~zDigSound();

    bool play(int flags, zSoundListener* listener);
    bool stop();

    // Length in milliseconds; 0 without data.
    unsigned long getLength() const;
    int getFreq() const { return data ? data->rate : 0; }
    zSoundDefs::zDigSample getSampSize() const {
        return static_cast<zSoundDefs::zDigSample>(data ? data->bits : 0);
    }
    bool isStereo() const { return data && data->channels == 2; }
    bool isLooping() const { return looping; }
    bool isPlaying() const { return playing; }
    bool isDiskFile() const { return data && data->file; }
    unsigned long getError() const { return error; }
    zSndObj* getSound() const { return data; }

    // A new sound of this one's samples followed by the other's; the formats must match and
    // neither may be streamed.
    zDigSound operator+(const zDigSound& other) const;

private:
    friend class zSoundPlayer;

    explicit zDigSound(zSndObj* shared);
    void init();
    void fromFile(zInputFile* file, bool stream);
    // The record form: a 32-bit length word, then the WAVE image.
    void fromRecord(const void* bytes, int size);
    void fromMemory(const unsigned char* image, unsigned long size);
    void convertSnd();
    bool restartFile();
    int readData(void* buffer, int n);

    zSndObj* data;
    void* block;
    unsigned long error;
    bool looping;
    bool playing;
    long readPos;
    zSoundListener* listener;
};
