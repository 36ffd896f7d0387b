/*
 * Plays AVI streams in child windows, each device reached through a handle in one table. Starting
 * a play records a clock base and sets a frame timer; each tick derives the position from the
 * clock, picks the frame and invalidates the window, whose procedure then draws it. Because ticks
 * are not counted, a late one skips frames instead of slowing the play. A play may owe one window
 * a notice, which completion, a new play, a stop or a close settles, while a pause leaves it
 * pending.
 */
#include "plat/media.h"

#include <algorithm>
#include <vector>

#include "handle_table.h"
#include "media/avi_stream.h"
#include "plat/clock.h"
#include "plat/fs.h"
#include "plat/gdi.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat {

namespace {

enum class Mode { Stopped, Playing, Paused };

// Between calls, timer is nonzero just while mode is Playing; startClock and halt change the two
// together.
struct Device {
    detail::AviStream stream;
    Window window = nullptr;
    Mode mode = Mode::Stopped;
    // The position while not playing; while playing, where the clock started from.
    std::uint32_t position = 0;
    // Where the play ends, in milliseconds; kept across a pause so that resuming ends at the same
    // place.
    std::uint32_t to = 0;
    Ticks started = 0;
    // The window still owed a notice, or null.
    Window notify = nullptr;
    TimerId timer = 0;
    // The frame last shown; -1 before the first, so that showing frame 0 also invalidates.
    int shown = -1;
};

detail::HandleTable<Device>& devices() {
    static detail::HandleTable<Device> table("media device");
    return table;
}

// The frame timers, by the device each one paces.
std::vector<std::pair<TimerId, MediaDevice>>& timers() {
    static std::vector<std::pair<TimerId, MediaDevice>> list;
    return list;
}

const char* const kWindowClass = "plat.mediaWindow";

// Started at 1000 and run for 250 ms, the position is 1250, but no more than to. A negative run
// counts as 0, and the 64-bit sum cannot wrap before it is capped.
std::uint32_t positionOf(const Device& d) {
    if (d.mode != Mode::Playing)
        return d.position;
    const std::int32_t run = elapsed(d.started, tickCount());
    const std::uint64_t at = d.position + static_cast<std::uint64_t>(std::max(run, 0));
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(at, d.to));
}

// With 66 ms frames, 140 ms falls in frame 2. The full length of 10 frames, 660 ms, would give
// frame 10, so it is held to the last, 9.
int frameAt(const Device& d, std::uint32_t ms) {
    return std::min(static_cast<int>(ms / d.stream.frameMs()), d.stream.frameCount() - 1);
}

void show(Device& d, std::uint32_t ms) {
    const int frame = frameAt(d, ms);
    if (frame == d.shown)
        return;
    // Set before the window is invalidated because painting takes the frame number from here.
    d.shown = frame;
    invalidateRect(d.window, nullptr, false);
}

void dropTimer(Device& d) {
    if (!d.timer)
        return;
    killTimer(d.timer);
    auto& list = timers();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& t) { return t.first == d.timer; }),
        list.end());
    // Cleared last, since the erase above compares against it.
    d.timer = 0;
}

// Ends the notice of the play that is running, if anyone waits for it.
void endNotice(Device& d, MediaDevice handle, MediaNotify code) {
    if (d.notify)
        postMessage(d.notify, msgMediaNotify, code, static_cast<LParam>(handle));
    // Cleared so that a later stop or close does not announce the same play twice.
    d.notify = nullptr;
}

// Holds the play where the clock stands.
void halt(Device& d, Mode mode) {
    // Must come before the mode changes: positionOf consults the clock only while Playing, so
    // afterwards it would return the old start.
    d.position = positionOf(d);
    d.mode = mode;
    dropTimer(d);
}

// A timer callback gets just the timer's id, so the device is found through timers(). A tick for a
// device that has been closed or halted does nothing.
void tick(TimerId id, Ticks) {
    MediaDevice handle = 0;
    for (const auto& t : timers())
        if (t.first == id)
            handle = t.second;
    Device* d = devices().find(handle);
    if (!d || d->mode != Mode::Playing)
        return;
    const std::uint32_t at = positionOf(*d);
    show(*d, at);
    // positionOf caps at to, so even a late tick arrives exactly at the end.
    if (at < d->to)
        return;
    halt(*d, Mode::Stopped);
    endNotice(*d, handle, notifySuccessful);
}

// Counts on from d.position, which the caller has settled along with dropping any earlier timer;
// setting a second one would lose the first one's id. On failure the device is left Stopped.
bool startClock(Device& d, MediaDevice handle) {
    d.started = tickCount();
    d.mode = Mode::Playing;
    d.timer = setTimer(d.stream.frameMs(), tick);
    if (!d.timer) {
        d.mode = Mode::Stopped;
        return false;
    }
    timers().emplace_back(d.timer, handle);
    return true;
}

LResult windowProc(Window window, std::uint32_t message, WParam w, LParam l) {
    if (message != Msg::Paint)
        return defWindowProc(window, message, w, l);
    PaintInfo info = beginPaint(window);
    // The window holds the handle rather than a pointer, so a device no longer in the table leads
    // to an empty paint, not a stale access.
    const auto handle = reinterpret_cast<MediaDevice>(windowUserData(window));
    const Device* d = devices().find(handle);
    std::unique_ptr<Pixmap> picture = d ? d->stream.frame(std::max(d->shown, 0)) : nullptr;
    if (picture) {
        // Read before the picture is moved into the bitmap.
        const int width = picture->width(), height = picture->height();
        Dc dc = getDc(window);
        Dc memory = createCompatibleDc(dc);
        Gdi bitmap = createBitmap(std::move(picture));
        Gdi old = selectObject(memory, bitmap);
        bitBlt(dc, 0, 0, width, height, memory, 0, 0, SrcCopy);
        // A bitmap must be out of the device context before it is deleted.
        selectObject(memory, old);
        deleteObject(bitmap);
        deleteDc(memory);
        releaseDc(window, dc);
    }
    // Runs with or without a picture, as each beginPaint needs its endPaint.
    endPaint(window, info);
    return 0;
}

bool registerWindowClass() {
    if (classInfo(kWindowClass))
        return true;
    WindowClass cls;
    cls.name = kWindowClass;
    cls.proc = windowProc;
    return registerClass(cls);
}

} // namespace

MediaError mediaOpen(const std::string& path, Window parent, std::uint32_t style,
                     MediaDevice& device) {
    // Stays 0 on every failure path.
    device = 0;
    FileStatus status;
    if (!fileStatus(path, status))
        return MediaError::FileNotFound;
    auto d = std::make_unique<Device>();
    if (!d->stream.read(path) || !registerWindowClass())
        return MediaError::CannotOpen;
    CreateParams params;
    params.className = kWindowClass;
    params.style = style | Style::Child;
    params.x = 0;
    params.y = 0;
    params.width = d->stream.width();
    params.height = d->stream.height();
    params.parent = parent;
    // The table takes over the unique_ptr on the next line, so this pointer is kept for the rest
    // of the setup.
    Device* item = d.get();
    const MediaDevice handle = devices().add(std::move(d));
    params.param = nullptr;
    item->window = createWindow(params);
    if (!item->window) {
        devices().remove(handle);
        return MediaError::CannotOpen;
    }
    setWindowUserData(item->window, reinterpret_cast<void*>(handle));
    show(*item, 0);
    device = handle;
    return MediaError::None;
}

// Nothing is stored: positions are in milliseconds throughout, so other formats are refused.
MediaError mediaSetTimeFormat(MediaDevice device, std::uint32_t format) {
    if (!devices().find(device))
        return MediaError::InvalidDevice;
    return format == mediaFormatMilliseconds ? MediaError::None : MediaError::UnsupportedFormat;
}

MediaError mediaPlay(MediaDevice device, std::uint32_t from, std::uint32_t to, Window notify) {
    Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    const std::uint32_t length = d->stream.lengthMs();
    // mediaHere means the current position as a start, but the end of the stream as an end.
    const std::uint32_t start = from == mediaHere ? positionOf(*d) : from;
    const std::uint32_t end = to == mediaHere ? length : to;
    // Checked before anything is halted, so a rejected call leaves the running play and its notice
    // alone. An empty range, start equal to end, is accepted and finishes at the first tick.
    if (start > length || end > length || start > end)
        return MediaError::OutOfRange;
    halt(*d, Mode::Stopped);
    // Sent before the new notify is stored; the other way round, the new window would be told of
    // the old play.
    endNotice(*d, device, notifySuperseded);
    d->position = start;
    d->to = end;
    d->notify = notify;
    show(*d, d->position);
    if (!startClock(*d, device))
        return MediaError::CannotOpen;
    return MediaError::None;
}

MediaError mediaPause(MediaDevice device) {
    Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    // A device that is stopped or already paused is left as it is, and the call still succeeds.
    if (d->mode == Mode::Playing)
        halt(*d, Mode::Paused);
    return MediaError::None;
}

MediaError mediaResume(MediaDevice device) {
    Device* d = devices().find(device);
    // Not being paused is reported with the same code as an unknown device.
    if (!d || d->mode != Mode::Paused)
        return MediaError::InvalidDevice;
    return startClock(*d, device) ? MediaError::None : MediaError::CannotOpen;
}

MediaError mediaStop(MediaDevice device) {
    Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    // Keeps the position reached instead of rewinding, so a play from mediaHere goes on from
    // there.
    halt(*d, Mode::Stopped);
    endNotice(*d, device, notifyAborted);
    return MediaError::None;
}

MediaError mediaPosition(MediaDevice device, std::uint32_t& ms) {
    const Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    ms = positionOf(*d);
    return MediaError::None;
}

MediaError mediaLength(MediaDevice device, std::uint32_t& ms) {
    const Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    ms = d->stream.lengthMs();
    return MediaError::None;
}

MediaError mediaWhere(MediaDevice device, Rect& r) {
    const Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    const Rect screen = windowRect(d->window);
    // The result is relative to the parent's client area: a window at screen (110, 220) under a
    // client origin of (100, 200) gives (10, 20), with the size unchanged.
    const Point at = screenToClient(parentWindow(d->window), Point{screen.left, screen.top});
    r = Rect{at.x, at.y, at.x + (screen.right - screen.left), at.y + (screen.bottom - screen.top)};
    return MediaError::None;
}

MediaError mediaClose(MediaDevice device) {
    Device* d = devices().find(device);
    if (!d)
        return MediaError::InvalidDevice;
    halt(*d, Mode::Stopped);
    endNotice(*d, device, notifyAborted);
    // The window may already be gone, for example destroyed along with its parent.
    if (isWindow(d->window))
        destroyWindow(d->window);
    devices().remove(device);
    return MediaError::None;
}

} // namespace plat
