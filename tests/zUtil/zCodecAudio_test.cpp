/*
 * Decodes hand-made streams with zCodec::unAComp and compares the 8-bit samples, the count it
 * answers and the bytes behind the output. A stream opens with the block length in samples and the
 * first sample; control bytes follow, each starting a block of packed deltas, giving an absolute
 * sample or repeating the last one. The tables share decode(), which gives the decoder an input
 * block of exact size and a guarded output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "zCodec.h"

namespace {

using Samples = std::vector<int>;

// count is the decoder's own answer, and samples holds that many bytes from the start of the
// buffer.
struct Decoded {
    long count;
    Samples samples;
    bool guardIntact;
};

// Decodes from an input block of exactly the stream's size into sampleCount samples followed
// by guard bytes that must stay untouched.
Decoded decode(const std::vector<unsigned char>& in, long sampleCount) {
    constexpr unsigned char kGuard = 0xA5;
    std::vector<unsigned char> buf(static_cast<std::size_t>(sampleCount) + 64, kGuard);
    auto input = std::make_unique<unsigned char[]>(in.size());
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!in.empty())
        std::memcpy(input.get(), in.data(), in.size());
    long n = zCodec::unAComp(input.get(), buf.data(), sampleCount, static_cast<long>(in.size()));
    bool intact = true;
    for (std::size_t k = static_cast<std::size_t>(sampleCount); k < buf.size(); ++k)
        intact = intact && buf[k] == kGuard;
    // A negative count gives no samples, so the range never runs backwards.
    return {n, Samples(buf.begin(), buf.begin() + (n < 0 ? 0 : n)), intact};
}

} // namespace

TEST(DeltaAudio, DecodesEachKindOfControlByte) {
    struct Case {
        const char* name;
        std::vector<unsigned char> stream;
        Samples expected;
    };
    // In a block's control byte the high nibble gives the code width and the low nibble the row:
    // 0x21 means two-bit codes with step 2, so 0x1B, read as 0, 1, 2, 3, adds -4, -2, +2, +4. An
    // absolute sample is the low seven bits doubled: 0x83 gives 6. 0x45 repeats five times.
    const Case cases[] = {
        {"first sample only", {8, 77}, {77}},
        {"one-bit codes, most significant first",
         {8, 100, 0x10, 0xF0},
         {100, 101, 102, 103, 104, 103, 102, 101, 100}},
        {"one-bit codes use the row's step",
         {8, 100, 0x13, 0x80},
         {100, 104, 100, 96, 92, 88, 84, 80, 76}},
        // Codes 0..3 add -2, -1, +1, +2 steps; row 1 has step 2.
        {"two-bit codes", {8, 50, 0x21, 0x1B, 0x1B}, {50, 46, 44, 46, 50, 46, 44, 46, 50}},
        // Codes 0..15 of row 0: -8 .. -1, +1 .. +8.
        {"four-bit codes, high nibble first",
         {8, 128, 0x30, 0x0F, 0x7F, 0x8F, 0xF0},
         {128, 120, 128, 127, 135, 136, 144, 152, 144}},
        {"absolute sample", {8, 1, 0x83}, {1, 6}},
        {"absolute sample keeps only seven bits", {8, 1, 0xFF}, {1, 254}},
        {"repeat", {8, 9, 0x83, 0x45}, {9, 6, 6, 6, 6, 6, 6}},
        {"running sample carries into a block",
         {8, 0, 0x90, 0x30, 0x88, 0x88, 0x88, 0x88},
         {0, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
        // Row 15 spans -128 .. 127 (not 128); sums stop at 0 and 255.
        {"widest deltas and clamping",
         {2, 0, 0x3F, 0xF0, 0x3F, 0xFF, 0x3F, 0xFF},
         {0, 127, 0, 127, 254, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected length is also the number of samples asked for, so these streams are
        // decoded to their full output.
        Decoded d = decode(c.stream, static_cast<long>(c.expected.size()));
        EXPECT_EQ(d.samples, c.expected);
        EXPECT_TRUE(d.guardIntact);
    }
}

TEST(DeltaAudio, BlocksAndRepeatsNeverWritePastTheWantedSamples) {
    struct Case {
        const char* name;
        std::vector<unsigned char> stream;
        long sampleCount;
        Samples expected;
    };
    // The first sample counts towards the limit: with 3 wanted, a repeat of 63 may add only 2.
    // With 0 wanted not even the first sample is written.
    const Case cases[] = {
        {"repeat capped by the samples still wanted", {8, 9, 0x7F}, 3, {9, 9, 9}},
        {"block longer than the samples still wanted",
         {8, 100, 0x10, 0xFF},
         4,
         {100, 101, 102, 103}},
        {"block of the widest length", {255, 0, 0x30, 0x99, 0x99}, 3, {0, 2, 4}},
        {"no samples wanted", {8, 100, 0x10, 0xFF}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.stream, c.sampleCount);
        EXPECT_EQ(d.samples, c.expected);
        EXPECT_EQ(d.count, static_cast<long>(c.expected.size()));
        EXPECT_TRUE(d.guardIntact);
    }
}

TEST(DeltaAudio, ShortResultsReportWhatWasWritten) {
    struct Case {
        const char* name;
        std::vector<unsigned char> stream;
        long sampleCount;
        Samples expected;
    };
    // In the mode 0 case 17 samples are wanted: the first counts 1 and the block 8, so the repeat
    // is capped at 8 and only 1 + 8 = 9 are written. With length 6 the count is 1 + 6, the repeat
    // adds 7, and 8 are written.
    const Case cases[] = {
        {"empty input", {}, 10, {}},
        {"block length alone", {8}, 10, {}},
        {"input ends before the samples", {8, 5, 0x42}, 10, {5, 5, 5}},
        {"input ends inside a block", {8, 100, 0x30, 0xFF}, 9, {100, 108, 116}},
        // A mode 0 block counts its length and writes nothing; the repeat that follows is
        // capped by the count, so the result is short by the block.
        {"unused block mode", {8, 50, 0x00, 0x7F}, 17, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
        // A length of 6 counts 6 samples; one-bit codes come in bytes of 8, so the block
        // reads no byte and writes nothing.
        {"length not a multiple of the codes",
         {6, 50, 0x10, 0x47},
         14,
         {50, 50, 50, 50, 50, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.stream, c.sampleCount);
        EXPECT_EQ(d.samples, c.expected);
        EXPECT_EQ(d.count, static_cast<long>(c.expected.size()));
        EXPECT_TRUE(d.guardIntact);
    }
}
