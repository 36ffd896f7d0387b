#pragma once
// The windowed backend's sound output: one SDL audio device per stream, whose callback pulls
// the stream's bytes from the wave-out device. SDL's own device lock guards what the two
// share, so render never runs while the layer holds it.
#include <SDL.h>

#include "plat/audiosink.h"

namespace plat::sdl {

class SdlAudio final : public AudioSink {
public:
    SdlAudio() = default;
    ~SdlAudio() override { stop(); }

    std::uint32_t formats() override { return 0xFFF; }
    WaveResult start(const PcmFormat& format, AudioSource* source) override;
    void stop() override;
    void lock() override;
    void unlock() override;

private:
    static void SDLCALL callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
};

} // namespace plat::sdl
