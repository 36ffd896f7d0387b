/*
 * Loads wave data as sound objects by every route the constructors offer (a file, a record in
 * memory, a library entry) and compares the format, length and bytes with the source image. Images
 * come from files on disk or are built in the test, so that single fields can be bent: a short fmt
 * chunk, a false data size, a strange rate. The later tests look at what happens to a loaded
 * sound: streaming from disk, sharing between copies, joining and the length in milliseconds. The
 * format codes 1 to 12 tie the tests together, with 0 for a format outside the table.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "ObjFixture.h"
#include "SoundFixture.h"
#include "TempDir.h"
#include "zDigSound.h"
#include "zError.h"
#include "zObjFile.h"
#include "zSoundDefs.h"

namespace {

// Goes both ways through the table: rate, width and channels must give the code, and the code must
// give each of them back. A frame is one sample for each channel, so code 10 (16 bits, stereo) has
// 4 bytes. Anything outside the table gives 0 and does not throw.
TEST(SoundDefs, FormatTableAndItsColumns) {
    struct Row {
        int rate, bits, channels, code, frame;
    };
    const Row rows[] = {
        {11025, 8, 1, 1, 1},  {11025, 8, 2, 2, 2},   {22050, 8, 1, 3, 1},   {22050, 8, 2, 4, 2},
        {44100, 8, 1, 5, 1},  {44100, 8, 2, 6, 2},   {11025, 16, 1, 7, 2},  {11025, 16, 2, 8, 4},
        {22050, 16, 1, 9, 2}, {22050, 16, 2, 10, 4}, {44100, 16, 1, 11, 2}, {44100, 16, 2, 12, 4},
    };
    for (const Row& r : rows) {
        // The cast lets the table hold plain ints, and further down it makes a width of 12 that
        // the table must refuse.
        auto bits = static_cast<zSoundDefs::zDigSample>(r.bits);
        EXPECT_EQ(zSoundDefs::sndFormat(r.rate, bits, r.channels), r.code);
        EXPECT_EQ(zSoundDefs::frame_size(r.code), r.frame);
        EXPECT_EQ(zSoundDefs::freq(r.code), r.rate);
        EXPECT_EQ(zSoundDefs::sampleSize(r.code), r.bits);
        EXPECT_EQ(zSoundDefs::nChannels(r.code), r.channels);
    }
    EXPECT_EQ(zSoundDefs::sndFormat(48000, zSoundDefs::SAMPLE_16, 1), 0);
    EXPECT_EQ(zSoundDefs::sndFormat(22050, static_cast<zSoundDefs::zDigSample>(12), 1), 0);
    EXPECT_EQ(zSoundDefs::sndFormat(22050, zSoundDefs::SAMPLE_16, 3), 0);
    EXPECT_EQ(zSoundDefs::sampleSize(13), 0);
    EXPECT_EQ(zSoundDefs::freq(0), 0);
}

class DigSoundTest : public SoundTest {};

TEST_F(DigSoundTest, CanPlayAsksTheDevice) {
    audio().setFormats(0x020); // 22050 Hz, 8-bit stereo only
    // The device's mask holds one format, so each refusal below differs from this call in a single
    // argument: the width, the rate, then the channel count.
    EXPECT_TRUE(zSoundDefs::canPlay(22050, zSoundDefs::SAMPLE_8, 2));
    EXPECT_FALSE(zSoundDefs::canPlay(22050, zSoundDefs::SAMPLE_16, 2));
    EXPECT_FALSE(zSoundDefs::canPlay(48000, zSoundDefs::SAMPLE_8, 2));
    EXPECT_FALSE(zSoundDefs::canPlay(22050, zSoundDefs::SAMPLE_8, 3));
    // With no backend there is no device to ask, and the answer must be false even for the format
    // accepted above.
    plat::installBackend(nullptr);
    EXPECT_FALSE(zSoundDefs::canPlay(22050, zSoundDefs::SAMPLE_8, 2));
    // Put back so that the fixture's own teardown finds the backend it expects.
    plat::installBackend(&backend);
}

// Files that sox wrote at every rate, width and channel count.
TEST_F(DigSoundTest, SoxFilesLoadWithTheirFormat) {
    for (int rate : {11025, 22050, 44100})
        for (int bits : {8, 16})
            for (int ch : {1, 2}) {
                std::string name = "tone_" + std::to_string(rate) + "_" + std::to_string(bits) +
                                   "_" + std::to_string(ch) + ".wav";
                SCOPED_TRACE(name);
                zDigSound s(zString(soundData(name).c_str()), false);
                // ASSERT leaves the test at once, which matters here because the next lines go
                // through the pointer.
                ASSERT_NE(s.getSound(), nullptr);
                EXPECT_EQ(
                    s.getSound()->format(),
                    zSoundDefs::sndFormat(rate, static_cast<zSoundDefs::zDigSample>(bits), ch));
                EXPECT_EQ(s.getFreq(), rate);
                EXPECT_EQ(s.isStereo(), ch == 2);
                std::vector<unsigned char> bytes = readBytes(soundData(name));
                // The samples are those after the 44-byte header, unchanged; an odd count
                // is followed by the pad byte sox writes.
                const std::size_t n = bytes[40] | bytes[41] << 8 | bytes[42] << 16;
                EXPECT_EQ(n + (n & 1), bytes.size() - 44);
                ASSERT_EQ(s.getSound()->length, n);
                EXPECT_EQ(0, memcmp(s.getSound()->samples, bytes.data() + 44, n));
                // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes. The length below is cut to
                // whole milliseconds, so the test has to divide in the same order to get the same
                // number.
                const std::size_t frames = n / (bits / 8 * ch);
                EXPECT_EQ(s.getLength(), frames * 1000 / rate);
                EXPECT_GE(s.getLength(), 49u);
            }
}

TEST_F(DigSoundTest, SpeechFromEspeakLoadsFromFileAndRecord) {
    zDigSound fromFile(zString(soundData("speech.wav").c_str()), false);
    ASSERT_NE(fromFile.getSound(), nullptr);
    EXPECT_EQ(fromFile.getSound()->format(), 9);
    // The record holds the whole wave image behind a prefix of four bytes, not just the samples.
    std::vector<unsigned char> rec = record(readBytes(soundData("speech.wav")));
    zDigSound fromRecord(rec.data(), static_cast<int>(rec.size()));
    ASSERT_EQ(fromRecord.getSound()->length, fromFile.getSound()->length);
    EXPECT_EQ(0, memcmp(fromRecord.getSound()->samples, fromFile.getSound()->samples,
                        fromFile.getSound()->length));
    // The file is 16-bit mono, so two bytes make a frame: 44100 bytes would be 22050 frames, or
    // 1000 ms.
    EXPECT_EQ(fromFile.getLength(), fromFile.getSound()->length / 2 * 1000 / 22050);
}

// A library entry reads like the same bytes in memory; an entry of another kind is refused and
// its block freed (the leak checker watches).
TEST_F(DigSoundTest, ALibraryEntryMustBeASound) {
    const std::vector<unsigned char> image = readBytes(soundData("speech.wav"));
    // Four bytes stand before the image, as in a memory record.
    const std::string block = std::string(4, '\0') + std::string(image.begin(), image.end());
    TempDir dir;
    // Both entries hold the same block and differ only in their kind, 3 and 2. A refusal of the
    // second can therefore come only from the kind and not from its data.
    const std::string path =
        dir.write("sounds.obl", library({storedRecord(3, block), storedRecord(2, block)}));
    zObjFile lib{zString(path.c_str())};

    // Entries count from 1, so this is the record of kind 3.
    zDigSound fromLibrary(lib, 1);
    zDigSound fromFile(zString(soundData("speech.wav").c_str()), false);
    ASSERT_NE(fromLibrary.getSound(), nullptr);
    EXPECT_EQ(fromLibrary.getSound()->format(), fromFile.getSound()->format());
    ASSERT_EQ(fromLibrary.getSound()->length, fromFile.getSound()->length);
    EXPECT_EQ(0, memcmp(fromLibrary.getSound()->samples, fromFile.getSound()->samples,
                        fromFile.getSound()->length));

    // 2 is the entry of the other kind; 0 and -1 lie below the first entry. All three must end in
    // the same message.
    for (int notASound : {0, 2, -1}) {
        SCOPED_TRACE(notASound);
        try {
            zDigSound s(lib, notASound);
            // ADD_FAILURE notes the error and goes on, so the remaining entries are still tried;
            // FAIL would leave the test.
            ADD_FAILURE() << "entry " << notASound << " loaded";
        } catch (const zError& e) {
            EXPECT_STREQ(e.getMessage(), "Bad Sound Object type");
        }
    }
}

// Chunk layouts, each read from a file and from a memory record.
TEST_F(DigSoundTest, ChunkLayouts) {
    const std::vector<unsigned char> samples = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Layout {
        const char* what;
        std::vector<unsigned char> image;
        bool loads;
    };
    // Starts each image with the same RIFF header and lets the caller append its chunks, so the
    // order of the putChunk calls is the order in the file.
    auto make = [&](auto build) {
        std::vector<unsigned char> v = riffHeader();
        build(v);
        return v;
    };
    // Three bytes, so the chunk after this one starts at the right place only if the reader steps
    // over the pad byte too.
    std::vector<unsigned char> oddList = {'a', 'b', 'c'};
    std::vector<unsigned char> shortFmt = fmtBody(22050, 16, 2);
    // A PCM fmt body has 16 bytes, and the last two are the bits per sample. Cut to 14, it no
    // longer tells the sample width.
    shortFmt.resize(14);
    std::vector<unsigned char> longFmt = fmtBody(22050, 16, 2);
    // Two zero bytes make the body 18 long, the form with an extension size of 0. The reader has
    // to skip them to find the data chunk.
    longFmt.push_back(0);
    longFmt.push_back(0);
    std::vector<unsigned char> badRate = fmtBody(48000, 16, 2);
    const Layout layouts[] = {
        {"canonical", make([&](auto& v) {
             putChunk(v, "fmt ", fmtBody(22050, 16, 2));
             putChunk(v, "data", samples);
         }),
         true},
        {"odd chunk with its pad byte before fmt", make([&](auto& v) {
             putChunk(v, "LIST", oddList);
             putChunk(v, "fmt ", fmtBody(22050, 16, 2));
             putChunk(v, "data", samples);
         }),
         true},
        {"data before fmt", make([&](auto& v) {
             putChunk(v, "data", samples);
             putChunk(v, "fact", {0, 0, 0, 0});
             putChunk(v, "fmt ", fmtBody(22050, 16, 2));
         }),
         true},
        {"extended fmt", make([&](auto& v) {
             putChunk(v, "fmt ", longFmt);
             putChunk(v, "data", samples);
         }),
         true},
        {"short fmt", make([&](auto& v) {
             putChunk(v, "fmt ", shortFmt);
             putChunk(v, "data", samples);
         }),
         false},
        {"rate outside the three", make([&](auto& v) {
             putChunk(v, "fmt ", badRate);
             putChunk(v, "data", samples);
         }),
         false},
        {"no fmt at all", make([&](auto& v) { putChunk(v, "data", samples); }), false},
    };
    TempDir dir;
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        std::string path = dir.path() + "/layout.wav";
        {
            // The inner block closes the stream, so the bytes are on disk before the sound opens
            // the same path.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(l.image.data()),
                      static_cast<std::streamsize>(l.image.size()));
        }
        std::vector<unsigned char> rec = record(l.image);
        if (!l.loads) {
            // The file and the memory record take different constructors, and both must refuse
            // what the other refuses.
            EXPECT_THROW(zDigSound(zString(path.c_str()), false), zError);
            EXPECT_THROW(zDigSound(rec.data(), static_cast<int>(rec.size())), zError);
            continue;
        }
        zDigSound f(zString(path.c_str()), false);
        zDigSound m(rec.data(), static_cast<int>(rec.size()));
        for (zDigSound* s : {&f, &m}) {
            ASSERT_NE(s->getSound(), nullptr);
            // Code 10 is 22050 Hz, 16 bits, stereo, as each loading layout's fmt chunk says.
            EXPECT_EQ(s->getSound()->format(), 10);
            ASSERT_EQ(s->getSound()->length, samples.size());
            EXPECT_EQ(0, memcmp(s->getSound()->samples, samples.data(), samples.size()));
        }
    }
}

TEST_F(DigSoundTest, MemoryErrorsAndTheDataSizeCutToWhatIsThere) {
    std::vector<unsigned char> image = wave16(22050, 1, {100, 200, 300});
    // Claim 1000 bytes of samples where 6 are.
    image[40] = 0xE8;
    // 0x03E8 is 1000, low byte first.
    image[41] = 0x03;
    std::vector<unsigned char> rec = record(image);
    zDigSound cut(rec.data(), static_cast<int>(rec.size()));
    EXPECT_EQ(cut.getSound()->length, 6u);

    std::vector<unsigned char> notRiff = rec;
    // Offset 4 is the first byte after the record's prefix, the R of RIFF.
    notRiff[4] = 'X';
    try {
        zDigSound bad(notRiff.data(), static_cast<int>(notRiff.size()));
        FAIL() << "accepted";
    } catch (const zError& e) {
        EXPECT_STREQ(e.getMessage().c_str(), "Bad Sound Data from object");
        // The reported line is checked as well as the text, so a throw that gives another line
        // number fails here.
        EXPECT_EQ(e.getLine(), 43u);
    }
    // Three bytes do not even cover the record's prefix.
    EXPECT_THROW(zDigSound(rec.data(), 3), zError);
    EXPECT_THROW(zDigSound(zString("/no/such/sound.wav"), false), zError);
}

TEST_F(DigSoundTest, StreamingStartsAboveSixtyFourKilobytes) {
    TempDir dir;
    // The two sizes sit on either side of the limit, one 16-bit sample apart: 65536 bytes still
    // load into memory, 65538 stream.
    for (std::size_t bytes : {std::size_t(65536), std::size_t(65538)}) {
        std::vector<short> s(bytes / 2, 7);
        std::vector<unsigned char> image = wave16(22050, 1, s);
        std::string path = dir.path() + "/long.wav";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when the sound opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        zDigSound snd(zString(path.c_str()), true);
        EXPECT_EQ(snd.isDiskFile(), bytes > 65536) << bytes;
        // A streamed sound has no samples in memory but still knows its length. Code that reads
        // samples must test for null first.
        EXPECT_EQ(snd.getSound()->samples == nullptr, bytes > 65536);
        EXPECT_EQ(snd.getSound()->length, bytes);
    }
}

TEST_F(DigSoundTest, CopiesShareAndConcatenationJoins) {
    std::vector<unsigned char> a = record(wave16(22050, 1, {1, 2}));
    std::vector<unsigned char> b = record(wave16(22050, 1, {3}));
    auto* first = new zDigSound(a.data(), static_cast<int>(a.size()));
    zDigSound copy(*first);
    // The copy points to the same data object, and useCount tells how many sounds hold it.
    EXPECT_EQ(copy.getSound(), first->getSound());
    EXPECT_EQ(copy.getSound()->useCount, 2);
    // Deleting one holder lowers the count from 2 to 1 and must leave the data to the copy, which
    // is used from here on.
    delete first;
    EXPECT_EQ(copy.getSound()->useCount, 1);
    EXPECT_EQ(copy.getSound()->length, 4u);

    zDigSound second(b.data(), static_cast<int>(b.size()));
    zDigSound joined = copy + second;
    // 4 bytes from the copy and 2 from the second sound.
    ASSERT_EQ(joined.getSound()->length, 6u);
    const unsigned char expect[] = {1, 0, 2, 0, 3, 0};
    EXPECT_EQ(0, memcmp(joined.getSound()->samples, expect, 6));
    // It has its format's kernel, so the mixer can mix it.
    EXPECT_EQ(joined.getSound()->format(), 9);

    std::vector<unsigned char> other = record(wave16(44100, 1, {3}));
    zDigSound third(other.data(), static_cast<int>(other.size()));
    // Samples at 44100 Hz cannot follow samples at 22050 Hz in one object, so joining them throws.
    EXPECT_THROW(copy + third, zError);
}

TEST_F(DigSoundTest, LengthOfALongSoundDoesNotOverflow) {
    std::vector<unsigned char> a = record(wave16(11025, 1, {1}));
    zDigSound s(a.data(), static_cast<int>(a.size()));
    // 3,000,000,000 bytes of 8-bit mono at 11025 Hz: frames x 1000 is past 32 bits.
    s.getSound()->bits = 8;
    // Only the field changes; the buffer still holds 2 bytes. Nothing may read the samples until
    // the true length is back.
    s.getSound()->length = 3000000000ul;
    // The product is 3,000,000,000,000 and the result 272,108,843 ms. A product kept in 32 bits
    // would wrap before the division.
    EXPECT_EQ(s.getLength(), 3000000000ull * 1000 / 11025);
    // The real size and width go back before the sound is destroyed.
    s.getSound()->length = 2;
    s.getSound()->bits = 16;
}

} // namespace
