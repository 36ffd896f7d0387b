#pragma once
// An .asa animation file: a background size and frame time, frames that place items in slots
// and link into sequences, branches and calls, the items themselves (images, sounds, other
// data) as object records, optional frame names and an optional palette.
//
// File, little-endian:
//   0   4   "AniM" or "AniN"
//   4   u16 slots per frame, unless a frame's extension gives its own count
//   6   i16 width, 8 i16 height
//   10  u32 frame time in milliseconds
//   14  u16 not used
//   16  u16 title present, 18 u16 splash present
//   20  u16 H, the extended header's length in 4-byte units from 22 (0 means 18)
//   22  8 x u16 extension words: [2] frame names follow the items, [3] library names follow
//       them, [6] a skip block follows the splash; the others are not used
// The body starts at 22 + 4H: the title (u16 length, bytes), the splash (one object record,
// not kept), the skip block (u16 n, n bytes), u16 frame count and the frames, u16 item count
// and the items (object records, see zObjRecord), the frame names (u16 size, then names
// ended by zero bytes), the library names (u16 size, bytes), and when at least 1024 bytes
// remain a palette of 256 records of red, green, blue and a byte not used.
//
// A frame record starts with 13 words: id, flags (zAsaFrame::Flags), two not used, wave and
// midi item (0xFFFF none), target, x, y, previous and next frame, previous and next frame of
// its split chain (-1 none). In the old layout that is all, the target word is the frame's
// background (none for a call frame) and the frame is marked extended in memory. From the
// first frame flagged extended on, every frame goes on with an extension: u16 n, its length
// in bytes (at least 2), u16 background (0xFFFF none), then when n >= 4 u16 slot count, when
// n >= 6 u16 name reference (1 + the name's offset in the name block), and n - 6 bytes not
// used. A frame flagged with slots then holds its slot records of three i16: item (or verb),
// x (or a), y (or b); a picture slot's y is the item's bottom edge in the file and its top
// edge once loaded.
//
// A failed load raises zError and leaves what was read so far. User-interface thread only.
#include <vector>

#include "zAlloc.h"
#include "zAsaFrame.h"
#include "zAsaItem.h"
#include "zObjFile.h"
#include "zSize.h"
#include "zString.h"

class zBitMap;
class zDigSound;
class zInputFile;
class zPalette;

class zAsaFile {
public:
    Z_ALLOCATOR

    zAsaFile();
    // A relative name is looked up along the file search path.
    explicit zAsaFile(const zString& path);
    zAsaFile(const zAsaFile&) = delete;
    zAsaFile& operator=(const zAsaFile&) = delete;
    ~zAsaFile();

    // Drops everything held, then reads the file.
    void load(const zString& path);

    int getFrames() const { return static_cast<int>(m_frames.size()); }
    int getItems() const { return static_cast<int>(m_items.size()); }
    // The largest slot count of any frame.
    int getSpriteSlots() const { return m_spriteSlots; }
    zSize getBackgroundSize() const { return zSize(m_width, m_height); }
    unsigned long getFrameTime() const { return m_frameTime; }
    const zString& getTitle() const { return m_title; }
    const zString& getAbout() const { return m_about; }
    // The file keeps no splash: always null.
    zBitMap* getSplashPtr() const { return m_splash; }
    // The file's palette, owned by the file; null when it has none.
    zPalette* getPalette() const { return m_palette; }

    // Null where there is no such frame.
    zAsaFrame* getFirstFrame() const;
    zAsaFrame* getFrame(int i) const;
    zAsaFrame* getFrame(const zString& name) const;
    zAsaFrame* getNextFrame(const zAsaFrame* frame) const;
    zAsaFrame* getPrevFrame(const zAsaFrame* frame) const;
    zAsaFrame* getNextSplit(const zAsaFrame* frame) const;
    zAsaFrame* getPrevSplit(const zAsaFrame* frame) const;

    // OBJ_NONE where there is no such item.
    zObjFile::zObjType getType(int item) const;
    // The item's bitmap without a new use; null where it is no image.
    zBitMap* getImagePtr(int item) const;
    // The same with one more use, which the caller frees.
    zBitMap* getImage(int item) const;
    // The item's sound, still owned by the file; null where it is no sound.
    zDigSound* getSoundPtr(int item) const;
    // Empty where there is no such item.
    zString getItemName(int item) const;
    // Whether the item is a background image (raw type 1).
    bool isBackground(int item) const;

private:
    void clear();
    void read(zInputFile& file, const zString& path);
    void readFrames(zInputFile& file, const zString& path, unsigned slotsPerFrame);
    void readItems(zInputFile& file, const zString& path);
    std::vector<int> readNames(zInputFile& file, const zString& path);
    // Replaces each frame's name reference by the index of the name that starts there, or -1.
    void resolveNames(const std::vector<int>& starts);
    void placeSlots();
    const zAsaItem* item(int i) const;

    std::vector<zAsaFrame*> m_frames;
    std::vector<zAsaItem*> m_items;
    std::vector<zString> m_names;
    int m_spriteSlots;
    int m_width;
    int m_height;
    unsigned long m_frameTime;
    zString m_title;
    zString m_about;
    zBitMap* m_splash;
    zPalette* m_palette;
};
