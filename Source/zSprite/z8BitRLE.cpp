#include "z8BitRLE.h"

#include <cstring>
#include <vector>

#include "z8Bit.h"
#include "zApp.h"
#include "zError.h"
#include "zPalette.h"

namespace {

constexpr long kRle8 = 1;

void put(unsigned char*& out, int a, int b) {
    *out++ = static_cast<unsigned char>(a);
    *out++ = static_cast<unsigned char>(b);
}

// A skip of k pixels within the row, in pieces a delta can hold.
void putSkip(unsigned char*& out, int k) {
    do {
        const int piece = std::min(k, 255);
        put(out, 0, 2);
        put(out, piece, 0);
        k -= piece;
    } while (k > 0);
}

} // namespace

z8BitRLE::z8BitRLE() {
    m_header->bitDepth = 8;
    m_header->kind = 1;
}

zBitMap* z8BitRLE::load(const void* data, long length, bool hasFileHeader) {
    const unsigned char* info = infoHeader(data, length, hasFileHeader);
    if (!info || infoWord(info, 14) != 8 || infoLong(info, 16) != kRle8)
        return nullptr;
    return new z8BitRLE(info, length);
}

z8BitRLE::z8BitRLE(const unsigned char* info, long length) : z8BitRLE() {
    long count = infoLong(info, 32);
    if (count == 0)
        count = 256;
    if (count < 0 || count > 256)
        throw zError("256 RLE color bit map has bad color table", count, __FILE__, __LINE__);
    // The colour-table forms are those of the 8-bit format: quads (1, and 3 as object
    // libraries mark them) or RGB555 words (2). Their first-pixel transparency does not apply
    // here, where the codes' skips are the transparent pixels.
    const unsigned short planes = infoWord(info, 12);
    int entryBytes = 0;
    const long offset = colorTableLayout(planes, count, entryBytes);
    checkSize(infoLong(info, 4), infoLong(info, 8), "256 RLE color bit map has bad size");
    m_header->width = static_cast<int>(infoLong(info, 4));
    m_header->height = static_cast<int>(infoLong(info, 8));
    m_header->rowBytes = (m_header->width + 3) & ~3;
    if (offset > length)
        throw zError("256 RLE color bit map has insufficient data", length, __FILE__, __LINE__);
    readColorTable(info, count, entryBytes);
    // A stream that runs past its rows or has no end code would send every walker outside
    // the image, so it is refused here once instead of being tested on every draw.
    const unsigned char* codes = info + offset;
    const long n = length - offset;
    if (!isWellFormed(codes, n))
        throw zError("256 RLE color bit map has bad code stream", n, __FILE__, __LINE__);
    m_data = static_cast<unsigned char*>(allocBits(n));
    std::memcpy(m_data, codes, static_cast<std::size_t>(n));
    m_header->imageSize = static_cast<int>(n);
}

z8BitRLE::z8BitRLE(const zBitMap& src) : z8BitRLE() {
    const zBHeader* h = src.getHeader();
    if (h->bitDepth == 8 && h->kind == 0)
        from8Bit(src);
    else if (h->bitDepth == 8 && h->kind == 1)
        from8BitRLE(src);
    else
        throw zError("Cannot convert source image to RLE", 0, __FILE__, __LINE__);
}

bool z8BitRLE::isWellFormed(const unsigned char* p, long length) const {
    // Some writers code every row up to its stored width, padding included; the walkers cut
    // what lies past the image's width.
    const int W = m_header->rowBytes, H = m_header->height;
    long pos = 0;
    int row = 0, col = 0;
    while (pos + 2 <= length) {
        const int n = p[pos], v = p[pos + 1];
        if (n > 0) {
            if (row >= H || col + n > W)
                return false;
            col += n;
            pos += 2;
        } else if (v == 0) {
            if (++row > H)
                return false;
            col = 0;
            pos += 2;
        } else if (v == 1) {
            return true;
        } else if (v == 2) {
            if (pos + 4 > length)
                return false;
            col += p[pos + 2];
            row += p[pos + 3];
            if (col > W || row > H)
                return false;
            pos += 4;
        } else {
            if (row >= H || col + v > W || pos + 2 + v + (v & 1) > length)
                return false;
            col += v;
            pos += 2 + v + (v & 1);
        }
    }
    return false;
}

int z8BitRLE::rowToRLE(unsigned char*& out, const unsigned char* row, int w, unsigned char t) {
    unsigned char* const start = out;
    if (w == 0 || row[0] != t)
        putSkip(out, 0);
    int i = 0;
    while (i < w) {
        if (row[i] == t) {
            int k = 0;
            while (i + k < w && row[i + k] == t)
                ++k;
            putSkip(out, k);
            i += k;
            continue;
        }
        const int m = std::min(w - i, 255);
        const unsigned char v = row[i];
        int run = 1;
        while (run < m && row[i + run] == v)
            ++run;
        if (run >= 3) {
            put(out, run, v);
            i += run;
            continue;
        }
        int n = 1;
        while (n < m && row[i + n] != t && n < 6)
            ++n;
        if (n == 6) {
            // A long literal goes on until a skip, or until the next pixel would make the
            // third of equal ones: those start a run of their own.
            while (n < m && row[i + n] != t) {
                if (row[i + n] == row[i + n - 1] && row[i + n] == row[i + n - 2]) {
                    n -= 2;
                    break;
                }
                ++n;
            }
        }
        if (n >= 3) {
            put(out, 0, n);
            std::memcpy(out, row + i, static_cast<std::size_t>(n));
            out += n;
            if (n & 1)
                *out++ = 0;
        } else {
            for (int k = 0; k < n; ++k)
                put(out, 1, row[i + k]);
        }
        i += n;
    }
    put(out, 0, 0);
    return static_cast<int>(out - start);
}

void z8BitRLE::from8Bit(const zBitMap& src) {
    copyCMap(src);
    const zBHeader* h = src.getHeader();
    m_header->width = h->width;
    m_header->height = h->height;
    m_header->rowBytes = (h->width + 3) & ~3;
    const long worst = (3L * h->width + 6) * h->height + 2;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(worst));
    const unsigned char* pixels = src.getData();
    const auto* plain = dynamic_cast<const z8Bit*>(&src);
    unsigned char t = pixels ? pixels[0] : 0;
    if (plain && plain->hasTransparency())
        t = static_cast<unsigned char>(plain->getTransparent());
    unsigned char* out = buffer.data();
    for (int r = 0; r < h->height; ++r)
        rowToRLE(out, pixels + static_cast<long>(r) * h->rowBytes, h->width, t);
    put(out, 0, 1);
    const long n = out - buffer.data();
    m_data = static_cast<unsigned char*>(allocBits(n));
    std::memcpy(m_data, buffer.data(), static_cast<std::size_t>(n));
    m_header->imageSize = static_cast<int>(n);
}

void z8BitRLE::from8BitRLE(const zBitMap& src) {
    copyCMap(src);
    const zBHeader* h = src.getHeader();
    m_header->width = h->width;
    m_header->height = h->height;
    m_header->rowBytes = h->rowBytes;
    m_data = static_cast<unsigned char*>(allocBits(h->imageSize));
    std::memcpy(m_data, src.getData(), static_cast<std::size_t>(h->imageSize));
    m_header->imageSize = h->imageSize;
}

void z8BitRLE::histogram(long counts[256]) const {
    std::fill(counts, counts + 256, 0L);
    forEachSpan(zRect(0, 0, m_header->width, m_header->height),
                [&](int, int, const unsigned char* lit, int v, int n) {
                    if (!lit)
                        counts[v] += n;
                    else
                        for (int k = 0; k < n; ++k)
                            ++counts[lit[k]];
                });
}

zColor* z8BitRLE::getUsedColors(int& count, int minUses) {
    long counts[256];
    histogram(counts);
    return usedColors(counts, count, minUses);
}

int z8BitRLE::getUnusedIndex() const {
    long counts[256];
    histogram(counts);
    std::vector<bool> used(256);
    for (int i = 0; i < 256; ++i)
        used[static_cast<std::size_t>(i)] = counts[i] > 0;
    return firstUnmarked(used);
}

void z8BitRLE::convertIndexVals(const unsigned short* map) {
    unsigned char* p = m_data;
    for (;;) {
        const int n = p[0], v = p[1];
        if (n > 0) {
            p[1] = static_cast<unsigned char>(map[v]);
            p += 2;
        } else if (v == 0) {
            p += 2;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            p += 4;
        } else {
            for (int k = 0; k < v; ++k)
                p[2 + k] = static_cast<unsigned char>(map[p[2 + k]]);
            p += 2 + v + (v & 1);
        }
    }
}

void z8BitRLE::changePalette(const zPalette& pal, bool) {
    unsigned short* map = createNewIndicies(pal, 256, -1);
    convertIndexVals(map);
    zApp::free(map);
    copyPalette(pal, 0, 0, pal.getColorCount());
}

bool z8BitRLE::scanSolid(const zPoint& pt) const {
    bool solid = false;
    forEachSpan(zRect(pt.x, pt.y, pt.x + 1, pt.y + 1),
                [&](int, int, const unsigned char*, int, int) { solid = true; });
    return solid;
}

bool z8BitRLE::isSolid(zPoint pt) {
    if (pt.x < 0 || pt.y < 0 || pt.x >= m_header->width || pt.y >= m_header->height)
        return false;
    return scanSolid(pt);
}

void z8BitRLE::flip() {
    // Each row's codes are read into spans, then written back in reverse order behind one
    // leading skip over what the row leaves uncovered at its end; the old leading skip turns
    // into the row's implicit end. Rows that do not start with a skip get one, and a leading
    // skip of more than 255 pixels takes several deltas: the stream may grow.
    struct Span {
        int kind; // 0 skip, 1 run, 2 absolute run
        int n;
        int v;
        const unsigned char* lit;
    };
    const int W = m_header->width, H = m_header->height;
    std::vector<std::vector<Span>> rows(static_cast<std::size_t>(H));
    const unsigned char* p = m_data;
    int row = 0, col = 0;
    bool done = false;
    // Spans are cut to the image's width: a row may be coded into its padding.
    auto add = [&](std::vector<Span>& codes, int kind, int n, int v, const unsigned char* lit) {
        const int kept = std::min(n, W - col);
        if (kept > 0)
            codes.push_back(Span{kind, kept, v, lit});
        col += n;
    };
    while (!done && row < H) {
        const int n = p[0], v = p[1];
        std::vector<Span>& codes = rows[static_cast<std::size_t>(row)];
        if (n > 0) {
            add(codes, 1, n, v, nullptr);
            p += 2;
        } else if (v == 0) {
            ++row;
            col = 0;
            p += 2;
        } else if (v == 1) {
            done = true;
        } else if (v == 2) {
            const int dx = p[2], dy = p[3];
            p += 4;
            if (dy == 0) {
                add(codes, 0, dx, 0, nullptr);
            } else {
                // A skip upwards ends this row; the target row starts with a skip to the
                // column reached.
                row += dy;
                const int to = col + dx;
                col = 0;
                if (row < H)
                    add(rows[static_cast<std::size_t>(row)], 0, to, 0, nullptr);
            }
        } else {
            add(codes, 2, v, 0, p + 2);
            p += 2 + v + (v & 1);
        }
    }
    std::size_t bound = 2;
    for (const std::vector<Span>& codes : rows) {
        bound += 4 * (static_cast<std::size_t>(W) / 255 + 1) + 2;
        for (const Span& s : codes)
            bound += s.kind == 2   ? 3 + static_cast<std::size_t>(s.n)
                     : s.kind == 0 ? 4 * (static_cast<std::size_t>(s.n) / 255 + 1)
                                   : 2;
    }
    std::vector<unsigned char> out(bound);
    unsigned char* q = out.data();
    for (const std::vector<Span>& codes : rows) {
        std::size_t first = !codes.empty() && codes[0].kind == 0 ? 1 : 0;
        int covered = 0;
        for (const Span& s : codes)
            covered += s.n;
        putSkip(q, W - covered);
        for (std::size_t i = codes.size(); i-- > first;) {
            const Span& s = codes[i];
            if (s.kind == 0) {
                putSkip(q, s.n);
            } else if (s.kind == 1) {
                put(q, s.n, s.v);
            } else if (s.n < 3) {
                // An absolute run cut to one or two pixels by the width.
                for (int k = s.n; k-- > 0;)
                    put(q, 1, s.lit[k]);
            } else {
                put(q, 0, s.n);
                for (int k = s.n; k-- > 0;)
                    *q++ = s.lit[k];
                if (s.n & 1)
                    *q++ = 0;
            }
        }
        put(q, 0, 0);
    }
    put(q, 0, 1);
    const long n = q - out.data();
    auto* data = static_cast<unsigned char*>(allocBits(n));
    std::memcpy(data, out.data(), static_cast<std::size_t>(n));
    zApp::free(m_data);
    m_data = data;
    m_header->imageSize = static_cast<int>(n);
}
