#pragma once
// Builders of .asa animation files for the tests: the header, frame records, image and sound
// items as object records, counted lists, the name block and a palette.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "ObjFixture.h"

inline std::string w16(int v) {
    std::string s;
    putLE(s, static_cast<std::uint32_t>(v) & 0xFFFF, 2);
    return s;
}

// The fixed header; the extended header is padded to headerWords (0 stands for 18).
inline std::string asaHeader(int slots, int width, int height, bool title, bool splash,
                             int headerWords = 0, std::vector<int> ext = {}) {
    std::string s = "AniM";
    s += w16(slots) + w16(width) + w16(height);
    putLE(s, 40, 4);
    s += w16(0) + w16(title) + w16(splash) + w16(headerWords);
    ext.resize(8, 0);
    for (int e : ext)
        s += w16(e);
    const int words = headerWords ? headerWords : 18;
    s.resize(static_cast<std::size_t>(22 + 4 * words), '\0');
    return s;
}

struct FrameSpec {
    int id = 0;
    int flags = 0;
    int wave = 0xFFFF, midi = 0xFFFF, target = 0;
    int x = 0, y = 0, prev = -1, next = -1, prevSplit = -1, nextSplit = -1;
    // Extension words after the length word, and the length given (negative: none written).
    int extLength = -1;
    std::vector<int> ext;
    std::vector<std::array<int, 3>> slots;
};

inline std::string frame(const FrameSpec& f) {
    std::string s = w16(f.id) + w16(f.flags) + w16(0) + w16(0) + w16(f.wave) + w16(f.midi) +
                    w16(f.target) + w16(f.x) + w16(f.y) + w16(f.prev) + w16(f.next) +
                    w16(f.prevSplit) + w16(f.nextSplit);
    if (f.extLength >= 0) {
        s += w16(f.extLength);
        for (int e : f.ext)
            s += w16(e);
    }
    for (const auto& slot : f.slots)
        s += w16(slot[0]) + w16(slot[1]) + w16(slot[2]);
    return s;
}

// An image item of the rows (top first, 8-bit) with a colour table of rgb values (none
// when empty) as a coded object record.
inline std::string imageItem(const std::vector<std::vector<std::uint8_t>>& rows,
                             const std::vector<std::uint32_t>& rgb, std::int16_t rawType = 0,
                             const std::string& name = "pic") {
    const int w = static_cast<int>(rows.front().size());
    const int h = static_cast<int>(rows.size());
    const std::string block =
        std::string(4, '\0') + dib({w, h, 1, 8, 0, static_cast<std::int32_t>(rgb.size())},
                                   rgb.empty() ? std::string() : quads(rgb), rows8(rows), true);
    return record({rawType, static_cast<std::uint32_t>(block.size()), 1, lzss(block), name});
}

// An image item of w x h in index 5, without a colour table.
inline std::string imageItem(int w, int h, std::int16_t rawType = 0,
                             const std::string& name = "pic") {
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h),
                                                std::vector<std::uint8_t>(w, 5));
    return imageItem(rows, {}, rawType, name);
}

inline std::string soundItem(const std::string& samples, const std::string& name = "snd") {
    const std::string block = soundBlock(samples);
    return record({2, static_cast<std::uint32_t>(block.size()), 0, block, name});
}

inline std::string counted(const std::vector<std::string>& parts) {
    std::string s = w16(static_cast<int>(parts.size()));
    for (const std::string& p : parts)
        s += p;
    return s;
}

inline std::string names(const std::string& block) {
    return w16(static_cast<int>(block.size())) + block;
}

inline std::string palette() {
    std::string s;
    for (int i = 0; i < 256; ++i) {
        s.push_back(static_cast<char>(i));
        s.push_back(static_cast<char>(255 - i));
        s.push_back(static_cast<char>(i / 2));
        s.push_back('\0');
    }
    return s;
}
