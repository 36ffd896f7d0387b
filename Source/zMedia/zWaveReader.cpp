/*
 * Finds the format and the samples of a RIFF wave by walking its chunks, in a file or in a memory
 * image. Both walks read an id and a size, check "fmt " through takeFormat, note where "data"
 * begins and step over other chunks. The two may come in either order, and success needs both. On
 * success readFile leaves the file standing at the first sample, while readMemory reports that
 * place as an offset in out.dataOffset.
 */
#include "zWaveReader.h"

#include <cstdint>
#include <cstring>

#include "zInputFile.h"

namespace {

// The first character lands in the lowest byte, so the result equals the same four bytes read by
// get32: "RIFF" gives 0x46464952.
constexpr std::uint32_t fourCC(const char (&s)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

constexpr std::uint32_t kRiff = fourCC("RIFF");
constexpr std::uint32_t kWave = fourCC("WAVE");
constexpr std::uint32_t kFmt = fourCC("fmt ");
constexpr std::uint32_t kData = fourCC("data");

std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned get16(const unsigned char* p) {
    return static_cast<unsigned>(p[0] | (p[1] << 8));
}

// A chunk's body and its pad byte.
std::uint64_t padded(std::uint32_t size) {
    // Chunks start at even offsets, so a size of 5 takes 6 bytes. The sum is 64 bits wide because
    // 0xFFFFFFFF plus its pad byte would wrap to 0 in 32.
    return static_cast<std::uint64_t>(size) + (size & 1u);
}

} // namespace

bool zWaveReader::takeFormat(const unsigned char* fmt, zWaveInfo& out) {
    // Tag 1 is uncompressed PCM. The fields read here reach up to byte 15, so callers make sure of
    // 16 bytes first; out is written only after every check has passed.
    if (get16(fmt) != 1)
        return false;
    std::uint32_t rate = get32(fmt + 4);
    unsigned bits = get16(fmt + 14);
    if (rate != 11025 && rate != 22050 && rate != 44100)
        return false;
    if (bits != 8 && bits != 16)
        return false;
    out.channels = static_cast<unsigned short>(get16(fmt + 2));
    out.rate = static_cast<int>(rate);
    out.bits = static_cast<int>(bits);
    return true;
}

bool zWaveReader::readFile(zInputFile& file, zWaveInfo& out) {
    bool haveFormat = false;
    bool haveData = false;
    long dataPos = 0;
    for (;;) {
        if (file.atEOF())
            break;
        std::uint32_t head[2];
        if (file.readLongs(head, 2) < 2)
            break;
        const std::uint32_t id = head[0];
        const std::uint32_t size = head[1];
        if (id == kRiff) {
            // The RIFF size is not used: only the form type is read, and the walk goes on inside
            // the body with the chunks it holds.
            std::uint32_t form = 0;
            if (file.readLongs(&form, 1) < 1 || form != kWave)
                return false;
        } else if (id == kFmt) {
            unsigned char fmt[16];
            if (size < 16 || file.readBytes(fmt, 16) < 16 || !takeFormat(fmt, out))
                return false;
            haveFormat = true;
            // Skips what is left of a longer format chunk: a size of 18 leaves 2 bytes, a size of
            // 16 none.
            if (padded(size) > 16 &&
                !file.seekFrom(static_cast<long>(padded(size) - 16), zFile::fromCurrent))
                return false;
            // The samples came before the format, so the file goes back to them.
            if (haveData)
                return file.seekFrom(dataPos, zFile::fromStart);
        } else if (id == kData) {
            out.length = size;
            if (haveFormat)
                return true;
            // The format comes later: remember where the samples are and look for it.
            haveData = true;
            dataPos = file.getCurrentPosition();
            if (dataPos < 0 || !file.seekFrom(static_cast<long>(padded(size)), zFile::fromCurrent))
                return false;
        } else if (!file.seekFrom(static_cast<long>(padded(size)), zFile::fromCurrent)) {
            return false;
        }
    }
    return false;
}

bool zWaveReader::readMemory(const unsigned char* bytes, unsigned long size, zWaveInfo& out) {
    if (!bytes || size < 4 || get32(bytes) != kRiff)
        return false;
    bool haveFormat = false;
    bool haveData = false;
    unsigned long pos = 0;
    unsigned long dataOffset = 0;
    unsigned long dataLength = 0;
    while (pos < size) {
        if (size - pos < 8)
            return false;
        const std::uint32_t id = get32(bytes + pos);
        const std::uint32_t chunk = get32(bytes + pos + 4);
        pos += 8;
        const unsigned long left = size - pos;
        if (id == kRiff) {
            if (left < 4 || get32(bytes + pos) != kWave)
                return false;
            pos += 4;
        } else if (id == kFmt) {
            if (chunk < 16 || left < chunk || !takeFormat(bytes + pos, out))
                return false;
            haveFormat = true;
            // Stopping at left keeps pos from passing size, so size - pos cannot wrap. A last
            // chunk of 5 bytes without its pad byte ends the walk exactly at size.
            pos += padded(chunk) < left ? static_cast<unsigned long>(padded(chunk)) : left;
        } else if (id == kData) {
            // A "data" size beyond the image is cut to what is there.
            dataOffset = pos;
            // A chunk claiming 1000 bytes with 600 left gives a length of 600.
            dataLength = chunk < left ? chunk : left;
            haveData = true;
            if (haveFormat)
                break;
            pos += padded(chunk) < left ? static_cast<unsigned long>(padded(chunk)) : left;
        } else {
            if (left < chunk)
                return false;
            pos += padded(chunk) < left ? static_cast<unsigned long>(padded(chunk)) : left;
        }
    }
    if (!haveFormat || !haveData)
        return false;
    out.dataOffset = dataOffset;
    out.length = dataLength;
    return true;
}
