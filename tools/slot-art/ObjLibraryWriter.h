#pragma once
// Writes one of the game's object libraries: its pictures through the library's own bitmap
// store (8-bit with the palette as colour table, so the bottom-left index keys each picture;
// or 16-bit RGB555), then its sounds, which the bitmap store does not write: each a record of
// raw type 2 holding a 4-byte placeholder and a WAVE file image, stored, appended after the
// pictures with the record count raised to match.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Picture;
class zBitMap;

class ObjLibraryWriter {
public:
    enum class Depth { Eight, Sixteen };

    explicit ObjLibraryWriter(Depth depth);
    ~ObjLibraryWriter();

    // Pictures come first: a picture added after a sound is refused (false).
    bool addPicture(const Picture& picture, const std::string& name);
    void addSound(const std::vector<std::uint8_t>& wave, const std::string& name);
    std::size_t count() const { return pictures_.size() + sounds_.size(); }
    // Writes the library; false (and a message on stderr) when it cannot be written.
    bool write(const std::string& path) const;

private:
    struct Sound {
        std::vector<std::uint8_t> wave;
        std::string name;
    };
    bool appendSounds(const std::string& path) const;

    Depth depth_;
    std::vector<std::pair<std::unique_ptr<zBitMap>, std::string>> pictures_;
    std::vector<Sound> sounds_;
};
