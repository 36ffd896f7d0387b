// media-samples: writes the small media files the tests play, made the way the game's tools
// make their data:
//   sample.avi  32 x 24, 8 bits with a palette, four uncompressed frames at 10 a second; frame
//               i is filled with kFrameColours[i] and shows a white 8 x 8 square at
//               (4 + 6i, 8), so both the frame and its place in time can be told on screen
//   sample.asa  a 40 x 30 animation of three frames at 60 ms over a blue background: red and
//               green squares, then yellow alone, then red in the green one's place; its
//               pictures are object records written by the library's own object store
//
//   media-samples <output folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "z8Bit.h"
#include "zError.h"
#include "zObjStore.h"
#include "zPalette.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

void put(Bytes& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
Bytes le(std::uint32_t v, int bytes) {
    Bytes s;
    put(s, v, bytes);
    return s;
}
Bytes word(int v) {
    return le(static_cast<std::uint32_t>(v) & 0xFFFF, 2);
}

bool writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// ---- AVI ----

constexpr std::uint32_t kFrameColours[] = {0xE02020, 0x20C040, 0x2040E0, 0xF0D020};
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kAviWidth = 32, kAviHeight = 24, kAviFrames = 4, kAviRate = 10;

Bytes chunk(const std::string& tag, const Bytes& body) {
    Bytes s = tag + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() & 1)
        s.push_back('\0');
    return s;
}

Bytes list(const std::string& kind, const Bytes& body) {
    return chunk("LIST", kind + body);
}

Bytes avi() {
    // Palette: the four frame colours, then white.
    Bytes format = le(40, 4) + le(kAviWidth, 4) + le(kAviHeight, 4) + le(1, 2) + le(8, 2) +
                   le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(5, 4) + le(0, 4);
    for (std::uint32_t c : kFrameColours)
        format += le(c, 4);
    format += le(kWhite, 4);

    Bytes avih = le(1000000 / kAviRate, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(kAviFrames, 4) +
                 le(0, 4) + le(1, 4) + le(0, 4) + le(kAviWidth, 4) + le(kAviHeight, 4);
    avih.resize(56, '\0');
    // Video stream, "DIB " frames, scale 1 over rate frames a second.
    Bytes strh = "vids" + Bytes("DIB ") + le(0, 4) + le(0, 4) + le(0, 4) + le(1, 4) +
                 le(kAviRate, 4) + le(0, 4) + le(kAviFrames, 4);
    strh.resize(56, '\0');

    Bytes movie;
    const int stride = (kAviWidth + 3) / 4 * 4;
    for (int i = 0; i < kAviFrames; ++i) {
        Bytes picture;
        // Rows bottom-up; y counts from the top.
        for (int row = kAviHeight - 1; row >= 0; --row) {
            Bytes line(static_cast<std::size_t>(stride), '\0');
            for (int x = 0; x < kAviWidth; ++x) {
                const bool square = x >= 4 + 6 * i && x < 12 + 6 * i && row >= 8 && row < 16;
                line[static_cast<std::size_t>(x)] = static_cast<char>(square ? 4 : i);
            }
            picture += line;
        }
        movie += chunk("00db", picture);
    }
    const Bytes body = "AVI " +
                       list("hdrl", chunk("avih", avih) +
                                        list("strl", chunk("strh", strh) + chunk("strf", format))) +
                       list("movi", movie);
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// ---- .asa ----

// Key: the transparent index. The library keys each picture on its bottom-left pixel, so every
// picture has one pixel of Key there (a colour no picture shows).
enum Ink : std::uint8_t { Black = 0, Blue = 1, Red = 2, Green = 3, Yellow = 4, Key = 5 };
constexpr std::uint32_t kInks[] = {0x000000, 0x2040E0, 0xE02020, 0x20C040, 0xF0D020, 0xFF1EFF};
constexpr int kAsaWidth = 40, kAsaHeight = 30, kSquare = 10;
constexpr std::uint32_t kFrameMs = 60;

zPalette inkPalette() {
    zColor colours[256];
    for (int k = 0; k < 256; ++k) {
        const std::uint32_t c = k <= Key ? kInks[k] : 0;
        colours[k] = zColor(static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                            static_cast<int>(c & 0xFF));
    }
    return zPalette(colours, 256);
}

// A w x h picture of one ink, in the palette, keyed.
std::unique_ptr<z8Bit> solid(int w, int h, Ink ink, const zPalette& palette) {
    auto b = std::make_unique<z8Bit>(zSize(w, h), &palette);
    auto* data = const_cast<unsigned char*>(b->getData());
    const int rowBytes = b->getHeader()->rowBytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[static_cast<std::size_t>(y) * rowBytes + x] = ink;
    data[0] = Key; // rows are stored bottom-up
    return b;
}

// The items as object records: the library's store writes a library of them (a record count,
// then the records), which is the .asa's item list as it stands.
bool itemList(const fs::path& scratch, Bytes& out) {
    const zPalette palette = inkPalette();
    try {
        zObjStore store{zString(scratch.string().c_str())};
        const Ink inks[] = {Blue, Red, Green, Yellow};
        const char* const names[] = {"back", "red", "green", "yellow"};
        for (int i = 0; i < 4; ++i) {
            const std::unique_ptr<z8Bit> picture =
                i == 0 ? solid(kAsaWidth, kAsaHeight, inks[i], palette)
                       : solid(kSquare, kSquare, inks[i], palette);
            if (store.write(*picture, zString(names[i])) != zObjStore::WRITE_OK)
                return false;
        }
    } catch (const zError& e) {
        std::fprintf(stderr, "media-samples: %s\n", e.getMessage().c_str());
        return false;
    }
    std::ifstream in(scratch, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(scratch);
    // The first record, the background, is marked as one by its raw type (after the count,
    // the id and a word).
    constexpr std::size_t kFirstRawType = 2 + 4;
    if (out.size() < kFirstRawType + 2)
        return false;
    out[kFirstRawType] = 1;
    out[kFirstRawType + 1] = 0;
    return true;
}

struct Slot {
    int item, x, bottom;
};

// A picture frame in the extended layout: background item 0 and two slots, each placing an
// item by its left and bottom edges (item -1: empty).
Bytes pictureFrame(int index, int next, const Slot (&slots)[2]) {
    Bytes s = word(index) + word(0x41) + word(0) + word(0) + word(0xFFFF) + word(0xFFFF) + word(0) +
              word(0) + word(0) + word(index - 1) + word(next) + word(-1) + word(-1);
    s += word(4) + word(0) + word(2);
    for (const Slot& slot : slots)
        s += word(slot.item) + word(slot.x) + word(slot.bottom);
    return s;
}

bool asa(const fs::path& scratch, Bytes& out) {
    Bytes items;
    if (!itemList(scratch, items))
        return false;
    // Fixed header; the extended header at its default length (18 units, all zero).
    out = "AniM" + word(2) + word(kAsaWidth) + word(kAsaHeight) + le(kFrameMs, 4) + word(0) +
          word(0) + word(0) + word(0);
    out.resize(22 + 4 * 18, '\0');
    const Slot first[2] = {{1, 2, 12}, {2, 20, 22}};
    const Slot second[2] = {{3, 2, 12}, {-1, 0, 0}};
    const Slot third[2] = {{-1, 0, 0}, {1, 20, 22}};
    out += word(3) + pictureFrame(0, 1, first) + pictureFrame(1, 2, second) +
           pictureFrame(2, -1, third);
    out += items;
    // The palette: red, green, blue and a spare byte per entry.
    for (int k = 0; k < 256; ++k) {
        const std::uint32_t c = k <= Key ? kInks[k] : 0;
        out += Bytes{static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                     static_cast<char>(c & 0xFF), '\0'};
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: media-samples <output folder>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir);
    Bytes animation;
    if (!writeFile(dir / "sample.avi", avi()) || !asa(dir / "sample-items.obl", animation) ||
        !writeFile(dir / "sample.asa", animation)) {
        std::fprintf(stderr, "media-samples: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}
