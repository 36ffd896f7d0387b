/*
 * Builds sounds from WAVE data and passes them to the player. Every constructor runs init first;
 * those that load go through fromFile or fromMemory, which fill a generic zSndObj, and then
 * convertSnd, which swaps it for one made for its format. A sound normally holds its samples in
 * memory, while a streamed one keeps its file open and is read piecewise through restartFile and
 * readData. Handles share one zSndObj by use and release, but each has its own read position,
 * listener and play state.
 */
#include "zDigSound.h"

#include <cstring>

#include "zApp.h"
#include "zError.h"
#include "zInputFile.h"
#include "zObjFile.h"
#include "zSndObjFormat.h"
#include "zSoundPlayer.h"
#include "zWaveReader.h"

zDigSound::zDigSound(const zString& name, bool stream) {
    init();
    fromFile(new zInputFile(name), stream);
    convertSnd();
}

zDigSound::zDigSound(zInputFile& file) {
    init();
    fromFile(new zInputFile(file), false);
    convertSnd();
}

zDigSound::zDigSound(zObjFile& library, int i) {
    init();
    zObjFile::zObjType type = zObjFile::OBJ_NONE;
    int size = 0;
    void* bytes = library.getObject(i, type, size);
    if (type != zObjFile::OBJ_SOUND) {
        // Freed by hand, because the guard below does not exist yet when this throws.
        zApp::free(bytes);
        throw zError("Bad Sound Object type", 0, "zSound", 327);
    }
    // The block is ours: free it whether or not the image reads.
    struct Block {
        void* p;
        ~Block() { zApp::free(p); }
    } block{bytes};
    fromRecord(bytes, size);
}

zDigSound::zDigSound(const void* bytes, int size) {
    init();
    fromRecord(bytes, size);
}

void zDigSound::fromRecord(const void* bytes, int size) {
    if (!bytes || size < 4)
        throw zError("Bad Sound Data from object", 0, "zSndInternal", 43);
    // The length word is skipped without being read; the image size comes from the record size, so
    // a 48-byte record yields a 44-byte image.
    fromMemory(static_cast<const unsigned char*>(bytes) + 4, static_cast<unsigned long>(size - 4));
    convertSnd();
}

zDigSound::zDigSound(const zDigSound& other) {
    init();
    data = other.data;
    if (data)
        data->use();
}

zDigSound::zDigSound(zSndObj* shared) {
    init();
    data = shared;
    if (data)
        data->use();
}

zDigSound::~zDigSound() {
    // Also out of the player's queue, so that it never starts a sound that is gone.
    if (zSoundPlayer* player = zSoundPlayer::existing()) {
        // Cleared before the stop, so that nobody can be told of this sound through it while it is
        // being destroyed.
        if (playing)
            listener = nullptr;
        player->stop(this);
    }
    if (data)
        data->release();
}

void zDigSound::init() {
    data = nullptr;
    block = nullptr;
    error = 0;
    looping = false;
    playing = false;
    readPos = 0;
    listener = nullptr;
}

// Takes ownership of file: each failure deletes it, a streamed sound keeps it in the zSndObj, and
// a sound read into memory closes and deletes it.
void zDigSound::fromFile(zInputFile* file, bool stream) {
    zWaveInfo info;
    if (!file->exists() || (!file->isOpen() && !file->OpenFile(true)) ||
        !zWaveReader::readFile(*file, info)) {
        delete file;
        throw zError("Bad Sound data", 0, "zSndInternal", 99);
    }
    zSndObj* obj = new zSndObj;
    if (!obj) {
        delete file;
        throw zError("Bad Sound data", 0, "zSndInternal", 99);
    }
    obj->length = info.length;
    obj->rate = info.rate;
    obj->bits = info.bits;
    obj->channels = info.channels;
    // Both conditions must hold: a sound of exactly 65536 bytes is still read into memory. The
    // header has been read by now, so the current position is the first sample byte and becomes
    // the start for every replay.
    if (stream && info.length > kStreamThreshold) {
        obj->file = file;
        obj->dataStart = file->getCurrentPosition();
        data = obj;
        readPos = obj->dataStart;
        return;
    }
    obj->samples = static_cast<unsigned char*>(
        info.length <= 0x7FFFFFFFul ? zApp::malloc(static_cast<int>(info.length)) : nullptr);
    if (!obj->samples) {
        delete file;
        obj->release();
        throw zError("Bad Sound data", 0, "zSndInternal", info.bits == 16 ? 81 : 89);
    }
    if (info.bits == 16) {
        int words = static_cast<int>(info.length / 2);
        // Only whole words are read, so an odd last byte would stay uninitialised. With a length
        // of 5, two words fill bytes 0 to 3 and byte 4 is zeroed.
        if (info.length & 1u)
            obj->samples[info.length - 1] = 0;
        if (file->readWords(reinterpret_cast<unsigned short*>(obj->samples), words) < words) {
            delete file;
            obj->release();
            throw zError("Bad Sound data", 0, "zSndInternal", 81);
        }
    } else if (file->readBytes(obj->samples, static_cast<int>(info.length)) <
               static_cast<int>(info.length)) {
        delete file;
        obj->release();
        throw zError("Bad Sound data", 0, "zSndInternal", 89);
    }
    file->close();
    delete file;
    data = obj;
}

void zDigSound::fromMemory(const unsigned char* image, unsigned long size) {
    zWaveInfo info;
    if (!zWaveReader::readMemory(image, size, info))
        throw zError("Bad Sound Data from object", 0, "zSndInternal", 43);
    zSndObj* obj = new zSndObj;
    if (!obj)
        throw zError("Bad Sound Data from object", 0, "zSndInternal", 43);
    obj->length = info.length;
    obj->rate = info.rate;
    obj->bits = info.bits;
    obj->channels = info.channels;
    obj->samples = static_cast<unsigned char*>(zApp::malloc(static_cast<int>(info.length)));
    if (!obj->samples) {
        obj->release();
        throw zError("Bad Sound Data from object", 0, "zSndInternal", 43);
    }
    std::memcpy(obj->samples, image + info.dataOffset, info.length);
    data = obj;
}

// Replaces the generic object with the one for its rate, sample size and channel count. An unknown
// format, code 0, keeps the generic object. This must run while the handle is the sole holder,
// since it empties the object it replaces.
void zDigSound::convertSnd() {
    if (!data)
        return;
    zSoundDefs::zSndFormat code = zSoundDefs::sndFormat(
        data->rate, static_cast<zSoundDefs::zDigSample>(data->bits), data->channels);
    if (code == 0)
        return;
    zSndObj* obj = zMakeFormatSndObj(code);
    zSndObj* generic = data;
    if (obj) {
        obj->file = generic->file;
        obj->dataStart = generic->dataStart;
        obj->length = generic->length;
        obj->samples = generic->samples;
        obj->rate = generic->rate;
        obj->bits = generic->bits;
        obj->channels = generic->channels;
        // File and samples now belong to the new object; without these two lines the release below
        // would take them along with the generic one.
        generic->file = nullptr;
        generic->samples = nullptr;
    }
    generic->release();
    data = obj;
}

bool zDigSound::restartFile() {
    if (!data || !data->file || !data->file->seekFrom(data->dataStart, zFile::fromStart))
        return false;
    readPos = data->dataStart;
    return true;
}

// Returns the bytes read, or 0 at the end, on failure or for a sound that is not streamed. It
// seeks every time because handles that share the data also share the file and its position; only
// readPos is this handle's own.
int zDigSound::readData(void* buffer, int n) {
    if (!data || !data->file || n <= 0)
        return 0;
    if (!data->file->seekFrom(readPos, zFile::fromStart))
        return 0;
    int got = data->file->readBytes(buffer, n);
    if (got > 0)
        readPos += got;
    return got > 0 ? got : 0;
}

unsigned long zDigSound::getLength() const {
    if (!data || data->rate <= 0)
        return 0;
    // For 16-bit stereo at 44100 Hz, 176400 bytes make 44100 frames of 4 bytes, so 1000 ms. Any
    // sample size other than 8 or 16 gives a frame size of 0 and a length of 0.
    unsigned bytes = data->bits == 8 ? 1 : data->bits == 16 ? 2 : 0;
    unsigned frameSize = bytes * data->channels;
    if (frameSize == 0)
        return 0;
    // In 64 bits: a long sound's frame count times 1000 overflows 32.
    unsigned long long frames = data->length / frameSize;
    return static_cast<unsigned long>(frames * 1000ull / static_cast<unsigned>(data->rate));
}

bool zDigSound::play(int flags, zSoundListener* who) {
    looping = (flags & PLAY_LOOP) != 0;
    if (flags & PLAY_STOP_OTHERS)
        zSoundDefs::stopAllSounds();
    // Set after the other sounds are stopped, so if this sound was among them its former listener
    // is still in place during that stop.
    listener = who;
    return zSoundPlayer::get().play(this);
}

bool zDigSound::stop() {
    return zSoundPlayer::get().stop(this);
}

zDigSound zDigSound::operator+(const zDigSound& other) const {
    const zSndObj* a = data;
    const zSndObj* b = other.data;
    if (!a || !b || a->file || b->file || a->rate != b->rate || a->bits != b->bits ||
        a->channels != b->channels)
        throw zError("Invalid Sound concatenation", 0, "zSndInternal", 123);
    // The sum may wrap where unsigned long has 32 bits; it is then smaller than a->length, which
    // the test below catches. The upper limit keeps the cast to int for malloc in range.
    unsigned long total = a->length + b->length;
    zSndObj* obj = new zSndObj;
    if (!obj || total < a->length || total > 0x7FFFFFFFul)
        throw zError("Invalid Sound concatenation", 0, "zSndInternal", 123);
    obj->samples = static_cast<unsigned char*>(zApp::malloc(static_cast<int>(total)));
    if (!obj->samples) {
        obj->release();
        throw zError("Invalid Sound concatenation", 0, "zSndInternal", 123);
    }
    if (a->length)
        std::memcpy(obj->samples, a->samples, a->length);
    if (b->length)
        std::memcpy(obj->samples + a->length, b->samples, b->length);
    obj->length = total;
    obj->rate = a->rate;
    obj->bits = a->bits;
    obj->channels = a->channels;
    // Converted like any other sound, so that the mixer can mix it too.
    zDigSound result(obj);
    obj->release(); // the handle holds the one use
    result.convertSnd();
    return result;
}
