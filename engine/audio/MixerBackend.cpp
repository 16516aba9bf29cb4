/*
 * Opens SDL audio and lets SDL_mixer's music hook call fill(), which pulls floats from the mixer
 * and converts them to 16-bit samples. open() undoes the steps already taken when a later one
 * fails, and the destructor closes in reverse order.
 */
#include "engine/audio/MixerBackend.h"

#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>

namespace engine {

std::unique_ptr<MixerBackend> MixerBackend::open(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may run at another rate or channel count than requested, so the real values are
    // read back.
    Mix_QuerySpec(&rate, &format, &channels);
    if (format != AUDIO_S16SYS) {
        error = "the device wants a sample format other than 16-bit";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerBackend> b(new MixerBackend());
    b->m_mixer = &mixer;
    b->m_channels = std::max(1, channels);
    // Everything fill() reads is set before the hook goes in, since the audio thread may call it
    // at once.
    mixer.setOutputRate(rate);
    // We mix every voice ourselves (SDL_mixer cannot bend a chunk's pitch), through its music hook.
    Mix_HookMusic(&MixerBackend::fill, b.get());
    return b;
}

MixerBackend::~MixerBackend() {
    // Unhooked first, because the callback holds a raw pointer to this object.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerBackend::fill(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<MixerBackend*>(self);
    const int samples = bytes / int(sizeof(int16_t));
    const int frames = samples / b->m_channels;
    // mix() adds to the buffer, so it has to start at zero.
    b->m_scratch.assign(size_t(samples), 0.0f);
    b->m_mixer->mix(b->m_scratch.data(), frames, b->m_channels);
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < samples; ++i) {
        // Voices can add up to more than 1; 1.5 is held at 32767, as converting an out-of-range
        // float is undefined.
        out[i] = static_cast<int16_t>(std::clamp(b->m_scratch[size_t(i)], -1.0f, 1.0f) * 32767.0f);
    }
}

} // namespace engine
