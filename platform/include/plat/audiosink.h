#pragma once
// The backend's side of the wave-out device: one stream of PCM that pulls its bytes from the
// layer. The wave-out device (plat/waveout.h) is the stream's source; a backend plays it.
//
// Threading: start, stop, lock and unlock belong to the user-interface thread. The sink calls
// its source's render on its own thread (a backend on a virtual clock may call it on the
// user-interface thread, as its clock moves), never while another render runs and never
// while lock is held. When stop returns, no render runs and none follows.
#include <cstddef>
#include <cstdint>

#include "plat/waveout.h"

namespace plat {

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Fills bytes bytes at out (whole frames); silence where nothing is queued.
    virtual void render(std::uint8_t* out, std::size_t bytes) = 0;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // The WaveFormat flags of the formats the sink plays.
    virtual std::uint32_t formats() = 0;
    // Starts the stream; Allocated while one runs already.
    virtual WaveResult start(const PcmFormat& format, AudioSource* source) = 0;
    virtual void stop() = 0;
    // Keeps render out while held, for what the source shares with it.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Told of every header written, before it is queued; an error refuses the write.
    virtual WaveResult written(const std::uint8_t* data, std::uint32_t bytes) {
        (void)data;
        (void)bytes;
        return WaveResult::Ok;
    }
};

} // namespace plat
