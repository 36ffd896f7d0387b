#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "zCodec.h"
#include "zError.h"
#include "zString.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The plain way to decode: a ring window of blanks, every output byte stored in it. The decoder
// under test uses its output as the window; this one is the yardstick it must agree with.
Bytes referenceDecode(const Bytes& in) {
    unsigned char window[4096];
    std::memset(window, ' ', sizeof window);
    unsigned r = 4078;
    Bytes out;
    unsigned flags = 0;
    std::size_t i = 0;
    while (i < in.size()) {
        flags >>= 1;
        if (!(flags & 0x100))
            flags = in[i++] | 0xFF00u;
        if (flags & 1) {
            if (i >= in.size())
                break;
            out.push_back(window[r] = in[i++]);
            r = (r + 1) & 4095;
        } else {
            if (in.size() - i < 2)
                break;
            unsigned pos = ((in[i + 1] & 0xF0u) << 4) | in[i];
            unsigned len = (in[i + 1] & 0x0Fu) + 3;
            i += 2;
            for (unsigned k = 0; k < len; ++k) {
                unsigned char c = window[(pos + k) & 4095];
                out.push_back(window[r] = c);
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

// Decodes into a buffer of outCount bytes followed by guard bytes that must stay untouched.
struct Decoded {
    long count;
    Bytes bytes;
    bool guardIntact;
};

Decoded decode(const Bytes& in, long outCount) {
    constexpr unsigned char kGuard = 0xA5;
    Bytes buf(static_cast<std::size_t>(outCount) + 64, kGuard);
    // The input is copied to a block of exactly its size, so a read past it is caught by the
    // sanitizer build.
    auto input = std::make_unique<unsigned char[]>(in.size());
    if (!in.empty())
        std::memcpy(input.get(), in.data(), in.size());
    long n = zCodec::unCompress(input.get(), buf.data(), static_cast<long>(in.size()), outCount);
    bool intact = true;
    for (std::size_t k = static_cast<std::size_t>(outCount); k < buf.size(); ++k)
        intact = intact && buf[k] == kGuard;
    buf.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return {n, buf, intact};
}

struct CollectingSink : zCodec::GroupSink {
    Bytes stream;
    std::vector<int> groupSizes;
    void put(const unsigned char* bytes, int count) override {
        stream.insert(stream.end(), bytes, bytes + count);
        groupSizes.push_back(count);
    }
};

CollectingSink encode(const Bytes& data, unsigned long* result = nullptr) {
    CollectingSink sink;
    unsigned long n = zCodec::compress(data.data(), sink, data.size());
    if (result)
        *result = n;
    return sink;
}

bool raisesEof(const Bytes& in, long outCount, Bytes* before = nullptr) {
    Bytes buf(static_cast<std::size_t>(outCount));
    try {
        zCodec::unCompress(in.data(), buf.data(), static_cast<long>(in.size()), outCount);
    } catch (const zError& e) {
        if (before)
            *before = buf;
        std::string text = e.text(zString(""), false).c_str();
        // Value 0: no ", value = " in the text.
        return text.find("Hit EOF on decompression") != std::string::npos &&
               text.find("value") == std::string::npos;
    }
    return false;
}

// Data of the kinds the library packs: 8-bit image rows with runs and repeated rows, and text.
Bytes gameLikeData(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out;
    const std::string text = "Three reels, nine lines; wild symbols pay double. ";
    while (out.size() < size) {
        switch (rng() % 4) {
        case 0: // a run of one colour
            out.insert(out.end(), 1 + rng() % 300, static_cast<unsigned char>(rng()));
            break;
        case 1: // a repeat of something seen before, far or near
            if (out.size() > 10) {
                std::size_t from = rng() % out.size();
                std::size_t n = std::min<std::size_t>(1 + rng() % 200, out.size() - from);
                Bytes piece(out.begin() + static_cast<long>(from),
                            out.begin() + static_cast<long>(from + n));
                out.insert(out.end(), piece.begin(), piece.end());
            }
            break;
        case 2: // noise
            for (int k = 1 + static_cast<int>(rng() % 40); k > 0; --k)
                out.push_back(static_cast<unsigned char>(rng()));
            break;
        default:
            out.insert(out.end(), text.begin(), text.end());
            break;
        }
    }
    out.resize(size);
    return out;
}

} // namespace

TEST(LzssDecode, DecodesLiteralsAndReferences) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string expected;
    };
    const Case cases[] = {
        {"eight literals", {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {"reference into the blank window", {0x00, 0xEE, 0xF0}, "   "},
        {"longest reference", {0x00, 0x00, 0x0F}, std::string(18, ' ')},
        // "ab" at 4078, then 6 bytes from 4078: the copy reads what it writes.
        {"overlapping reference", {0x03, 'a', 'b', 0xEE, 0xF3}, "abababab"},
        // One literal, then three bytes from 4077: blank, the literal, the blank just copied.
        {"reference straddling the output start", {0x01, 'x', 0xED, 0xF0}, "x x "},
        // The slot about to be written names the byte a whole window back.
        {"reference a whole window back", {0x01, 'q', 0xEF, 0xF0}, "q   "},
        // Flag bits run from the least significant up; a second group follows the first.
        {"two groups", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}, "123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.stream, 64);
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.expected);
        EXPECT_EQ(d.count, static_cast<long>(c.expected.size()));
        EXPECT_EQ(d.bytes, referenceDecode(c.stream));
    }
}

TEST(LzssDecode, AgreesWithThePlainRingWindowOnArbitraryStreams) {
    // Random streams exercise every reference distance, including ones into the blanks before
    // the output and ones that wrap around the window many times.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Bytes stream(1 + rng() % 3000);
        for (auto& b : stream)
            b = static_cast<unsigned char>(rng());
        Bytes expected = referenceDecode(stream);
        Bytes buf(expected.size() + 1);
        long n = 0;
        try {
            n = zCodec::unCompress(stream.data(), buf.data(), static_cast<long>(stream.size()),
                                   static_cast<long>(buf.size()));
        } catch (const zError&) {
            n = static_cast<long>(expected.size()); // a cut-off final item; compare what stands
        }
        buf.resize(static_cast<std::size_t>(n));
        ASSERT_EQ(buf, expected) << "round " << round;
    }
}

// Builds a stream item by item, naming references by how far back they reach.
struct StreamBuilder {
    Bytes stream;
    long produced = 0;
    int items = 0;
    std::size_t flagAt = 0;

    void item(bool literal) {
        if (items++ % 8 == 0) {
            flagAt = stream.size();
            stream.push_back(0);
        }
        if (literal)
            stream[flagAt] |= static_cast<unsigned char>(1u << ((items - 1) % 8));
    }
    void literal(unsigned char c) {
        item(true);
        stream.push_back(c);
        ++produced;
    }
    void reference(long back, long len) {
        item(false);
        const unsigned pos = static_cast<unsigned>(4078 + produced - back) & 4095;
        stream.push_back(static_cast<unsigned char>(pos & 0xFF));
        stream.push_back(static_cast<unsigned char>(((pos >> 4) & 0xF0) | (len - 3)));
        produced += len;
    }
};

TEST(LzssDecode, AgreesWithThePlainRingWindowOnEveryDistanceAndLength) {
    // Every length at every short distance (fills, overlapping copies, plain copies), each
    // reached near the output's start, where part of it reads the blanks, and far from it;
    // decoded into outputs that end anywhere, so every item also meets the end of the output.
    std::mt19937 rng(5);
    StreamBuilder b;
    for (long back = 1; back <= 40; ++back) {
        for (long len = 3; len <= 18; ++len) {
            for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k)
                b.literal(static_cast<unsigned char>(rng()));
            b.reference(back, len);
        }
    }
    for (long back : {4094L, 4095L, 4096L})
        b.reference(back, 18);
    const Bytes expected = referenceDecode(b.stream);
    ASSERT_EQ(static_cast<long>(expected.size()), b.produced);

    for (long outCount = 0; outCount <= b.produced + 1; outCount += 1 + outCount / 97) {
        SCOPED_TRACE(outCount);
        Decoded d = decode(b.stream, outCount);
        const long want = std::min(outCount, b.produced);
        ASSERT_EQ(d.count, want);
        ASSERT_TRUE(std::equal(d.bytes.begin(), d.bytes.end(), expected.begin()));
        ASSERT_TRUE(d.guardIntact);
    }

    // The same items with the stream cut anywhere: what is decoded before the cut agrees.
    for (std::size_t cut = 0; cut < b.stream.size(); cut += 1 + cut / 50) {
        SCOPED_TRACE(cut);
        Bytes part(b.stream.begin(), b.stream.begin() + static_cast<long>(cut));
        const Bytes partExpected = referenceDecode(part);
        Bytes buf(expected.size(), 0xA5);
        try {
            const long n =
                zCodec::unCompress(part.data(), buf.data(), static_cast<long>(part.size()),
                                   static_cast<long>(buf.size()));
            ASSERT_EQ(n, static_cast<long>(partExpected.size()));
        } catch (const zError&) {
        }
        ASSERT_TRUE(std::equal(partExpected.begin(), partExpected.end(), buf.begin()));
    }
}

TEST(LzssDecode, CutOffItemsRaiseAndKeepWhatWasDecoded) {
    struct Case {
        const char* name;
        Bytes stream;
        std::string before;
    };
    const Case cases[] = {
        {"flag byte alone, literal announced", {0x01}, ""},
        {"flag byte alone, reference announced", {0x00}, ""},
        {"reference missing its second byte", {0x00, 0xEE}, ""},
        {"reference cut after a literal", {0x01, 'a', 0x00}, "a"},
        {"flag byte of a second group alone",
         {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x00},
         "12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        ASSERT_TRUE(raisesEof(c.stream, 32, &out));
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(c.before.size())),
                  c.before);
    }
}

TEST(LzssDecode, NeverWritesPastTheOutput) {
    struct Case {
        const char* name;
        Bytes stream;
        long outCount;
        std::string expected;
    };
    const Case cases[] = {
        {"reference cut at the end", {0x00, 0xEE, 0xFF}, 5, "     "},
        {"literals beyond the end", {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 3, "ABC"},
        // Once the output is full the rest is not looked at, not even a cut-off item.
        {"full output ignores a cut-off item", {0x01, 'z', 0x00}, 1, "z"},
        {"no output at all", {0xFF, 'A'}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.stream, c.outCount);
        EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), c.expected);
        EXPECT_TRUE(d.guardIntact);
    }

    // Many long references, so the unchecked whole-group path meets the end of the output.
    Bytes longRefs;
    for (int g = 0; g < 40; ++g) {
        longRefs.push_back(0x00);
        for (int k = 0; k < 8; ++k) {
            longRefs.push_back(0xEE);
            longRefs.push_back(0xFF);
        }
    }
    for (long outCount : {1L, 143L, 144L, 145L, 1000L, 5759L}) {
        SCOPED_TRACE(outCount);
        Decoded d = decode(longRefs, outCount);
        EXPECT_EQ(d.count, outCount);
        EXPECT_TRUE(d.guardIntact);
    }
}

TEST(LzssDecode, InputEndingAtAGroupBoundaryGivesAShortCount) {
    Decoded d = decode({0x03, 'h', 'i'}, 100);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(decode({}, 100).count, 0);
}

TEST(LzssEncode, EmptyAndOneByteInputs) {
    unsigned long n = 99;
    CollectingSink none = encode({}, &n);
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(none.groupSizes.empty());

    CollectingSink one = encode({'Z'}, &n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(one.stream, (Bytes{0x01, 'Z'}));
}

TEST(LzssEncode, BlanksMatchTheInitialWindowAtItsNewestPosition) {
    // Eighteen blanks match every string of the blank window in full; the tree keeps the last
    // one inserted (4060), so the whole input is one reference to it.
    CollectingSink s = encode(Bytes(18, ' '));
    EXPECT_EQ(s.stream, (Bytes{0x00, 0xDC, 0xFF}));
}

TEST(LzssEncode, KeepsTheEarlierOfEqualMatches) {
    // The third "abc" matches both earlier ones for three bytes; the first one found, 4078,
    // stays the match.
    CollectingSink s = encode(bytesOf("abc1abc2abc3"));
    EXPECT_EQ(s.stream, (Bytes{0xAF, 'a', 'b', 'c', '1', 0xEE, 0xF0, '2', 0xEE, 0xF0, '3'}));
}

TEST(LzssEncode, RoundTripsAndHandsOverWholeGroups) {
    std::mt19937 rng(3);
    Bytes noise(10000);
    for (auto& b : noise)
        b = static_cast<unsigned char>(rng());
    Bytes runs;
    for (int k = 0; k < 300; ++k)
        runs.insert(runs.end(), 1 + k % 37, static_cast<unsigned char>(k * 7));
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"17 bytes", bytesOf("abcdefghijklmnopq")},
        {"18 bytes", bytesOf("abcdefghijklmnopqr")},
        {"19 bytes", bytesOf("abcdefghijklmnopqrs")},
        {"one byte repeated past the window", Bytes(9000, 'x')},
        {"blanks then text", bytesOf("                        blank start")},
        {"runs", runs},
        {"noise", noise},
        {"image rows and text", gameLikeData(70000, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long n = 0;
        CollectingSink s = encode(c.data, &n);
        EXPECT_EQ(n, s.stream.size());
        for (int size : s.groupSizes) {
            EXPECT_GE(size, 2);
            EXPECT_LE(size, 17);
        }
        Decoded d = decode(s.stream, static_cast<long>(c.data.size()));
        EXPECT_EQ(d.bytes, c.data);
        // Every group but the last holds eight items.
        Decoded exact = decode(s.stream, static_cast<long>(c.data.size()) + 1);
        EXPECT_EQ(exact.count, static_cast<long>(c.data.size()));
    }
    // Incompressible data costs one flag byte per eight bytes; repetitive data shrinks.
    EXPECT_LE(encode(noise).stream.size(), noise.size() + (noise.size() + 7) / 8);
    EXPECT_LT(encode(runs).stream.size(), runs.size() / 4);
}
