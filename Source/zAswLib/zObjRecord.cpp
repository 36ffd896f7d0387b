#include "zObjRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "zApp.h"
#include "zCodec.h"
#include "zError.h"
#include "zLEBytes.h"
#include "zModule.h"

namespace {

enum Flags : std::uint32_t {
    kStored = 0,
    kLzss = 1,
    kAudio = 4,
    kObject8 = 8,
    kObject4 = 16,
    kObject8Extra = 32,
    kLzssTable = 64
};

// Bytes of a sound's header stored before its delta-coded samples (the placeholder and a
// 44-byte WAVE header).
constexpr long kAudioHeadBytes = 48;
// An 8-bit object's block: file and info headers and a 256-entry table before the pixels.
constexpr long kObject8PixelsAt = 1078;
constexpr long kObject4PixelsAt = 1078;
constexpr long kObject4MinTarget = 1078;
constexpr long kObject4MaxTarget = 0x60000;
constexpr long kObject4MinDecoded = 54;
constexpr long kPelsPerMeter = 3800;

std::uint32_t readU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(zModule::leReadLong(p));
}

[[noreturn]] void fail(const char* message, long value) {
    throw zError(zString(message), value, __FILE__, __LINE__);
}

[[noreturn]] void prematureEOF(const zString& path) {
    throw zError(zString("Premature EOF: ") + path, 0, __FILE__, __LINE__);
}

// An LZSS stream yields at most 18 bytes for each 2-byte item and one flag byte in 17, so
// fewer than 9 bytes per input byte; a record claiming more cannot be filled by its stream.
bool lzssCanYield(long long inBytes, long long outBytes) {
    return outBytes <= 9 * inBytes;
}

// A delta-audio stream yields at most 255 samples for each byte (a block's length).
bool audioCanYield(long long inBytes, long long samples) {
    return samples <= 255 * inBytes + 1;
}

// A block of the library's allocator, zeroed, owned by the holder until released.
class Block {
public:
    explicit Block(long long bytes) {
        if (bytes < 0 || bytes > INT_MAX)
            fail("Cannot allocate memory for decompression", static_cast<long>(bytes));
        m_size = static_cast<long>(bytes);
        m_data = static_cast<unsigned char*>(zApp::malloc(static_cast<int>(bytes ? bytes : 1)));
        if (!m_data)
            fail("Cannot allocate memory for decompression", m_size);
        std::memset(m_data, 0, static_cast<std::size_t>(m_size));
    }
    ~Block() { zApp::free(m_data); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    unsigned char* get() const { return m_data; }
    long size() const { return m_size; }
    unsigned char* release() {
        unsigned char* p = m_data;
        m_data = nullptr;
        return p;
    }

private:
    unsigned char* m_data;
    long m_size;
};

// The loaders' view of a bitmap block with "BM" at 4: see the header.
void fixBitmap(unsigned char* block, long size, std::uint32_t flags) {
    constexpr long image = 4;
    if (size < image + 2)
        return;
    if (flags == kLzss || flags == kLzssTable) {
        block[image] = 'B';
        block[image + 1] = 'M';
    }
    if (block[image] != 'B' || block[image + 1] != 'M')
        return;
    // The fields below lie in the file header (bfOffBits at 10) and the info header (biPlanes
    // at 26, biBitCount at 28, biClrUsed at 46 of the image); a block too short to hold both
    // headers is no loadable image and keeps its bytes.
    if (size >= image + 54) {
        const std::uint32_t offBits = readU32(block + image + 10);
        if (flags == kLzssTable) {
            unsigned planes;
            if (offBits == 566)
                planes = 2;
            else if (offBits == 1078)
                planes = 3;
            else
                fail("Invalid Palette DIB encountered!", static_cast<long>(offBits));
            zLEBytes::putWord(block + image + 26, planes);
            zLEBytes::putLong(block + image + 46, 0);
        } else if (zModule::leReadWord(block + image + 28) <= 8) {
            zLEBytes::putWord(block + image + 26, (offBits - 14) & 0xFFFF);
        }
    }
    zLEBytes::putWord(block, image);
}

// Flags 0, 1, 4 and 64: U bytes whose first four hold U.
unsigned char* plainBlock(const zObjRecord::Header& h, const unsigned char* in, long length,
                          const zString& path) {
    const long long unpacked = h.unpacked;
    // The first four bytes are the length word: a smaller record cannot be one.
    if (unpacked < 4)
        prematureEOF(path);
    switch (h.flags) {
    case kStored:
        if (length < unpacked)
            prematureEOF(path);
        break;
    case kLzss:
    case kLzssTable:
        if (!lzssCanYield(length, unpacked))
            fail("Hit EOF on decompression", static_cast<long>(unpacked));
        break;
    default:
        if (unpacked < kAudioHeadBytes || length < kAudioHeadBytes ||
            !audioCanYield(length - kAudioHeadBytes, unpacked - kAudioHeadBytes))
            fail("Hit EOF on decompression", static_cast<long>(unpacked));
        break;
    }
    Block block(unpacked);
    unsigned char* out = block.get();
    if (h.flags == kStored) {
        std::memcpy(out, in, static_cast<std::size_t>(unpacked));
    } else if (h.flags == kAudio) {
        std::memcpy(out, in, kAudioHeadBytes);
        zCodec::unAComp(in + kAudioHeadBytes, out + kAudioHeadBytes, block.size() - kAudioHeadBytes,
                        length - kAudioHeadBytes);
    } else {
        zCodec::unCompress(in, out, length, block.size());
    }
    zLEBytes::putLong(out, h.unpacked);
    if (zObjFile::typeOf(h.rawType) == zObjFile::OBJ_BITMAP)
        fixBitmap(out, block.size(), h.flags);
    return block.release();
}

// The info header every object bitmap gets, at 14 of its block.
void putInfo(unsigned char* info, std::uint32_t width, std::uint32_t height, unsigned planes,
             std::uint32_t compression, std::uint32_t imageSize) {
    zLEBytes::putLong(info, 40);
    zLEBytes::putLong(info + 4, width);
    zLEBytes::putLong(info + 8, height);
    zLEBytes::putWord(info + 12, planes);
    zLEBytes::putWord(info + 14, 8);
    zLEBytes::putLong(info + 16, compression);
    zLEBytes::putLong(info + 20, imageSize);
    zLEBytes::putLong(info + 24, kPelsPerMeter);
    zLEBytes::putLong(info + 28, kPelsPerMeter);
}

// Flags 8 and 32.
unsigned char* object8(const zObjRecord::Header& h, const unsigned char* in, long length,
                       int& size) {
    const long words = h.flags == kObject8 ? 5 : 6;
    if (length < 4 * words)
        fail("Short size for 8 bit bitmap object", length);
    const long long colours = (static_cast<long long>(readU32(in)) - 56) / 4;
    long long target = h.unpacked;
    if (colours < 256)
        target += 1024 - 4 * colours;
    const long long blockBytes = target - 4;
    const long long pixels = blockBytes - kObject8PixelsAt;
    // The pixels follow the headers and table: a target that leaves no room for those is
    // no such object.
    if (pixels < 0)
        fail("Short size for 8 bit bitmap object", static_cast<long>(h.unpacked));
    const unsigned char* stream = in + 4 * words;
    const long streamBytes = length - 4 * words;
    if (!lzssCanYield(streamBytes, pixels))
        fail("Hit EOF on decompression", static_cast<long>(h.unpacked));
    Block block(blockBytes);
    unsigned char* out = block.get();
    zLEBytes::putLong(out + 2, static_cast<std::uint32_t>(blockBytes));
    if (words == 6) {
        const std::uint32_t extra = readU32(in + 20);
        zLEBytes::putWord(out + 6, extra & 0xFFFF);
        zLEBytes::putWord(out + 8, extra >> 16);
    }
    zLEBytes::putLong(out + 10, kObject8PixelsAt);
    putInfo(out + 14, readU32(in + 4), readU32(in + 8), kObject8PixelsAt - 14, readU32(in + 12),
            readU32(in + 16));
    zCodec::unCompress(stream, out + kObject8PixelsAt, streamBytes, static_cast<long>(pixels));
    size = static_cast<int>(blockBytes);
    return block.release();
}

// Flags 16. The decoded data holds the width at 22, the height at 26 and the 4-bit rows
// from 54.
unsigned char* object4(const zObjRecord::Header& h, const unsigned char* in, long length,
                       int& size) {
    if (length < 8)
        fail("Short size for 4 bit bitmap object", length);
    const long headerBytes = zModule::leReadWord(in);
    if (headerBytes != 22 && headerBytes != 8)
        fail("Bad header size for 4 bit bitmap object", headerBytes);
    const long long target = h.unpacked;
    if (target > kObject4MaxTarget)
        fail("Bad 4 bit image target size.  Cannot decode", static_cast<long>(target));
    // The decoded size is the header's last word: the payload must hold the whole header.
    if (length < headerBytes)
        fail("Short size for 4 bit bitmap object", length);
    const long long decodedBytes = readU32(in + headerBytes - 4);
    if (decodedBytes < kObject4MinDecoded)
        fail("Uncompressed size for 4 bit image too small", static_cast<long>(decodedBytes));
    if (target < kObject4MinTarget)
        fail("Target size of 4 bit image too small.  Cannot decode", static_cast<long>(target));
    const unsigned char* stream = in + headerBytes;
    const long streamBytes = length - headerBytes;
    if (!lzssCanYield(streamBytes, decodedBytes))
        fail("Hit EOF on decompression", static_cast<long>(decodedBytes));

    unsigned char map[16] = {};
    std::memcpy(map, in + 2, static_cast<std::size_t>(headerBytes - 6));
    Block decoded(decodedBytes);
    zCodec::unCompress(stream, decoded.get(), streamBytes, decoded.size());
    const unsigned char* src = decoded.get();
    const long long width = static_cast<std::int32_t>(readU32(src + 22));
    const long long height = static_cast<std::int32_t>(readU32(src + 26));

    Block block(target);
    unsigned char* out = block.get();
    zLEBytes::putLong(out + 2, static_cast<std::uint32_t>(target - 4));
    zLEBytes::putLong(out + 10, 1064);
    putInfo(out + 14, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, 0,
            static_cast<std::uint32_t>(target - 1082));
    if (width > 0 && height > 0) {
        const long long srcRow = ((width + 1) / 2 + 3) & ~3LL;
        const long long dstRow = (width + 3) & ~3LL;
        // Rows that the decoded data or the block cannot hold are left out.
        long long rows = std::min(height, (decoded.size() - kObject4MinDecoded) / srcRow);
        rows = std::min(rows, (block.size() - kObject4PixelsAt) / dstRow);
        for (long long r = 0; r < rows; ++r) {
            const unsigned char* s = src + kObject4MinDecoded + r * srcRow;
            unsigned char* d = out + kObject4PixelsAt + r * dstRow;
            for (long long x = 0; x < width; ++x) {
                const unsigned v = x & 1 ? s[x / 2] & 0x0F : s[x / 2] >> 4;
                d[x] = headerBytes == 22 ? map[v] : map[0];
            }
        }
    }
    size = static_cast<int>(target - 4);
    return block.release();
}

} // namespace

bool zObjRecord::readHeader(zInputFile& file, Header& h) {
    unsigned char raw[kHeaderBytes];
    if (file.readBytes(raw, kHeaderBytes) != kHeaderBytes)
        return false;
    h.id = zModule::leReadWord(raw);
    h.word = zModule::leReadWord(raw + 2);
    h.rawType = static_cast<short>(zModule::leReadWord(raw + 4));
    std::memcpy(h.name, raw + 6, kNameBytes);
    h.name[kNameBytes] = '\0';
    h.unpacked = readU32(raw + 23);
    h.packed = readU32(raw + 27);
    h.flags = readU32(raw + 31);
    return true;
}

void* zObjRecord::readBlock(zInputFile& file, const Header& h, int& size, const zString& path) {
    switch (h.flags) {
    case kStored:
    case kLzss:
    case kAudio:
    case kObject8:
    case kObject4:
    case kObject8Extra:
    case kLzssTable:
        break;
    default:
        fail("Unknown/unsupported Compressor flags", static_cast<long>(h.flags));
    }
    // A stored record is read as its unpacked size; the others as their payload.
    const long long want = h.flags == kStored ? h.unpacked : h.packed;
    const long long remaining =
        static_cast<long long>(file.getFileSize()) - file.getCurrentPosition();
    if (want > remaining)
        prematureEOF(path);
    Block payload(want);
    if (file.readBytes(payload.get(), static_cast<int>(want)) != want)
        prematureEOF(path);
    int produced = 0;
    unsigned char* block;
    switch (h.flags) {
    case kObject8:
    case kObject8Extra:
        block = object8(h, payload.get(), payload.size(), produced);
        break;
    case kObject4:
        block = object4(h, payload.get(), payload.size(), produced);
        break;
    default:
        block = plainBlock(h, payload.get(), payload.size(), path);
        produced = static_cast<int>(h.unpacked);
        break;
    }
    size = produced;
    return block;
}
