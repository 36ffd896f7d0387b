/*
 * Runs the mixing kernels directly, without a mixer or a device, and compares their sums number by
 * number. A kernel adds one sound's samples into an array of ints and moves three counters that
 * the caller keeps between calls: the place in the output, the byte offset in the source and the
 * plays finished. The sums may go beyond 16 bits, and the mix buffer clips them once when it
 * converts them to the device's samples. The tests set the counters back to 0 wherever they start
 * a sound afresh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "zDigSound.h"
#include "zError.h"
#include "zMixBufCtl.h"
#include "zSndObjFormat.h"

namespace {

// Data of one format over the given bytes (the test keeps the bytes).
template <int Code>
struct Data {
    // The object gets its own copy of the bytes in memory from zApp::malloc, and its length is the
    // byte count, not a count of samples.
    explicit Data(std::vector<unsigned char> b) : bytes(std::move(b)) {
        obj = new zSndObjFormat<Code>;
        obj->samples = static_cast<unsigned char*>(zApp::malloc(static_cast<int>(bytes.size())));
        memcpy(obj->samples, bytes.data(), bytes.size());
        obj->length = bytes.size();
    }
    // The data object counts its users, so it is released and not deleted.
    ~Data() { obj->release(); }
    std::vector<unsigned char> bytes;
    zSndObj* obj;
};

std::vector<unsigned char> le16(std::initializer_list<int> v) {
    std::vector<unsigned char> out;
    for (int x : v) {
        // Low byte first, as wave data has it. The masks make this work for negative values too:
        // -2 becomes FE FF.
        out.push_back(static_cast<unsigned char>(x & 0xFF));
        out.push_back(static_cast<unsigned char>((x >> 8) & 0xFF));
    }
    return out;
}

TEST(MixKernel, EightBitSamplesWiden) {
    // The byte with its top bit flipped fills both halves of the result: FF becomes 7F and then
    // 7F7F, or 32639; 7F becomes FF and then FFFF, or -1.
    EXPECT_EQ(zWidenSample8(0x80), 0);
    EXPECT_EQ(zWidenSample8(0xFF), 32639);
    EXPECT_EQ(zWidenSample8(0x00), -32640);
    EXPECT_EQ(zWidenSample8(0x7F), -1);
}

TEST(MixKernel, VolumeAndPanGains) {
    struct Case {
        int volume, pan, left, right;
    };
    // A 16-bit mono 32767 into a stereo 22050 Hz mix.
    const Case cases[] = {
        {255, 0, 32767, 32767},
        {128, 0, 16447, 16447},
        {255, 127, 1 * 32767 / 255, 32767},
        {255, -128, 32767, 0},
        {200, 64, (64 * 200 / 128) * 32767 / 255, 200 * 32767 / 255},
    };
    // Pan lowers one side only. At volume 200 and pan 64 the right gain stays 200 and the left is
    // (128 - 64) * 200 / 128 = 100, so left is 100 * 32767 / 255 = 12849.
    Data<9> d(le16({32767}));
    for (const Case& c : cases) {
        std::vector<int> sums(2, 0);
        unsigned out = 0, src = 0;
        int plays = 0;
        // After the counters come the number of ints in the sums (not frames), the mix's channels
        // and its rate as a multiple of 11025 Hz.
        d.obj->mix(sums.data(), &out, &src, 2, 2, 2, c.volume, c.pan, 1, &plays);
        EXPECT_EQ(sums[0], c.left) << c.volume << "/" << c.pan;
        EXPECT_EQ(sums[1], c.right) << c.volume << "/" << c.pan;
    }
}

TEST(MixKernel, RatesRepeatOrDropFrames) {
    // 11025 Hz into 44100 Hz: each frame four times.
    Data<7> slow(le16({100, 200}));
    std::vector<int> sums(8, 0);
    unsigned out = 0, src = 0;
    int plays = 0;
    EXPECT_TRUE(slow.obj->mix(sums.data(), &out, &src, 8, 1, 4, 255, 0, 1, &plays));
    EXPECT_EQ(sums, (std::vector<int>{100, 100, 100, 100, 200, 200, 200, 200}));
    // 44100 Hz into 11025 Hz: every fourth frame.
    Data<11> fast(le16({1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> two(2, 0);
    out = src = 0;
    plays = 0;
    fast.obj->mix(two.data(), &out, &src, 2, 1, 1, 255, 0, 1, &plays);
    // The kernel picks frames 0 and 4 and does not average those between.
    EXPECT_EQ(two, (std::vector<int>{1, 5}));
    // A stereo source into a mono mix adds both sides.
    Data<10> st(le16({1000, 2000}));
    std::vector<int> mono(1, 0);
    out = src = 0;
    plays = 0;
    st.obj->mix(mono.data(), &out, &src, 1, 1, 2, 255, 0, 1, &plays);
    EXPECT_EQ(mono[0], 3000);
}

TEST(MixKernel, LoopsWrapInsideACallAndStopAtTheEnd) {
    Data<9> d(le16({10, 20, 30}));
    std::vector<int> sums(10, 0);
    unsigned out = 0, src = 0;
    int plays = 0;
    EXPECT_TRUE(d.obj->mix(sums.data(), &out, &src, 10, 1, 2, 255, 0, 2, &plays));
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(out, 6u);
    // After the last play the offset stays at the end, 3 samples of 2 bytes; it does not go back
    // to 0.
    EXPECT_EQ(src, 6u);
    EXPECT_EQ(sums, (std::vector<int>{10, 20, 30, 10, 20, 30, 0, 0, 0, 0}));
    // Without end: fills the buffer and keeps its place.
    std::vector<int> more(5, 0);
    out = src = 0;
    plays = 0;
    EXPECT_TRUE(d.obj->mix(more.data(), &out, &src, 5, 1, 2, 255, 0, -1, &plays));
    EXPECT_EQ(more, (std::vector<int>{10, 20, 30, 10, 20}));
    // One full play and then two samples of the next, so the offset is 4 bytes and the next call
    // would go on with 30.
    EXPECT_EQ(src, 4u);
    EXPECT_EQ(plays, 1);
}

TEST(MixKernel, APartFrameAtTheEndIsNeverRead) {
    // Three bytes of 16-bit data: one whole frame and a stray byte.
    Data<9> d({0x10, 0x00, 0x7F});
    std::vector<int> sums(4, 0);
    unsigned out = 0, src = 0;
    int plays = 0;
    EXPECT_TRUE(d.obj->mix(sums.data(), &out, &src, 4, 1, 2, 255, 0, 1, &plays));
    EXPECT_EQ(sums, (std::vector<int>{16, 0, 0, 0}));
    // A sound with no whole frame ends at once.
    Data<9> empty({0x10});
    out = src = 0;
    plays = 0;
    EXPECT_TRUE(empty.obj->mix(sums.data(), &out, &src, 4, 1, 2, 255, 0, 1, &plays));
    // The play is counted although nothing was written; otherwise a loop over such a sound would
    // never reach its count.
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(plays, 1);
}

TEST(MixKernel, GenericDataRefuses) {
    std::vector<unsigned char> a = record(wave16(22050, 3, {1, 2, 3}));
    zDigSound threeChannels(a.data(), static_cast<int>(a.size()));
    // Three channels still load, but as format 0, which has no kernel.
    ASSERT_EQ(threeChannels.getSound()->format(), 0);
    int sums[2] = {};
    unsigned out = 0, src = 0;
    int plays = 0;
    EXPECT_THROW(threeChannels.getSound()->mix(sums, &out, &src, 2, 1, 2, 255, 0, 1, &plays),
                 zError);
}

TEST(MixBuffer, ConvertClampsOnce) {
    const std::vector<int> sums = {40000, -40000, 0, 256, -1};
    zMixBufCtl b16(16, 5, 0, nullptr);
    b16.convert(sums.data());
    EXPECT_EQ(b16.samples,
              (std::vector<unsigned char>{0xFF, 0x7F, 0x00, 0x80, 0, 0, 0x00, 0x01, 0xFF, 0xFF}));
    EXPECT_EQ(b16.state.load(), zMixBufCtl::FILLED);
    zMixBufCtl b8(8, 5, 0, nullptr);
    b8.convert(sums.data());
    // The 8-bit form keeps the high byte and adds 128: 256 gives 1 + 128 = 0x81. -1 gives -1 + 128
    // = 0x7F, so the shift rounds down, not towards 0.
    EXPECT_EQ(b8.samples, (std::vector<unsigned char>{0xFF, 0x00, 0x80, 0x81, 0x7F}));
}

} // namespace
