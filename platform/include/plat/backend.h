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

class AudioSink;

// Mouse buttons as bits: an event's `button` names one, its `buttons` hold a set.
namespace MouseButton {
inline constexpr std::uint8_t Left = 0x01;
inline constexpr std::uint8_t Right = 0x02;
inline constexpr std::uint8_t Middle = 0x04;
} // namespace MouseButton

// Modifier keys held, as bits.
namespace Modifier {
inline constexpr std::uint8_t Shift = 0x01;
inline constexpr std::uint8_t Control = 0x02;
inline constexpr std::uint8_t Alt = 0x04;
} // namespace Modifier

enum class InputKind : std::uint8_t {
    KeyDown,        // vk; character when the backend's layout knows it (0: none known)
    KeyUp,          // vk
    Text,           // character typed with no key of its own (input methods)
    MouseMove,      // point
    ButtonDown,     // button, point
    ButtonUp,       // button, point
    AppActivated,   // the backend's window gained the user's focus
    AppDeactivated, // ... and lost it
    Close,          // the user asked to close the backend's window
    Quit,           // the machine asks the program to end (an interrupt, say)
};

// One piece of input as the machine reports it. What it means to the windows (which window
// hears it, as which message, whether a key is a system key) the window manager decides.
struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    Point point;                 // mouse input: the screen point
    std::uint32_t vk = 0;        // key input: the virtual key
    std::uint32_t character = 0; // Latin-1
    std::uint8_t button = 0;     // the MouseButton pressed or released
    std::uint8_t buttons = 0;    // the MouseButtons held after the event
    std::uint8_t modifiers = 0;  // the Modifiers held as of the event
    bool repeat = false;         // a key-down made by the keyboard's repeat
    Ticks time = 0;
    // Scripted input only: the window the input is aimed at, which then hears it as it
    // stands (a mouse point in its client coordinates). Null: the layer routes it.
    Window window = nullptr;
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

    // Takes the next input event, if any.
    virtual bool pollInput(InputEvent& out) = 0;

    virtual ScreenInfo screen() = 0;
    virtual Point cursorPos() = 0;
    virtual void setCursor(Cursor shape) = 0;
    // A cursor from a module's resources, named by its id.
    virtual void setModuleCursor(const void* module, int id) = 0;
    virtual void setCursorPos(Point p) = 0;

    // Shows the framebuffer's rectangle r (32-bit XRGB pixels, stride in pixels).
    virtual void present(const Rect& r, const std::uint32_t* pixels, int stride) = 0;

    // Brings the backend's window up over the user's other windows, restored when the user
    // minimised it; a backend without a window of its own has nothing to do.
    virtual void raiseWindow() {}

    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void beep(unsigned kind) = 0;
    // The sound output the wave-out device plays through (plat/audiosink.h); null for none.
    virtual AudioSink* audio() { return nullptr; }

    // Whether someone can answer a message box (plat/msgbox.h): a user at a display, or a
    // script with input still to come.
    virtual bool canAnswerBoxes() { return true; }
    // The plain form of a box, for when the layer's own box cannot be shown (or no one can
    // answer it): shows or records the caption and text; answers when it is dismissed.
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
