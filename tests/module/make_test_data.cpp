// Writes the test module's binary resources as the data pipeline would: the pattern as it
// stands, and the pattern as a compressed block (unpacked size, stored size, LZSS data).
#include <cstdio>
#include <vector>

#include "TestPattern.h"
#include "zCodec.h"

namespace {

struct Sink : zCodec::GroupSink {
    std::vector<unsigned char> bytes;
    void put(const unsigned char* b, int count) override {
        bytes.insert(bytes.end(), b, b + count);
    }
};

void putLong(std::vector<unsigned char>& out, unsigned long v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool writeFile(const char* path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_test_data <plain file> <compressed file>\n");
        return 2;
    }
    const std::vector<unsigned char> pattern = testPattern();
    Sink sink;
    zCodec::compress(pattern.data(), sink, pattern.size());
    std::vector<unsigned char> block;
    putLong(block, pattern.size());
    putLong(block, sink.bytes.size() + 8);
    block.insert(block.end(), sink.bytes.begin(), sink.bytes.end());
    if (!writeFile(argv[1], pattern) || !writeFile(argv[2], block)) {
        std::perror("make_test_data");
        return 1;
    }
    return 0;
}
