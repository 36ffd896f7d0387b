// The player file's records on arbitrary bytes.
//
// What reads writes back as the bytes it was read from, and reads again the same; no single
// allocation while reading is larger than the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/AllocationWatch.h"
#include "PlayerManager.h"
#include "PlayerRecord.h"

namespace {

std::string writeAll(const std::vector<PlayerRecord*>& records) {
    std::string out;
    for (const PlayerRecord* r : records)
        r->encode(out);
    return out;
}

void freeAll(std::vector<PlayerRecord*>& records) {
    for (PlayerRecord* r : records)
        delete r;
    records.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<PlayerRecord*> records;
    records.reserve(size / PlayerRecord::kHeaderSize + 1);
    bool whole = false;
    {
        AllocationWatch watch;
        whole = PlayerManager::readRecords(bytes, records);
        // Each record object itself, and settings buffers no longer than the input.
        if (watch.largestSoFar() > std::max(size, sizeof(PlayerRecord)))
            std::abort();
    }
    const std::string written = writeAll(records);
    if (bytes.compare(0, written.size(), written) != 0 || (whole != (written.size() == size)))
        std::abort();
    std::vector<PlayerRecord*> again;
    if (!PlayerManager::readRecords(written, again) || again.size() != records.size() ||
        writeAll(again) != written)
        std::abort();
    for (const PlayerRecord* r : again) {
        const unsigned char* body = nullptr;
        std::uint32_t length = 0;
        if (r->settingsBody(body, length) && length + 4 != r->settingsLength)
            std::abort();
    }
    freeAll(records);
    freeAll(again);
    return 0;
}
