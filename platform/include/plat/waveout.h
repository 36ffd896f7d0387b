#pragma once
// The wave-out device: PCM playback from a queue of caller-owned buffers (headers).
//
// A caller opens a device in one PCM format, prepares headers, writes them, and the device
// plays them one after another and hands each back exactly once, in the order written, with
// Done set: as the notice Done (a message to a window, or a call of a function). reset hands
// back every header still queued at once, in order. A header with BeginLoop and EndLoop both
// set repeats `loops` times (0xFFFFFFFF: until reset). Open and Close notices follow a
// successful open and close. Close refuses while headers are queued (StillPlaying).
//
// Threading: every call belongs to the user-interface thread. A window's notices are posted
// (plat::postMessage), so they arrive there too. A function's Done notices are called on the
// device's own thread (the sound system's), and it may call plat::postMessage and nothing else
// of the layer; its Open and Close notices, and the Done notices of reset, are called on the
// thread that opened, closed or reset. Close is legal in a window's Done handler.
#include <cstdint>
#include <string>

#include "plat/msg.h"

namespace plat {

struct WaveOutTag;
using WaveOut = WaveOutTag*;

// Any device that plays the format.
inline constexpr std::uint32_t waveMapper = 0xFFFFFFFFu;
// A loop count that ends only with reset.
inline constexpr std::uint32_t waveLoopForever = 0xFFFFFFFFu;

enum class WaveResult : std::uint32_t {
    Ok = 0,
    Error = 1,
    BadDeviceId = 2,
    Allocated = 4, // the device already plays for someone else
    InvalidHandle = 5,
    NoDriver = 6, // the backend has no sound output
    NoMemory = 7,
    InvalidParam = 11,
    BadFormat = 32,
    StillPlaying = 33,
    Unprepared = 34,
};

struct PcmFormat {
    std::uint16_t formatTag = 1; // 1: PCM, the only one played
    std::uint16_t channels = 1;
    std::uint32_t samplesPerSec = 22050;
    std::uint32_t avgBytesPerSec = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bitsPerSample = 16;
};

namespace WaveHeaderFlag {
inline constexpr std::uint32_t Done = 0x01;
inline constexpr std::uint32_t Prepared = 0x02;
inline constexpr std::uint32_t BeginLoop = 0x04;
inline constexpr std::uint32_t EndLoop = 0x08;
inline constexpr std::uint32_t InQueue = 0x10;
} // namespace WaveHeaderFlag

// One buffer of samples; the caller owns it and its bytes until it comes back.
struct WaveHeader {
    char* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::uintptr_t user = 0;
    std::uint32_t flags = 0;
    std::uint32_t loops = 0;
    // The device's own bookkeeping.
    std::uint32_t played = 0;
};

// The notices, as window messages (wParam: the device, lParam: the header or 0) and as the
// function's message argument (param1: the header or 0).
namespace WaveMsg {
inline constexpr std::uint32_t Open = 0x3BB;
inline constexpr std::uint32_t Close = 0x3BC;
inline constexpr std::uint32_t Done = 0x3BD;
} // namespace WaveMsg

using WaveCallback = void (*)(WaveOut device, std::uint32_t message, std::uintptr_t instance,
                              std::uintptr_t param1, std::uintptr_t param2);

// Where the notices go: nowhere, a window, or a function with its instance value.
struct WaveNotify {
    Window window = nullptr;
    WaveCallback function = nullptr;
    std::uintptr_t instance = 0;
};

// The capability flags of formats: rate 1 = 11025, 2 = 22050, 4 = 44100 Hz; M/S mono or
// stereo; 08/16 the sample size.
namespace WaveFormat {
inline constexpr std::uint32_t F1M08 = 0x001;
inline constexpr std::uint32_t F1S08 = 0x002;
inline constexpr std::uint32_t F1M16 = 0x004;
inline constexpr std::uint32_t F1S16 = 0x008;
inline constexpr std::uint32_t F2M08 = 0x010;
inline constexpr std::uint32_t F2S08 = 0x020;
inline constexpr std::uint32_t F2M16 = 0x040;
inline constexpr std::uint32_t F2S16 = 0x080;
inline constexpr std::uint32_t F4M08 = 0x100;
inline constexpr std::uint32_t F4S08 = 0x200;
inline constexpr std::uint32_t F4M16 = 0x400;
inline constexpr std::uint32_t F4S16 = 0x800;
} // namespace WaveFormat

// The flag of a format, or 0 for one outside the twelve.
std::uint32_t waveFormatFlag(std::uint32_t rate, std::uint32_t bits, std::uint32_t channels);

struct WaveOutCaps {
    std::string name;
    std::uint32_t formats = 0;
    std::uint16_t channels = 0;
};

// The one device there is answers to 0 and to waveMapper.
std::uint32_t waveOutDeviceCount();
WaveResult waveOutCaps(std::uint32_t deviceId, WaveOutCaps& out);

WaveResult openWaveOut(WaveOut* out, std::uint32_t deviceId, const PcmFormat& format,
                       const WaveNotify& notify);
WaveResult prepareWaveHeader(WaveOut device, WaveHeader* header);
WaveResult unprepareWaveHeader(WaveOut device, WaveHeader* header);
WaveResult writeWaveOut(WaveOut device, WaveHeader* header);
WaveResult resetWaveOut(WaveOut device);
WaveResult closeWaveOut(WaveOut device);

} // namespace plat
