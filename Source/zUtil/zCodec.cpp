#include "zCodec.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "zError.h"
#include "zOutputFile.h"
#include "zString.h"

namespace {

// LZSS parameters: ring window, longest match, longest match still sent as a literal.
constexpr int kWindow = 4096;
constexpr int kMaxMatch = 18;
constexpr int kThreshold = 2;
// Where the window's write position starts; the bytes before it hold blanks.
constexpr int kStart = kWindow - kMaxMatch;
constexpr unsigned char kBlank = 0x20;
// The longest group: a flag byte and eight references.
constexpr long kMaxGroupIn = 1 + 8 * 2;
constexpr long kMaxGroupOut = 8 * kMaxMatch;

[[noreturn]] void hitEof(int line) {
    throw zError(zString("Hit EOF on decompression"), 0, __FILE__, line);
}

// Fixed-size moves through a register: the compiler turns each into one load and one store,
// where a call to memcpy with a variable size would be a library call.
template <std::size_t N>
inline void moveBytes(unsigned char* d, const unsigned char* s) {
    unsigned char v[N];
    std::memcpy(v, s, N);
    std::memcpy(d, v, N);
}

template <std::size_t N>
inline void storeBytes(unsigned char* d, std::uint64_t pattern) {
    std::memcpy(d, &pattern, N);
}

// Copies n bytes, 1 to 18, between blocks that do not overlap, with two or three moves that may
// overlap each other but write nothing outside d[0, n).
inline void copyShort(unsigned char* d, const unsigned char* s, long n) {
    if (n >= 8) {
        if (n > 16) {
            moveBytes<16>(d, s);
            moveBytes<2>(d + n - 2, s + n - 2);
        } else {
            moveBytes<8>(d, s);
            moveBytes<8>(d + n - 8, s + n - 8);
        }
    } else if (n >= 4) {
        moveBytes<4>(d, s);
        moveBytes<4>(d + n - 4, s + n - 4);
    } else {
        d[0] = s[0];
        d[n / 2] = s[n / 2];
        d[n - 1] = s[n - 1];
    }
}

// Writes n bytes, 1 to 18, of a pattern whose period is 1 or 2 bytes; pattern holds it as it
// starts at d. A store at an odd offset takes the pattern turned by one byte.
inline void fillRepeat(unsigned char* d, long n, std::uint64_t pattern) {
    const std::uint64_t tail = (n & 1) ? (pattern >> 8 | pattern << 56) : pattern;
    if (n >= 8) {
        storeBytes<8>(d, pattern);
        if (n > 16)
            storeBytes<8>(d + 8, pattern);
        storeBytes<8>(d + n - 8, tail);
    } else if (n >= 4) {
        storeBytes<4>(d, pattern);
        storeBytes<4>(d + n - 4, tail);
    } else {
        for (long i = 0; i < n; ++i)
            d[i] = static_cast<unsigned char>(pattern >> (8 * (i & 1)));
    }
}

// Copies the references that copyReference leaves: those reaching into the blanks before the
// output, and overlapping ones of three bytes or more.
void copyReferenceRare(unsigned char* out, long o, long back, long len);

// Copies one reference of len bytes (1 to 18) to the output byte at offset o. The window
// position that the reference names is the ring slot last written back bytes ago; slots never
// written still hold blanks. The output therefore serves as the window, and a reference that
// overlaps the bytes it produces repeats them: a distance of one or two bytes is a fill, a
// longer one is copied in pieces that each double what is already there, so no piece overlaps
// its source.
[[gnu::always_inline]] inline void copyReference(unsigned char* out, long o, unsigned pos,
                                                 long len) {
    // The slot about to be written names the byte a whole window back.
    const long back =
        static_cast<long>(((static_cast<unsigned>(kStart + o) - pos - 1) & (kWindow - 1)) + 1);
    if (o < back) [[unlikely]] {
        copyReferenceRare(out, o, back, len);
        return;
    }
    unsigned char* op = out + o;
    const unsigned char* src = op - back;
    if (back >= 8 && len >= 8) {
        // Eight bytes at a time in order: with a distance of eight or more each piece reads
        // only bytes already written, whether the reference overlaps its output or not.
        moveBytes<8>(op, src);
        if (len > 16)
            moveBytes<8>(op + 8, src + 8);
        moveBytes<8>(op + len - 8, src + len - 8);
    } else if (back >= len)
        copyShort(op, src, len);
    else if (back == 1)
        fillRepeat(op, len, src[0] * 0x0101010101010101ull);
    else if (back == 2)
        fillRepeat(op, len, (src[0] | static_cast<unsigned>(src[1]) << 8) * 0x0001000100010001ull);
    else
        copyReferenceRare(out, o, back, len);
}

[[gnu::noinline]] void copyReferenceRare(unsigned char* out, long o, long back, long len) {
    if (o < back) {
        const long k = back - o < len ? back - o : len;
        std::memset(out + o, kBlank, static_cast<std::size_t>(k));
        o += k;
        len -= k;
        if (len == 0)
            return;
    }
    if (back >= len || back <= 2) {
        copyReference(out, o, static_cast<unsigned>(kStart + o - back) & (kWindow - 1), len);
        return;
    }
    unsigned char* op = out + o;
    const unsigned char* src = op - back;
    for (long done = 0; done < len;) {
        const long piece = done + back < len - done ? done + back : len - done;
        copyShort(op + done, src, piece);
        done += piece;
    }
}

} // namespace

long zCodec::unCompress(const unsigned char* in, unsigned char* out, long inCount, long outCount) {
    if (inCount <= 0 || outCount <= 0)
        return 0;
    const unsigned char* ip = in;
    const unsigned char* const iend = in + inCount;
    unsigned char* op = out;
    unsigned char* const oend = out + outCount;
    unsigned flags = 0;

    while (ip < iend && op < oend) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            flags = *ip++ | 0xFF00u;
            // A whole group that cannot run past either end decodes without further checks.
            if (iend - ip >= kMaxGroupIn - 1 && oend - op >= kMaxGroupOut) {
                if (flags == 0xFFFFu) {
                    // Eight literals, common in text and noise.
                    moveBytes<8>(op, ip);
                    op += 8;
                    ip += 8;
                    flags = 0;
                    continue;
                }
                for (int item = 0; item < 8; ++item, flags >>= 1) {
                    if (flags & 1) {
                        *op++ = *ip++;
                        continue;
                    }
                    const unsigned pos = ((ip[1] & 0xF0u) << 4) | ip[0];
                    const long len = (ip[1] & 0x0F) + kThreshold + 1;
                    ip += 2;
                    copyReference(out, op - out, pos, len);
                    op += len;
                }
                flags = 0;
                continue;
            }
        }
        if (flags & 1) {
            if (ip == iend)
                hitEof(__LINE__);
            *op++ = *ip++;
        } else {
            if (iend - ip < 2)
                hitEof(__LINE__);
            const unsigned pos = ((ip[1] & 0xF0u) << 4) | ip[0];
            long len = (ip[1] & 0x0F) + kThreshold + 1;
            ip += 2;
            if (len > oend - op)
                len = oend - op;
            copyReference(out, op - out, pos, len);
            op += len;
        }
    }
    return op - out;
}

namespace {

// The encoder's working memory: the text window with its mirrored tail, and binary search trees
// of the strings in it, one tree per first byte. Links are 16 bits; kWindow means no node.
struct LzssTrees {
    static constexpr std::uint16_t kNil = kWindow;

    // Comparisons look up to 17 bytes past the last input byte; those bytes start as zeros so
    // that the output depends on the input alone.
    unsigned char text[kWindow + kMaxMatch - 1] = {};
    std::uint16_t left[kWindow + 1];
    std::uint16_t right[kWindow + 257]; // the last 256 entries are the roots
    std::uint16_t parent[kWindow + 1];
    int matchPos = 0;
    int matchLen = 0;

    LzssTrees() {
        for (int i = kWindow + 1; i <= kWindow + 256; ++i)
            right[i] = kNil;
        for (int i = 0; i < kWindow; ++i)
            parent[i] = kNil;
        parent[kWindow] = kNil;
    }

    // Inserts the string at r and notes the longest match met on the way. A node whose string
    // equals r's over the full match length is replaced by r, so the newer position wins.
    void insert(int r) {
        const unsigned char* key = &text[r];
        int p = kWindow + 1 + key[0];
        int cmp = 1;
        right[r] = left[r] = kNil;
        matchLen = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right[p] != kNil) {
                    p = right[p];
                } else {
                    right[p] = static_cast<std::uint16_t>(r);
                    parent[r] = static_cast<std::uint16_t>(p);
                    return;
                }
            } else {
                if (left[p] != kNil) {
                    p = left[p];
                } else {
                    left[p] = static_cast<std::uint16_t>(r);
                    parent[r] = static_cast<std::uint16_t>(p);
                    return;
                }
            }
            int i = 1;
            for (; i < kMaxMatch; ++i) {
                cmp = key[i] - text[p + i];
                if (cmp != 0)
                    break;
            }
            if (i > matchLen) {
                matchPos = p;
                matchLen = i;
                if (matchLen >= kMaxMatch)
                    break;
            }
        }
        parent[r] = parent[p];
        left[r] = left[p];
        right[r] = right[p];
        parent[left[p]] = static_cast<std::uint16_t>(r);
        parent[right[p]] = static_cast<std::uint16_t>(r);
        // A child of a root is always its right child.
        if (right[parent[p]] == p)
            right[parent[p]] = static_cast<std::uint16_t>(r);
        else
            left[parent[p]] = static_cast<std::uint16_t>(r);
        parent[p] = kNil;
    }

    void remove(int p) {
        if (parent[p] == kNil)
            return;
        int q;
        if (right[p] == kNil) {
            q = left[p];
        } else if (left[p] == kNil) {
            q = right[p];
        } else {
            q = left[p];
            if (right[q] != kNil) {
                do {
                    q = right[q];
                } while (right[q] != kNil);
                right[parent[q]] = left[q];
                parent[left[q]] = parent[q];
                left[q] = left[p];
                parent[left[p]] = static_cast<std::uint16_t>(q);
            }
            right[q] = right[p];
            parent[right[p]] = static_cast<std::uint16_t>(q);
        }
        parent[q] = parent[p];
        if (right[parent[p]] == p)
            right[parent[p]] = static_cast<std::uint16_t>(q);
        else
            left[parent[p]] = static_cast<std::uint16_t>(q);
        parent[p] = kNil;
    }
};

} // namespace

unsigned long zCodec::compress(const unsigned char* data, GroupSink& sink, unsigned long count) {
    if (count == 0)
        return 0;
    const unsigned char* const end = data + count;
    auto trees = std::make_unique<LzssTrees>();
    unsigned char* const text = trees->text;

    unsigned char group[kMaxGroupIn];
    int groupLen = 1;
    unsigned char mask = 1;
    group[0] = 0;
    unsigned long written = 0;

    int s = 0;
    int r = kStart;
    std::memset(text, kBlank, kStart);
    int len = 0;
    while (len < kMaxMatch && data < end)
        text[r + len++] = *data++;

    // The blanks before the start are strings too, so a run of blanks matches at once.
    for (int i = 1; i <= kMaxMatch; ++i)
        trees->insert(r - i);
    trees->insert(r);

    do {
        if (trees->matchLen > len)
            trees->matchLen = len;
        if (trees->matchLen <= kThreshold) {
            trees->matchLen = 1;
            group[0] |= mask;
            group[groupLen++] = text[r];
        } else {
            group[groupLen++] = static_cast<unsigned char>(trees->matchPos & 0xFF);
            group[groupLen++] = static_cast<unsigned char>(((trees->matchPos >> 4) & 0xF0) |
                                                           (trees->matchLen - (kThreshold + 1)));
        }
        mask = static_cast<unsigned char>(mask << 1);
        if (mask == 0) {
            sink.put(group, groupLen);
            written += static_cast<unsigned long>(groupLen);
            group[0] = 0;
            groupLen = 1;
            mask = 1;
        }

        const int last = trees->matchLen;
        int i = 0;
        for (; i < last && data < end; ++i) {
            const unsigned char c = *data++;
            trees->remove(s);
            text[s] = c;
            // The tail mirrors the head so that comparisons never wrap.
            if (s < kMaxMatch - 1)
                text[s + kWindow] = c;
            s = (s + 1) & (kWindow - 1);
            r = (r + 1) & (kWindow - 1);
            trees->insert(r);
        }
        for (; i < last; ++i) {
            trees->remove(s);
            s = (s + 1) & (kWindow - 1);
            r = (r + 1) & (kWindow - 1);
            if (--len != 0)
                trees->insert(r);
        }
    } while (len > 0);

    if (groupLen > 1) {
        sink.put(group, groupLen);
        written += static_cast<unsigned long>(groupLen);
    }
    return written;
}

namespace {

struct FileSink : zCodec::GroupSink {
    zOutputFile& file;
    unsigned long written = 0;
    explicit FileSink(zOutputFile& f) : file(f) {}
    void put(const unsigned char* bytes, int count) override {
        // A short write is counted as what the file took, so a full disk shows in the result.
        const int n = file.writeBytes(bytes, count);
        written += static_cast<unsigned long>(n > 0 ? n : 0);
    }
};

} // namespace

unsigned long zCodec::compress(const unsigned char* data, zOutputFile& out, unsigned long count) {
    FileSink sink(out);
    compress(data, sink, count);
    return sink.written;
}

namespace {

// Row k holds the deltas for the step k + 1: -8 .. -1 and 1 .. 8 steps; the last entry of the
// widest row is 127, the most a signed byte holds.
struct DeltaTable {
    signed char rows[16][16];
    constexpr DeltaTable() : rows() {
        for (int k = 0; k < 16; ++k) {
            const int step = k + 1;
            for (int c = 0; c < 16; ++c) {
                const int d = c < 8 ? -(8 - c) * step : (c - 7) * step;
                rows[k][c] = static_cast<signed char>(d > 127 ? 127 : d);
            }
        }
    }
};

constexpr DeltaTable kDeltas;

inline unsigned char addClamped(int sample, int delta) {
    const int v = sample + delta;
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

long zCodec::unAComp(const unsigned char* in, unsigned char* out, long sampleCount, long inCount) {
    if (sampleCount <= 0 || inCount < 2)
        return 0;
    const long blockLen = in[0];
    unsigned char sample = in[1];
    long written = 0;
    out[written++] = sample;
    long remaining = sampleCount - 1;
    long ip = 2;

    while (remaining > 0 && ip < inCount) {
        const unsigned b = in[ip++];
        if (b >= 0x80) {
            sample = static_cast<unsigned char>((b & 0x7F) * 2);
            out[written++] = sample;
            --remaining;
        } else if (b >= 0x40) {
            long n = b & 0x3F;
            if (n > remaining)
                n = remaining;
            std::memset(out + written, sample, static_cast<std::size_t>(n));
            written += n;
            remaining -= n;
        } else {
            const signed char* row = kDeltas.rows[b & 0x0F];
            // Bits per code; 0 for the unused mode, which writes nothing.
            int bits = 0;
            int base = 0;
            switch (b & 0x30) {
            case 0x10:
                bits = 1;
                base = 7;
                break;
            case 0x20:
                bits = 2;
                base = 6;
                break;
            case 0x30:
                bits = 4;
                base = 0;
                break;
            default:
                break;
            }
            if (bits != 0) {
                const int perByte = 8 / bits;
                const unsigned codeMask = (1u << bits) - 1;
                long bytes = blockLen / perByte;
                // A block may count more samples than are still wanted; it never writes past
                // the output, and it stops where the input ends.
                for (; bytes > 0 && ip < inCount && written < sampleCount; --bytes) {
                    const unsigned v = in[ip++];
                    for (int shift = 8 - bits; shift >= 0 && written < sampleCount; shift -= bits) {
                        sample = addClamped(sample, row[base + ((v >> shift) & codeMask)]);
                        out[written++] = sample;
                    }
                }
            }
            remaining -= blockLen;
        }
    }
    return written;
}
