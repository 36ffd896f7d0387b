#pragma once
// The backend: what the layer needs from the machine it runs on. One backend is installed
// at a time; the headless backend serves tests, a windowed one serves players.
#include <cstdint>
#include <string>
#include <vector>

#include "plat/geometry.h"
#include "plat/msg.h"

namespace plat {

struct ScreenInfo {
    int width = 0;
    int height = 0;
    Rect workArea;
    int colorDepth = 0;
};

enum class Cursor { Arrow, Wait, Hand, IBeam, Cross, No, None };

// A cursor picture: 32-bit ARGB pixels (alpha in the top byte), top row first, and the point
// of it that the pointer's position names.
struct CursorImage {
    int width = 0;
    int height = 0;
    Point hotSpot;
    std::vector<std::uint32_t> argb;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The millisecond clock.
    virtual Ticks now() = 0;

    // Starts a wait: wakes before this call are forgotten. The queue calls it, then looks
    // for messages, then waits, so a post between the look and the wait is never missed.
    virtual void prepareWait() = 0;
    // Blocks until wake() has been called since prepareWait(), input may be ready, or
    // timeout milliseconds have passed (timeout < 0: no limit). A backend with a virtual
    // clock advances it instead of sleeping.
    virtual void wait(std::int32_t timeout) = 0;
    // Ends a wait in progress, or makes the next one return at once. Thread-safe.
    virtual void wake() = 0;

    // Takes the next input message (keys, mouse), if any.
    virtual bool pollInput(Message& out) = 0;

    virtual ScreenInfo screen() = 0;
    virtual Point cursorPos() = 0;
    virtual void setCursor(Cursor shape) = 0;
    // A cursor from a module's resources, named by its id.
    virtual void setModuleCursor(const void* module, int id) = 0;
    virtual void setCursorPos(Point p) = 0;

    // Shows the framebuffer's rectangle r (32-bit XRGB pixels, stride in pixels).
    virtual void present(const Rect& r, const std::uint32_t* pixels, int stride) = 0;

    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void beep(unsigned kind) = 0;

    // Shows a modal box with one OK button; answers when it is dismissed.
    virtual void messageBox(const std::string& title, const std::string& text) = 0;
};

// Installs the backend (not owned) for the calling thread's loop and makes the calling
// thread the user-interface thread; null uninstalls it. The clock follows the backend.
void installBackend(Backend* backend);
Backend* backend();

// How a backend that draws cursors itself finds the picture of a module's cursor: the
// module loader installs the lookup. Without one, or when the lookup fails, the answer is
// false and the backend shows the arrow.
using CursorLookup = bool (*)(const void* module, int id, CursorImage& out);
void setCursorLookup(CursorLookup lookup);
bool lookUpCursor(const void* module, int id, CursorImage& out);

} // namespace plat
