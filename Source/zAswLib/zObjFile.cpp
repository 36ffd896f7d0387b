/*
 * Reads a library's record count and offsets on opening, then serves records by number: getType
 * and getObject both position the stream with seekToItem, read the header there and map its raw
 * type with typeOf. They share one stream position and one offset table, so even a type query
 * moves the file and may fill in m_offsets.
 */
#include "zObjFile.h"

#include <cstring>

#include "zError.h"
#include "zObjRecord.h"

namespace {

constexpr unsigned kMaxRecords = 1024;

} // namespace

zObjFile::zObjFile(const zString& path) : zFile(), zInputFile(path) {
    initFile();
}

zObjFile::zObjFile(zFSobject& base, zString& path) : zFile(base, path), zInputFile(base, path) {
    initFile();
}

zObjFile::zObjFile(const zObjFile& other)
    : zFile(other), zInputFile(other), m_offsets(other.m_offsets), m_count(other.m_count),
      m_hasMagic(other.m_hasMagic) {
    reopen();
}

zObjFile& zObjFile::operator=(const zObjFile& other) {
    if (this != &other) {
        zFile::operator=(other);
        m_offsets = other.m_offsets;
        m_count = other.m_count;
        m_hasMagic = other.m_hasMagic;
        reopen();
    }
    return *this;
}

zObjFile::~zObjFile() = default;

zObjFile::zObjType zObjFile::typeOf(short rawType) {
    switch (rawType) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
        return OBJ_BITMAP;
    case 2:
        return OBJ_SOUND;
    case 3:
        return OBJ_OTHER;
    default:
        return OBJ_NONE;
    }
}

void zObjFile::reopen() {
    // A copy of the path comes closed; the copy reads through a stream of its own.
    if (!OpenFile(true))
        throw zError(zString("Unable to open object file ") + getFullPath(), 0, __FILE__, __LINE__);
}

void zObjFile::initFile() {
    reopen();
    char magic[4];
    // The length test comes first, so a file under four bytes counts as having no magic.
    m_hasMagic = readBytes(magic, 4) == 4 && std::memcmp(magic, "iOBL", 4) == 0;
    if (!m_hasMagic)
        seekFrom(0, fromStart);
    unsigned short n = 0;
    if (readWords(&n, 1) != 1)
        n = 0;
    // Without the magic, this range check on the first two bytes is all that tells a library from
    // another file.
    if (n == 0 || n > kMaxRecords)
        throw zError(zString("Does not appear to be an object file: ") + getFullPath(), n, __FILE__,
                     __LINE__);
    m_count = n;
    m_offsets.assign(n, 0);
    if (m_hasMagic) {
        if (readLongs(m_offsets.data(), n) != n)
            throw zError(zString("Premature EOF: ") + getFullPath(), 0, __FILE__, __LINE__);
    } else {
        // Only record 0 can be placed now: right after the count, at offset 2.
        m_offsets[0] = static_cast<std::uint32_t>(getCurrentPosition());
    }
}

bool zObjFile::seekToItem(int i) {
    if (i < 0 || i >= m_count || !isOpen())
        return false;
    if (m_offsets[static_cast<std::size_t>(i)] == 0) {
        // Falls back to the nearest known start. With offsets 2, 0, 0 and i = 2, j drops to 0; if
        // record 0 packs 100 bytes, record 1 starts at 2 + kHeaderBytes + 100.
        int j = i;
        while (j > 0 && m_offsets[static_cast<std::size_t>(j)] == 0)
            --j;
        if (m_offsets[static_cast<std::size_t>(j)] == 0)
            return false;
        const unsigned long long fileSize = getFileSize();
        for (; j < i; ++j) {
            const std::uint32_t at = m_offsets[static_cast<std::size_t>(j)];
            zObjRecord::Header h;
            if (!seekFrom(static_cast<long>(at), fromStart) || !zObjRecord::readHeader(*this, h))
                return false;
            // A record that runs past the end of the file has no successor.
            const unsigned long long next =
                static_cast<unsigned long long>(at) + zObjRecord::kHeaderBytes + h.packed;
            if (next >= fileSize)
                return false;
            // Stored at once, so a walk that fails further on still keeps the starts it found.
            m_offsets[static_cast<std::size_t>(j) + 1] = static_cast<std::uint32_t>(next);
        }
    }
    return seekFrom(static_cast<long>(m_offsets[static_cast<std::size_t>(i)]), fromStart);
}

zObjFile::zObjType zObjFile::getType(int i) {
    zObjRecord::Header h;
    if (!seekToItem(i) || !zObjRecord::readHeader(*this, h))
        return OBJ_NONE;
    return typeOf(h.rawType);
}

void* zObjFile::getObject(int i, zObjType& type, int& size) {
    type = OBJ_NONE;
    size = 0;
    zObjRecord::Header h;
    if (!seekToItem(i) || !zObjRecord::readHeader(*this, h))
        return nullptr;
    // Checked before the block is read, so a record of no kind gives null whatever its compression
    // flags.
    const zObjType kind = typeOf(h.rawType);
    if (kind == OBJ_NONE)
        return nullptr;
    int n = 0;
    void* block = zObjRecord::readBlock(*this, h, n, getFullPath());
    // Set only after readBlock returns: if it throws, the caller still sees OBJ_NONE and 0.
    type = kind;
    size = n;
    return block;
}
