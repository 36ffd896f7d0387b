/*
 * Packs 3000 bytes into a file and checks the stored stream against the size compress() answers,
 * against the same data packed in memory, and by unpacking it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/fs.h"
#include "TempDir.h"
#include "zCodec.h"
#include "zOutputFile.h"
#include "zString.h"

namespace {

// Copies each group at once, so the bytes need not stay valid after put() returns.
struct CollectingSink : zCodec::GroupSink {
    std::string stream;
    void put(const unsigned char* bytes, int count) override {
        stream.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
    }
};

} // namespace

TEST(LzssEncodeToFile, WritesTheStreamAndAnswersItsSize) {
    std::string data;
    // A letter at every seventh place with six blanks between gives the packer repeats to find.
    for (int k = 0; k < 3000; ++k)
        data += static_cast<char>(k % 7 == 0 ? 'a' + k % 26 : ' ');
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());

    TempDir t;
    zOutputFile file(zString(plat::libraryPath(t / "packed.lz").c_str()));
    ASSERT_TRUE(file.OpenFile(true, zFile::replace));
    const unsigned long n = zCodec::compress(bytes, file, data.size());
    // Closed before it is read back, so the comparison sees the finished file.
    ASSERT_TRUE(file.close());

    const std::string stored = t.read("packed.lz");
    EXPECT_EQ(n, stored.size());
    CollectingSink sink;
    zCodec::compress(bytes, sink, data.size());
    EXPECT_EQ(stored, sink.stream);

    std::vector<unsigned char> back(data.size());
    ASSERT_EQ(zCodec::unCompress(reinterpret_cast<const unsigned char*>(stored.data()), back.data(),
                                 static_cast<long>(stored.size()), static_cast<long>(back.size())),
              static_cast<long>(data.size()));
    EXPECT_EQ(std::string(back.begin(), back.end()), data);
}
