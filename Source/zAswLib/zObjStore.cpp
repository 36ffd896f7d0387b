/*
 * Packs bitmaps into one object library file, a record at a time. The constructor opens the file
 * and writes a zero word as a placeholder for the record count; each accepted bitmap is laid out
 * in memory, coded, and appended as a header and a payload. finish() goes back to the start and
 * puts the real count over the placeholder, so a library is complete only after the store is
 * destroyed or assigned to. Failed writes in the constructor and in write() end in a zError, while
 * an unsuitable bitmap kind is only reported through the return value.
 */
#include "zObjStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "zBitMap.h"
#include "zCodec.h"
#include "zError.h"
#include "zLEBytes.h"
#include "zObjRecord.h"

namespace {

constexpr std::uint32_t kFlagsLzss = 1;
constexpr std::uint32_t kFlagsLzssTable = 64;
constexpr std::uint32_t kFlagsStored = 0;
// Length word, file header and info header; then the table of 256 RGB555 words.
constexpr long kHeadBytes = 4 + 14 + 40;
constexpr long kTableEntries = 256;
constexpr unsigned kNameChars = 12;

// Gathers the coded groups in memory, so that write() knows the coded size before the record
// header goes to the file.
class VectorSink : public zCodec::GroupSink {
public:
    void put(const unsigned char* bytes, int count) override {
        out.insert(out.end(), bytes, bytes + count);
    }
    std::vector<unsigned char> out;
};

[[noreturn]] void writeFailed() {
    throw zError(zString("Cannot write object file"), 0, __FILE__, __LINE__);
}

} // namespace

// zFile is a virtual base, so this class has to construct it itself.
zObjStore::zObjStore(const zString& path) : zFile(path), zOutputFile(path) {
    // A file that cannot be made fails the first write.
    OpenFile(true, replace);
    const unsigned short zero = 0;
    if (writeWords(&zero, 1) != 1)
        writeFailed();
}

zObjStore::zObjStore(const zObjStore& other)
    : zFile(other), zOutputFile(other), m_count(other.m_count) {}

zObjStore& zObjStore::operator=(const zObjStore& other) {
    if (this != &other) {
        // The file being left gets its count first.
        finish();
        zFile::operator=(other);
        m_count = other.m_count;
    }
    return *this;
}

zObjStore::~zObjStore() {
    finish();
}

void zObjStore::finish() {
    if (!isOpen())
        return;
    // With no records, the zero written by the constructor already is the right count.
    if (m_count > 0 && seekFrom(0, fromStart))
        writeWords(&m_count, 1);
    close();
}

zObjStore::ERROR_TYPE zObjStore::write(const zBitMap& bitmap, const zString& name) {
    const zBitMap::BitmapType kind = bitmap.getBitmapType();
    if (kind != zBitMap::BT_8BIT && kind != zBitMap::BT_8BITRLE && kind != zBitMap::BT_15BIT)
        return WRITE_BAD_BITMAP_TYPE;
    const zBHeader* bh = bitmap.getHeader();
    const bool hasTable = !bh->noPalette && bh->colors && bh->colorCount > 0;
    const long head = hasTable ? kHeadBytes + 2 * kTableEntries : kHeadBytes;
    const long imageBytes = std::max(bh->imageSize, 0);
    const long unpacked = head + imageBytes;

    // Zero filling covers the header fields not set below. For 100 image bytes without a table the
    // block has 158 bytes, the length word holds 154 and the pixel offset 54.
    std::vector<unsigned char> block(static_cast<std::size_t>(unpacked), 0);
    unsigned char* b = block.data();
    zLEBytes::putLong(b, static_cast<std::uint32_t>(unpacked - 4));
    b[4] = 'B';
    b[5] = 'M';
    zLEBytes::putLong(b + 6, static_cast<std::uint32_t>(unpacked - 4));
    zLEBytes::putLong(b + 14, static_cast<std::uint32_t>(head - 4));
    unsigned char* info = b + 18;
    zLEBytes::putLong(info, 40);
    zLEBytes::putLong(info + 4, static_cast<std::uint32_t>(bh->width));
    zLEBytes::putLong(info + 8, static_cast<std::uint32_t>(bh->height));
    zLEBytes::putWord(info + 12, 1);
    // 15-bit pixels occupy 16-bit words, and 16 is the depth a BMP info header gives for them.
    zLEBytes::putWord(info + 14, bh->bitDepth == 15 ? 16 : static_cast<unsigned>(bh->bitDepth));
    zLEBytes::putLong(info + 16, kind == zBitMap::BT_8BITRLE ? 1 : 0);
    zLEBytes::putLong(info + 20, static_cast<std::uint32_t>(imageBytes));
    zLEBytes::putLong(info + 32, static_cast<std::uint32_t>(bh->colorCount));
    if (hasTable) {
        // Fewer colours leave the rest of the table zero; it keeps its 512 bytes, so the pixels
        // still begin at head.
        const int n = std::min<int>(bh->colorCount, kTableEntries);
        for (int i = 0; i < n; ++i)
            zLEBytes::putWord(b + kHeadBytes + 2 * i, bh->colors[i].getRGB15());
    }
    if (imageBytes > 0)
        std::memcpy(b + head, bitmap.getData(), static_cast<std::size_t>(imageBytes));

    VectorSink coded;
    zCodec::compress(b, coded, static_cast<unsigned long>(unpacked));
    // The reader keeps a colour table only in the coded form with the table flag, so a
    // block with a table stays coded even when coding does not shrink it.
    const bool store = !hasTable && static_cast<long>(coded.out.size()) >= unpacked;
    // A 158-byte block without a table that codes to 157 bytes gets flags 1; at 158 it is stored
    // with flags 0.
    const std::uint32_t flags = store ? kFlagsStored : hasTable ? kFlagsLzssTable : kFlagsLzss;
    const unsigned char* payload = store ? b : coded.out.data();
    const long packed = store ? unpacked : static_cast<long>(coded.out.size());

    unsigned char header[zObjRecord::kHeaderBytes] = {};
    // The number of records written so far serves as this record's index, starting at 0.
    zLEBytes::putWord(header, m_count);
    // The name takes bytes 6 to 17 at most; byte 18 stays zero, so even a cut name is terminated.
    const unsigned nameChars = std::min<unsigned>(static_cast<unsigned>(name.length()), kNameChars);
    std::memcpy(header + 6, name.c_str(), nameChars);
    zLEBytes::putLong(header + 23, static_cast<std::uint32_t>(unpacked));
    zLEBytes::putLong(header + 27, static_cast<std::uint32_t>(packed));
    zLEBytes::putLong(header + 31, flags);
    if (writeBytes(header, zObjRecord::kHeaderBytes) != zObjRecord::kHeaderBytes ||
        writeBytes(payload, static_cast<int>(packed)) != packed)
        writeFailed();
    // Counted only after both parts are written, so a failed record does not enter the count.
    ++m_count;
    return WRITE_OK;
}
