/*
 * Loads a whole AVI file into memory, walks its nested chunks and keeps the bitmap format, the
 * frame time and a copy of each picture. read opens and bounds the file, then parse gathers chunks
 * as pointers into that buffer, checks them, and copies out what it needs before the buffer goes
 * away. frame later joins the format and one picture into a complete bitmap for decodeDib. The
 * accessors are meaningful after read has returned true.
 */
#include "media/avi_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "plat/fs.h"
#include "plat/gdi.h"

namespace plat::detail {

namespace {

// Files beyond this are refused rather than read into memory.
constexpr long kMaxFileBytes = 256L << 20;
constexpr int kMaxSide = 4096;

std::uint32_t le32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // not fit an int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
bool isTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// The chunks of [begin, end): each a tag, a size and its bytes, padded to an even length.
struct Chunk {
    const std::uint8_t* tag;
    const std::uint8_t* body;
    std::uint32_t size;
};
// Hands the chunks to f in file order. Returns false as soon as a size runs past the end or f
// returns false; a tail of fewer than 8 bytes cannot hold a chunk header and is ignored.
template <typename F>
bool eachChunk(const std::uint8_t* begin, const std::uint8_t* end, F&& f) {
    const std::uint8_t* p = begin;
    while (end - p >= 8) {
        const std::uint32_t size = le32(p + 4);
        if (size > static_cast<std::uint64_t>(end - p - 8))
            return false;
        if (!f(Chunk{p, p + 8, size}))
            return false;
        // The size field leaves out the pad byte: a 5-byte body moves p by 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1);
    }
    return true;
}

} // namespace

bool AviStream::read(const std::string& path) {
    std::FILE* f = openFile(path, "rb");
    if (!f)
        return false;
    std::vector<std::uint8_t> data;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // parse reads the first 12 bytes (tag, size, form type) without a length check, so shorter
    // files must stop here. A failed ftell gives -1 and stops here too.
    ok = ok && size >= 12 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        data.resize(static_cast<std::size_t>(size));
        ok = std::fread(data.data(), 1, data.size(), f) == data.size();
    }
    std::fclose(f);
    return ok && parse(data);
}

bool AviStream::parse(const std::vector<std::uint8_t>& data) {
    const std::uint8_t* p = data.data();
    if (!isTag(p, "RIFF") || !isTag(p + 8, "AVI "))
        return false;
    // The RIFF size leaves out the first 8 bytes. Taking the smaller value ignores data after the
    // RIFF chunk and keeps an overstated size inside the buffer.
    const std::uint8_t* end = p + std::min<std::uint64_t>(data.size(), 8ull + le32(p + 4));
    std::uint32_t microsPerFrame = 0, scale = 0, rate = 0;
    bool video = false, haveFormat = false;
    // Relies on strh coming before its strf: strh decides whether the next format is video. Once a
    // format is held, header skips later strl lists, so scale and rate are not overwritten by
    // another list.
    auto streamList = [&](const Chunk& c) {
        if (isTag(c.tag, "strh") && c.size >= 28) {
            video = isTag(c.body, "vids");
            scale = le32(c.body + 20);
            rate = le32(c.body + 24);
        } else if (isTag(c.tag, "strf") && video && !haveFormat && c.size >= 40) {
            // The 40-byte minimum covers every header field that parse reads from format_ below.
            format_.assign(c.body, c.body + c.size);
            haveFormat = true;
        }
        return true;
    };
    auto header = [&](const Chunk& c) {
        if (isTag(c.tag, "avih") && c.size >= 4)
            microsPerFrame = le32(c.body);
        else if (isTag(c.tag, "LIST") && c.size >= 4 && isTag(c.body, "strl") && !haveFormat)
            return eachChunk(c.body + 4, c.body + c.size, streamList);
        return true;
    };
    std::vector<Chunk> pictures;
    // Pictures may lie directly in the movi list or one level down in a "rec " list; both are kept
    // in file order.
    auto movie = [&](const Chunk& c) {
        if (isTag(c.tag, "00db") || isTag(c.tag, "00dc"))
            pictures.push_back(c);
        else if (isTag(c.tag, "LIST") && c.size >= 4 && isTag(c.body, "rec "))
            return eachChunk(c.body + 4, c.body + c.size, [&](const Chunk& r) {
                if (isTag(r.tag, "00db") || isTag(r.tag, "00dc"))
                    pictures.push_back(r);
                return true;
            });
        return true;
    };
    const bool read = eachChunk(p + 12, end, [&](const Chunk& c) {
        if (!isTag(c.tag, "LIST") || c.size < 4)
            return true;
        if (isTag(c.body, "hdrl"))
            return eachChunk(c.body + 4, c.body + c.size, header);
        if (isTag(c.body, "movi"))
            return eachChunk(c.body + 4, c.body + c.size, movie);
        return true;
    });
    if (!read || !haveFormat || pictures.empty())
        return false;

    const std::uint8_t* h = format_.data();
    const std::uint32_t headerSize = le32(h);
    const auto width = static_cast<std::int32_t>(le32(h + 4));
    const auto height = static_cast<std::int32_t>(le32(h + 8));
    const int bits = le16(h + 14);
    const std::uint32_t compression = le32(h + 16);
    std::uint32_t colours = le32(h + 32);
    // Bounding the height on both sides before it is used also means that negating it below cannot
    // overflow.
    if (headerSize < 40 || headerSize > format_.size() || compression != 0 || width <= 0 ||
        width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide)
        return false;
    // A count of 0 stands for all 256 colours, so a 40-byte header needs 40 + 4 * 256 = 1064
    // bytes. Trimming to exactly that makes the pixels that frame appends follow the table
    // directly.
    if (bits == 8) {
        if (colours == 0)
            colours = 256;
        if (colours > 256 || format_.size() < headerSize + 4ull * colours)
            return false;
        format_.resize(headerSize + 4ull * colours);
    } else if (bits == 16 || bits == 24) {
        format_.resize(headerSize);
    } else {
        return false;
    }
    width_ = width;
    height_ = height < 0 ? -height : height;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16 bytes for 15
    // used.
    const std::size_t stride = ((static_cast<std::size_t>(width_) * bits + 31) / 32) * 4;
    const std::size_t picture = stride * static_cast<std::size_t>(height_);
    for (const Chunk& c : pictures) {
        if (c.size < picture)
            return false;
        // Copied because the chunk points into the buffer that read releases; bytes beyond the
        // picture are left out.
        frames_.emplace_back(c.body, c.body + picture);
    }
    // The stream's own rate wins over the file header's: scale 1 and rate 15 give 66 ms, the
    // fraction dropped.
    if (scale != 0 && rate != 0)
        frameMs_ = static_cast<std::uint32_t>(1000ull * scale / rate);
    else if (microsPerFrame != 0)
        frameMs_ = microsPerFrame / 1000;
    else
        return false;
    // Above 1000 frames a second the division gives 0, and users of frameMs divide by it.
    if (frameMs_ == 0)
        frameMs_ = 1;
    return true;
}

// Builds a new bitmap on each call. format_ still holds the signed height, so the row order
// reaches decodeDib even though height() is positive.
std::unique_ptr<Pixmap> AviStream::frame(int i) const {
    if (i < 0 || i >= frameCount())
        return nullptr;
    std::vector<std::uint8_t> dib(format_);
    const std::vector<std::uint8_t>& pixels = frames_[static_cast<std::size_t>(i)];
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    return decodeDib(dib.data(), dib.size());
}

} // namespace plat::detail
