#include "SdlAudio.h"

#include <cstdio>

namespace plat::sdl {

WaveResult SdlAudio::start(const PcmFormat& format, AudioSource* source) {
    if (device_)
        return WaveResult::Allocated;
    // Opened with the first sound, not with the window: an audio driver that watches for
    // devices costs the processor even while nothing plays. SDL_Quit closes it.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound output: %s\n", SDL_GetError());
        return WaveResult::NoDriver;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.samplesPerSec);
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    // About 23 ms a period at 22050 Hz: short against the mixer's 100 ms buffers.
    want.samples = format.samplesPerSec >= 44100 ? 1024 : 512;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    source_ = source;
    // SDL converts to what the hardware plays; the stream stays in the caller's format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        source_ = nullptr;
        return WaveResult::Allocated;
    }
    SDL_PauseAudioDevice(device_, 0);
    return WaveResult::Ok;
}

void SdlAudio::stop() {
    if (!device_)
        return;
    // Returns once the callback has finished and will not run again.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    source_ = nullptr;
}

void SdlAudio::lock() {
    if (device_)
        SDL_LockAudioDevice(device_);
}

void SdlAudio::unlock() {
    if (device_)
        SDL_UnlockAudioDevice(device_);
}

void SDLCALL SdlAudio::callback(void* self, Uint8* stream, int len) {
    // SDL holds the device's lock around this call.
    auto* audio = static_cast<SdlAudio*>(self);
    audio->source_->render(stream, static_cast<std::size_t>(len));
}

} // namespace plat::sdl
