/*
 * Collects pictures and sounds in memory, then puts them into one library file in two passes. Each
 * picture is converted to the bitmap class for the chosen depth as soon as it is added. Writing
 * first hands the bitmaps to the store, then reopens the same file to append the sound records and
 * raise the count at its start. Nothing reaches the disk before the write call.
 */
#include "ObjLibraryWriter.h"

#include "Palette.h"
#include "Picture.h"
#include "z15Bit.h"
#include "z8Bit.h"
#include "zError.h"
#include "zObjStore.h"
#include "zPalette.h"

#include <cstdio>
#include <cstring>

namespace {

// Built once and kept for the whole run, because each 8-bit bitmap is given its address.
const zPalette& slotsPalette() {
    static const zPalette palette = [] {
        zColor colours[256];
        for (int k = 0; k < 256; ++k) {
            const Rgb& c = Palette::slots().colour(k);
            colours[k] = zColor(c.r, c.g, c.b);
        }
        return zPalette(colours, 256);
    }();
    return palette;
}

void putLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

} // namespace

ObjLibraryWriter::ObjLibraryWriter(Depth depth) : depth_(depth) {}

// Defined here, where zBitMap is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
ObjLibraryWriter::~ObjLibraryWriter() = default;

bool ObjLibraryWriter::addPicture(const Picture& picture, const std::string& name) {
    // Sounds are appended behind the pictures, so a later picture would make the order of adding
    // differ from the order in the file.
    if (!sounds_.empty())
        return false;
    zSize size(picture.width(), picture.height());
    std::unique_ptr<zBitMap> bitmap;
    std::vector<std::uint8_t> rows;
    int stride;
    if (depth_ == Depth::Eight) {
        bitmap = std::make_unique<z8Bit>(size, &slotsPalette());
        rows = picture.indices8();
        // Rows are padded to four bytes: a width of 33 gives 36 here, and 68 in the 16-bit branch.
        stride = (picture.width() + 3) & ~3;
    } else {
        bitmap = std::make_unique<z15Bit>(size);
        rows = picture.pixels16();
        stride = (picture.width() * 2 + 3) & ~3;
    }
    // Both keep their rows bottom-up, as the bitmap file does.
    auto* data = const_cast<unsigned char*>(bitmap->getData());
    const int rowBytes = bitmap->getHeader()->rowBytes;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(data + static_cast<std::size_t>(y) * rowBytes,
                    &rows[static_cast<std::size_t>(y) * stride],
                    static_cast<std::size_t>(std::min(stride, rowBytes)));
    pictures_.emplace_back(std::move(bitmap), name);
    return true;
}

void ObjLibraryWriter::addSound(const std::vector<std::uint8_t>& wave, const std::string& name) {
    sounds_.push_back({wave, name});
}

bool ObjLibraryWriter::write(const std::string& path) const {
    try {
        zObjStore store{zString(path.c_str())};
        for (const auto& [bitmap, name] : pictures_)
            if (store.write(*bitmap, zString(name.c_str())) != zObjStore::WRITE_OK) {
                std::fprintf(stderr, "slot-art: %s: picture %s not written\n", path.c_str(),
                             name.c_str());
                return false;
            }
    } catch (const zError& e) {
        std::fprintf(stderr, "slot-art: %s: %s\n", path.c_str(), e.getMessage().c_str());
        return false;
    }
    // The store went out of scope with the try block, so it is destroyed before the file is opened
    // again.
    return sounds_.empty() || appendSounds(path);
}

bool ObjLibraryWriter::appendSounds(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return false;
    unsigned char word[2] = {};
    bool ok = std::fread(word, 1, 2, f) == 2;
    unsigned count = word[0] | (word[1] << 8);
    // Besides finding the end, this seek is required by C between reading and writing on one
    // stream.
    ok = ok && std::fseek(f, 0, SEEK_END) == 0;
    for (const Sound& s : sounds_) {
        const auto unpacked = static_cast<std::uint32_t>(4 + s.wave.size());
        std::vector<std::uint8_t> rec;
        putLE(rec, count, 2);
        putLE(rec, 0, 2);
        putLE(rec, 2, 2); // raw type: sound
        // Zero-filled, so a name cut to 12 characters still ends in zeros.
        char name[17] = {};
        std::memcpy(name, s.name.data(), std::min<std::size_t>(s.name.size(), 12));
        rec.insert(rec.end(), name, name + 17);
        putLE(rec, unpacked, 4);
        putLE(rec, unpacked, 4); // packed: stored as it is
        putLE(rec, 0, 4);        // flags: stored
        putLE(rec, unpacked, 4); // the placeholder the reader overwrites with the size
        rec.insert(rec.end(), s.wave.begin(), s.wave.end());
        ok = ok && std::fwrite(rec.data(), 1, rec.size(), f) == rec.size();
        ++count;
    }
    word[0] = static_cast<unsigned char>(count & 255);
    word[1] = static_cast<unsigned char>(count >> 8);
    // The count is rewritten only if no earlier step reported failure. With 10 records and 2
    // sounds, the sounds are numbered 10 and 11 and the count becomes 12.
    ok = ok && std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(word, 1, 2, f) == 2;
    // Closing comes first so that it happens even after a failure, and its result catches errors
    // in flushing buffered data.
    return std::fclose(f) == 0 && ok;
}
