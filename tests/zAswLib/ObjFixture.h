#pragma once
// Object records, libraries and sound images made in the tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "zCodec.h"

inline std::string lzss(const std::string& data) {
    struct Sink : zCodec::GroupSink {
        std::string out;
        void put(const unsigned char* bytes, int count) override {
            out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        }
    } sink;
    zCodec::compress(reinterpret_cast<const unsigned char*>(data.data()), sink,
                     static_cast<unsigned long>(data.size()));
    return sink.out;
}

struct RecordSpec {
    std::int16_t rawType = 0;
    std::uint32_t unpacked = 0;
    std::uint32_t flags = 0;
    std::string payload;
    std::string name = "rec";
    std::uint16_t id = 0;
    // The packed size written; negative: the payload's length.
    long long packed = -1;
};

inline std::string record(const RecordSpec& r) {
    std::string s;
    putLE(s, r.id, 2);
    putLE(s, 0, 2);
    putLE(s, static_cast<std::uint16_t>(r.rawType), 2);
    std::string name = r.name;
    name.resize(17, '\0');
    s += name;
    putLE(s, r.unpacked, 4);
    putLE(s,
          static_cast<std::uint32_t>(r.packed >= 0 ? r.packed
                                                   : static_cast<long long>(r.payload.size())),
          4);
    putLE(s, r.flags, 4);
    return s + r.payload;
}

// A stored record of the block (its first four bytes a placeholder).
inline std::string storedRecord(std::int16_t rawType, const std::string& block) {
    return record({rawType, static_cast<std::uint32_t>(block.size()), 0, block});
}

// A library without the magic: the records follow the count.
inline std::string library(const std::vector<std::string>& records, long count = -1) {
    std::string s;
    putLE(s, static_cast<std::uint32_t>(count >= 0 ? count : static_cast<long>(records.size())), 2);
    for (const std::string& r : records)
        s += r;
    return s;
}

// A library with the magic whose records are laid out in the order given by `order`; the
// table lists `tableEntries` offsets (all when negative).
inline std::string libraryWithMagic(const std::vector<std::string>& records,
                                    const std::vector<int>& order, long tableEntries = -1) {
    const long n = static_cast<long>(records.size());
    const long listed = tableEntries >= 0 ? tableEntries : n;
    std::vector<std::uint32_t> offsets(records.size());
    std::string body;
    const std::uint32_t base = static_cast<std::uint32_t>(4 + 2 + 4 * listed);
    for (int i : order) {
        offsets[static_cast<std::size_t>(i)] = base + static_cast<std::uint32_t>(body.size());
        body += records[static_cast<std::size_t>(i)];
    }
    std::string s = "iOBL";
    putLE(s, static_cast<std::uint32_t>(n), 2);
    for (long i = 0; i < listed; ++i)
        putLE(s, offsets[static_cast<std::size_t>(i)], 4);
    return s + body;
}

// A PCM WAVE image of 8-bit mono samples at 11025 Hz.
inline std::string wave(const std::string& samples) {
    std::string s = "RIFF";
    putLE(s, static_cast<std::uint32_t>(36 + samples.size()), 4);
    s += "WAVEfmt ";
    putLE(s, 16, 4);
    putLE(s, 1, 2);
    putLE(s, 1, 2);
    putLE(s, 11025, 4);
    putLE(s, 11025, 4);
    putLE(s, 1, 2);
    putLE(s, 8, 2);
    s += "data";
    putLE(s, static_cast<std::uint32_t>(samples.size()), 4);
    return s + samples;
}

// A sound record's block: a length-word placeholder, then the WAVE image.
inline std::string soundBlock(const std::string& samples) {
    return std::string(4, '\0') + wave(samples);
}

inline std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
           static_cast<std::uint32_t>(p[3]) << 24;
}
inline unsigned le16(const unsigned char* p) {
    return static_cast<unsigned>(p[0] | p[1] << 8);
}

// The records of a library without the magic, as (header offset, header fields) in order.
struct ParsedRecord {
    unsigned id;
    std::string name; // all 17 bytes
    std::uint32_t unpacked, packed, flags;
    std::string payload;
};
inline std::vector<ParsedRecord> parseLibrary(const std::string& file) {
    std::vector<ParsedRecord> out;
    const auto* p = reinterpret_cast<const unsigned char*>(file.data());
    const unsigned n = le16(p);
    std::size_t at = 2;
    for (unsigned i = 0; i < n && at + 35 <= file.size(); ++i) {
        ParsedRecord r{le16(p + at),      file.substr(at + 6, 17), le32(p + at + 23),
                       le32(p + at + 27), le32(p + at + 31),       ""};
        r.payload = file.substr(at + 35, r.packed);
        out.push_back(r);
        at += 35 + r.packed;
    }
    return out;
}

// Appends records to a library without the magic and rewrites its count, for the kinds the
// store does not write (sounds).
inline std::string appendRecords(const std::string& file, const std::vector<std::string>& recs) {
    std::string out = file;
    const auto* p = reinterpret_cast<const unsigned char*>(out.data());
    const unsigned n = le16(p) + static_cast<unsigned>(recs.size());
    out[0] = static_cast<char>(n & 0xFF);
    out[1] = static_cast<char>(n >> 8);
    for (const std::string& r : recs)
        out += r;
    return out;
}
