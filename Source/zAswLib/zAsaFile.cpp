/*
 * Turns an animation file into frames, items, names and a palette held in memory. read() goes
 * through the parts in file order, since they follow one another without an index and the position
 * left by one part is where the next begins. Names and pictures come after the frames that refer
 * to them, so resolveNames() and placeSlots() patch the frames once those parts are in.
 */
#include "zAsaFile.h"

#include <algorithm>
#include <cstring>

#include "zApp.h"
#include "zBitMap.h"
#include "zDigSound.h"
#include "zError.h"
#include "zInputFile.h"
#include "zModule.h"
#include "zObjRecord.h"
#include "zPalette.h"

namespace {

constexpr int kFixedHeaderBytes = 38;
constexpr unsigned kDefaultHeaderWords = 18;
constexpr int kFrameWords = 13;
constexpr int kSlotBytes = 6;
constexpr long kPaletteBytes = 1024;
constexpr int kItemNameChars = 14;
// Names are read in pieces; a name may span them.
constexpr int kNamePiece = 100;
constexpr unsigned kNone = 0xFFFF;

[[noreturn]] void fail(const zString& message, long value = 0) {
    throw zError(message, value, __FILE__, __LINE__);
}

// Reads of the file's parts, each bounded by what the file holds.
class AsaReader {
public:
    AsaReader(zInputFile& file, const zString& path) : m_file(file), m_path(path) {}

    long long remaining() {
        return static_cast<long long>(m_file.getFileSize()) - m_file.getCurrentPosition();
    }
    [[noreturn]] void premature() { fail(zString("Premature EOF: ") + m_path); }

    // A 16-bit word, or the failure message when the file ends first.
    unsigned word(const char* message) {
        unsigned char b[2];
        if (m_file.readBytes(b, 2) != 2)
            fail(zString(message));
        return zModule::leReadWord(b);
    }
    unsigned word() {
        unsigned char b[2];
        if (m_file.readBytes(b, 2) != 2)
            premature();
        return zModule::leReadWord(b);
    }
    void bytes(void* out, long long n, const char* message = nullptr) {
        if (n > remaining() || m_file.readBytes(out, static_cast<int>(n)) != n) {
            if (message)
                fail(zString(message), static_cast<long>(n));
            premature();
        }
    }
    void skip(long long n) {
        if (n > remaining() || !m_file.seekFrom(static_cast<long>(n), zFile::fromCurrent))
            premature();
    }
    zString string() {
        const unsigned n = word("Failed to read string length");
        std::vector<char> text(n ? n : 1);
        bytes(text.data(), n, "Failed to read string bytes");
        return zString(text.data(), n);
    }

    zInputFile& file() { return m_file; }

private:
    // The position belongs to the file, so the readers made by the separate read methods carry on
    // from one another. File and path must outlive the reader.
    zInputFile& m_file;
    const zString& m_path;
};

// Item numbers are unsigned with 0xFFFF for none, while the frame numbers below are signed: 0xFFFE
// is item 65534 but frame -2, for which getFrame() answers null.
int itemNumber(unsigned word) {
    return word == kNone ? -1 : static_cast<int>(word);
}

int frameNumber(unsigned word) {
    return static_cast<short>(word);
}

} // namespace

zAsaFile::zAsaFile()
    : m_spriteSlots(0), m_width(0), m_height(0), m_frameTime(0), m_splash(nullptr),
      m_palette(nullptr) {}

// The delegated constructor has completed the object, so if load() throws, the destructor still
// runs and frees the parts read so far.
zAsaFile::zAsaFile(const zString& path) : zAsaFile() {
    load(path);
}

zAsaFile::~zAsaFile() {
    clear();
}

// Frames handed out as pointers die here, so a player of this file must be done before another
// load().
void zAsaFile::clear() {
    delete m_palette;
    m_palette = nullptr;
    for (zAsaItem* it : m_items)
        delete it;
    m_items.clear();
    m_names.clear();
    for (zAsaFrame* f : m_frames)
        delete f;
    m_frames.clear();
    m_spriteSlots = 0;
    m_width = m_height = 0;
    m_frameTime = 0;
    m_title = zString();
    m_about = zString();
}

void zAsaFile::load(const zString& path) {
    clear();
    zInputFile file(path);
    if (!file.OpenFile(true))
        fail(path + " is not a valid asa file");
    read(file, path);
}

void zAsaFile::read(zInputFile& file, const zString& path) {
    AsaReader in(file, path);
    unsigned char head[kFixedHeaderBytes];
    if (file.readBytes(head, kFixedHeaderBytes) != kFixedHeaderBytes ||
        (std::memcmp(head, "AniM", 4) != 0 && std::memcmp(head, "AniN", 4) != 0))
        fail(path + " is not a valid asa file");
    const unsigned slotsPerFrame = zModule::leReadWord(head + 4);
    m_width = static_cast<short>(zModule::leReadWord(head + 6));
    m_height = static_cast<short>(zModule::leReadWord(head + 8));
    m_frameTime = static_cast<std::uint32_t>(zModule::leReadLong(head + 10));
    const bool hasTitle = zModule::leReadWord(head + 16) != 0;
    const bool hasSplash = zModule::leReadWord(head + 18) != 0;
    // Counts 4-byte units from offset 22 to the first part; the default of 18 gives 22 + 72 = 94.
    // The seek below passes over header fields beyond the 38 bytes read here.
    unsigned headerWords = zModule::leReadWord(head + 20);
    if (headerWords == 0)
        headerWords = kDefaultHeaderWords;
    unsigned ext[8];
    for (int i = 0; i < 8; ++i)
        ext[i] = zModule::leReadWord(head + 22 + 2 * i);
    if (!file.seekFrom(22 + 4 * static_cast<long>(headerWords), zFile::fromStart))
        fail(zString("Cannot read asa file, seek failed"));

    if (hasTitle)
        m_title = in.string();
    if (hasSplash) {
        // The splash is read past; the file keeps none.
        zObjRecord::Header h;
        if (!zObjRecord::readHeader(file, h))
            in.premature();
        in.skip(h.packed);
    }
    // This optional block and the one under ext[3] consist of a length word and that many bytes;
    // they are skipped to keep the position right.
    if (ext[6])
        in.skip(in.word());
    readFrames(file, path, slotsPerFrame);
    readItems(file, path);
    // Offset + 1 of each name's first byte, in the order of the names.
    std::vector<int> nameStarts;
    if (ext[2])
        nameStarts = readNames(file, path);
    // Needed without names too: it turns the raw references into -1, as they could otherwise pass
    // for name indexes.
    resolveNames(nameStarts);
    if (ext[3])
        in.skip(in.word());
    // Optional: with fewer than 1024 bytes left (256 entries of 4) m_palette stays null, and the
    // player does no remapping.
    if (in.remaining() >= kPaletteBytes)
        m_palette = new zPalette(file, 256);
    placeSlots();
}

void zAsaFile::readFrames(zInputFile& file, const zString& path, unsigned slotsPerFrame) {
    AsaReader in(file, path);
    const unsigned count = in.word("Cannot read frame count");
    // Bounded by what the rest of the file can hold at 26 bytes a frame, so a wrong count reserves
    // no excess memory.
    m_frames.reserve(std::min<long long>(count, in.remaining() / (2 * kFrameWords)));
    bool extended = false;
    for (unsigned k = 0; k < count; ++k) {
        unsigned char raw[2 * kFrameWords];
        in.bytes(raw, sizeof raw);
        auto w = [&](int i) { return static_cast<unsigned>(zModule::leReadWord(raw + 2 * i)); };
        auto* f = new zAsaFrame();
        // Stored before it is filled, so that clear() finds it if a later read throws.
        m_frames.push_back(f);
        f->m_id = static_cast<unsigned short>(w(0));
        f->m_flags = static_cast<unsigned short>(w(1));
        f->m_wave = itemNumber(w(4));
        f->m_midi = itemNumber(w(5));
        f->m_target = frameNumber(w(6));
        f->m_x = static_cast<short>(w(7));
        f->m_y = static_cast<short>(w(8));
        f->m_prev = frameNumber(w(9));
        f->m_next = frameNumber(w(10));
        f->m_prevSplit = frameNumber(w(11));
        f->m_nextSplit = frameNumber(w(12));
        unsigned slots = slotsPerFrame;
        int nameRef = 0;
        // In the old layout word 6 is the background and no extension follows the 13 words; in the
        // extended one word 6 is the call target and an extension comes next. After the first
        // extended frame the rest are read as extended, whatever their flag says.
        if (!extended && !(f->m_flags & zAsaFrame::EXTENDED)) {
            f->m_background = f->m_flags & zAsaFrame::CALL ? -1 : itemNumber(w(6));
            f->m_oldLayout = true;
            f->m_target = -1;
            f->m_flags |= zAsaFrame::EXTENDED;
        } else {
            extended = true;
            // Byte length of the extension, taken as at least 2: the background, then a slot count
            // from 4 bytes on and a name reference from 6. With n = 8 the last 2 bytes are
            // skipped.
            const unsigned n = std::max(in.word(), 2u);
            f->m_background = itemNumber(in.word());
            if (n >= 4)
                slots = in.word();
            if (n >= 6)
                nameRef = static_cast<int>(in.word());
            if (n > 6)
                in.skip(n - 6);
        }
        f->m_nameId = nameRef;
        if (f->m_flags & zAsaFrame::HAS_SLOTS) {
            if (static_cast<long long>(slots) * kSlotBytes > in.remaining())
                fail(zString("Cannot read item location in .asa file"));
            f->m_slots.reserve(slots);
            for (unsigned s = 0; s < slots; ++s) {
                unsigned char r[kSlotBytes];
                in.bytes(r, kSlotBytes, "Cannot read item location in .asa file");
                f->m_slots.emplace_back(zModule::leReadWord(r),
                                        static_cast<short>(zModule::leReadWord(r + 2)),
                                        static_cast<short>(zModule::leReadWord(r + 4)));
            }
            m_spriteSlots = std::max(m_spriteSlots, static_cast<int>(slots));
        }
    }
}

void zAsaFile::readItems(zInputFile& file, const zString& path) {
    AsaReader in(file, path);
    const unsigned count = in.word("Cannot read frame data count");
    m_items.reserve(std::min<long long>(count, in.remaining() / zObjRecord::kHeaderBytes));
    for (unsigned k = 0; k < count; ++k) {
        // The next record is found from here, not from where readBlock() stops, because a stored
        // block is read by its unpacked size whatever P says. A record at 1000 with P = 200 puts
        // the next one at 1235.
        const long start = file.getCurrentPosition();
        zObjRecord::Header h;
        if (!zObjRecord::readHeader(file, h))
            in.premature();
        int size = 0;
        void* block = zObjRecord::readBlock(file, h, size, path);
        auto* it = new zAsaItem();
        it->m_bytes = block;
        it->m_size = size;
        m_items.push_back(it);
        it->m_id = h.id;
        it->m_word = h.word;
        it->m_rawType = h.rawType;
        it->m_kind = zObjFile::typeOf(h.rawType);
        h.name[kItemNameChars] = '\0';
        it->m_name = zString(h.name);
        if (it->m_kind == zObjFile::OBJ_BITMAP) {
            it->m_bitmap = zBitMap::createFromObject(block, size);
            // The block is freed once the picture is made, and m_bytes is cleared so that the item
            // keeps no pointer to freed memory. Items that are neither bitmap nor sound keep their
            // block.
            zApp::free(block);
            it->m_bytes = nullptr;
        } else if (it->m_kind == zObjFile::OBJ_SOUND) {
            it->m_sound = new zDigSound(block, size);
            zApp::free(block);
            it->m_bytes = nullptr;
        }
        // The next record follows this one's payload.
        if (!file.seekFrom(start + zObjRecord::kHeaderBytes + static_cast<long>(h.packed),
                           zFile::fromStart))
            in.premature();
    }
}

// Splits the block into zero-terminated names. Starts count from 1 because 0 in a frame means no
// name: "intro", zero, "loop", zero gives 1 and 7.
std::vector<int> zAsaFile::readNames(zInputFile& file, const zString& path) {
    AsaReader in(file, path);
    const unsigned total = in.word("Cannot read byte count for names in .asa file");
    // Offset + 1 of each name's first byte, at most one name per frame.
    std::vector<int> starts;
    zString name;
    bool inName = false;
    unsigned at = 0;
    while (at < total) {
        char piece[kNamePiece];
        const unsigned n = std::min<unsigned>(total - at, kNamePiece);
        in.bytes(piece, n, "Cannot read name buffer in .asa file");
        for (unsigned i = 0; i < n; ++i, ++at) {
            // Once there are as many names as frames the rest is ignored, but still read, so that
            // the next part starts at the right place.
            if (m_names.size() >= m_frames.size())
                continue;
            if (!inName) {
                inName = true;
                starts.push_back(static_cast<int>(at) + 1);
                name = zString();
            }
            if (piece[i] == '\0') {
                m_names.push_back(name);
                inName = false;
            } else {
                name += piece[i];
            }
        }
    }
    // A name the block cuts off has no end and counts for none.
    if (inName)
        starts.pop_back();
    return starts;
}

// Turns each frame's offset reference into an index into m_names. The starts ascend, as the binary
// search needs; with starts 1 and 7, reference 7 becomes 1, while 3, in the middle of a name,
// becomes -1.
void zAsaFile::resolveNames(const std::vector<int>& starts) {
    for (zAsaFrame* f : m_frames) {
        const auto hit = std::lower_bound(starts.begin(), starts.end(), f->m_nameId);
        f->m_nameId = f->m_nameId > 0 && hit != starts.end() && *hit == f->m_nameId
                          ? static_cast<int>(hit - starts.begin())
                          : -1;
    }
}

void zAsaFile::placeSlots() {
    // The file gives a picture's bottom edge; the player places items by their top edge.
    for (zAsaFrame* f : m_frames) {
        // Command frames are left out because their operands are no positions. Elsewhere a bottom
        // of 200 and a height of 50 give a top of 150.
        if (f->isCmd())
            continue;
        for (zAsaSlot& s : f->m_slots)
            if (const zBitMap* image = getImagePtr(itemNumber(s.m_verb)))
                s.m_b -= image->getSize().height;
    }
}

// The range check behind the item getters: -1 and numbers past the end give null, which they turn
// into null, an empty name, false or OBJ_NONE.
const zAsaItem* zAsaFile::item(int i) const {
    if (i < 0 || i >= getItems())
        return nullptr;
    return m_items[static_cast<std::size_t>(i)];
}

zAsaFrame* zAsaFile::getFirstFrame() const {
    return getFrame(0);
}

zAsaFrame* zAsaFile::getFrame(int i) const {
    if (i < 0 || i >= getFrames())
        return nullptr;
    return m_frames[static_cast<std::size_t>(i)];
}

zAsaFrame* zAsaFile::getFrame(const zString& name) const {
    // A matching name that no frame refers to does not end the search, so a later equal name can
    // still lead to a frame.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            for (zAsaFrame* f : m_frames)
                if (f->m_nameId == static_cast<int>(i))
                    return f;
    return nullptr;
}

zAsaFrame* zAsaFile::getNextFrame(const zAsaFrame* frame) const {
    // A null frame and a link of -1 or past the end both give null, so callers can follow chains
    // without separate checks.
    return frame ? getFrame(frame->m_next) : nullptr;
}

zAsaFrame* zAsaFile::getPrevFrame(const zAsaFrame* frame) const {
    return frame ? getFrame(frame->m_prev) : nullptr;
}

zAsaFrame* zAsaFile::getNextSplit(const zAsaFrame* frame) const {
    return frame ? getFrame(frame->m_nextSplit) : nullptr;
}

zAsaFrame* zAsaFile::getPrevSplit(const zAsaFrame* frame) const {
    return frame ? getFrame(frame->m_prevSplit) : nullptr;
}

zObjFile::zObjType zAsaFile::getType(int i) const {
    const zAsaItem* it = item(i);
    return it ? it->m_kind : zObjFile::OBJ_NONE;
}

zBitMap* zAsaFile::getImagePtr(int i) const {
    const zAsaItem* it = item(i);
    return it ? it->m_bitmap : nullptr;
}

zBitMap* zAsaFile::getImage(int i) const {
    zBitMap* image = getImagePtr(i);
    return image ? image->use() : nullptr;
}

zDigSound* zAsaFile::getSoundPtr(int i) const {
    const zAsaItem* it = item(i);
    return it ? it->m_sound : nullptr;
}

zString zAsaFile::getItemName(int i) const {
    const zAsaItem* it = item(i);
    return it ? it->m_name : zString();
}

bool zAsaFile::isBackground(int i) const {
    const zAsaItem* it = item(i);
    return it && it->m_rawType == 1;
}
