#pragma once
// One uncompressed video stream of a RIFF "AVI " file: its frame format (the stream's
// device-independent bitmap header with its colour table), its frame time and the frames'
// pixel chunks ("00db" / "00dc"). Compressed, palette-less 8-bit, or other depths than 8, 16
// and 24 bits are refused, as are frames shorter than their picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat/pixmap.h"

namespace plat::detail {

class AviStream {
public:
    // Reads the file; false when it is not such a stream.
    bool read(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // Milliseconds a frame stands; at least 1.
    std::uint32_t frameMs() const { return frameMs_; }
    std::uint32_t lengthMs() const { return frameMs_ * static_cast<std::uint32_t>(frames_.size()); }
    // Frame i as a 32-bit pixmap; null when there is no such frame.
    std::unique_ptr<Pixmap> frame(int i) const;

private:
    bool parse(const std::vector<std::uint8_t>& data);

    std::vector<std::uint8_t> format_; // info header and colour table
    std::vector<std::vector<std::uint8_t>> frames_;
    int width_ = 0;
    int height_ = 0;
    std::uint32_t frameMs_ = 1;
};

} // namespace plat::detail
