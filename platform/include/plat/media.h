#pragma once
// The media device: a digital-video file opened as a device whose display is a child window of
// a parent, played from one position to another, paused, resumed, stopped and asked for its
// position and size. Positions are milliseconds of the stream.
//
// One container is read: RIFF "AVI " with one video stream of uncompressed device-independent
// frames ("00db" or "00dc" chunks): 8 bits with a palette, 16 or 24 bits. Any other file fails
// to open with CannotOpen (or FileNotFound when there is no such file). The frames are drawn
// into the child window at the stream's frame rate; the position runs with the clock.
//
// Plays never block: a play returns at once, and when it reaches its end (or is cut short)
// the window given to it hears msgMediaNotify (posted) with w = a MediaNotify code and l the
// device. A later play, a stop or a close supersedes or aborts the notice of the one before;
// a notice already posted stays in the queue, and the receiver tells it from the next play's.
//
// Threading: every call belongs to the user-interface thread; notices arrive there.
#include <cstdint>
#include <string>

#include "plat/geometry.h"
#include "plat/msg.h"

namespace plat {

using MediaDevice = std::uintptr_t; // 0: none

enum class MediaError : std::uint32_t {
    None = 0,
    InvalidDevice = 257,
    FileNotFound = 275,
    CannotOpen = 266,
    OutOfRange = 282,
    UnsupportedFormat = 292,
};

// The notice a play sends when it ends.
inline constexpr std::uint32_t msgMediaNotify = 953;
enum MediaNotify : std::uint32_t {
    notifySuccessful = 1, // the play reached its end position
    notifySuperseded = 2, // another play took its place
    notifyAborted = 4,    // stopped or closed before its end
};

// from / to meaning "where the stream stands" / "its end".
inline constexpr std::uint32_t mediaHere = 0xFFFFFFFFu;

// Opens the file as a device; its display window is a child of parent with the style
// (Style::Child added), at (0, 0) in the video's size, and shows the first frame.
MediaError mediaOpen(const std::string& path, Window parent, std::uint32_t style,
                     MediaDevice& device);
// Only milliseconds are known; any other format is UnsupportedFormat.
inline constexpr std::uint32_t mediaFormatMilliseconds = 0;
MediaError mediaSetTimeFormat(MediaDevice device, std::uint32_t format);
// Plays from..to (OutOfRange beyond the length or with from > to); notify (may be null) hears
// the end.
MediaError mediaPlay(MediaDevice device, std::uint32_t from, std::uint32_t to, Window notify);
MediaError mediaPause(MediaDevice device);
// Goes on with a paused play; a device that is not paused refuses (InvalidDevice).
MediaError mediaResume(MediaDevice device);
MediaError mediaStop(MediaDevice device);
MediaError mediaPosition(MediaDevice device, std::uint32_t& ms);
MediaError mediaLength(MediaDevice device, std::uint32_t& ms);
// The display window's rectangle in its parent's client coordinates.
MediaError mediaWhere(MediaDevice device, Rect& r);
// Stops the device and destroys its window.
MediaError mediaClose(MediaDevice device);

} // namespace plat
