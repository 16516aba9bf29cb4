/*
 * Pairs a mixer with the output that drains it, and finds the mixer for a given world.
 * openDefault() starts with a silent output and swaps in the device only if it opens, so there is
 * an output to call either way. A silent output moves the voices on at the end of the frame, while
 * a device pulls them from its own thread. Worlds without a system share one static mixer, which
 * is moved on when a source asks for it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_mixer(std::make_unique<AudioMixer>()) {
    m_backend = backend ? std::move(backend) : std::make_unique<SilentBackend>();
}

AudioSystem::~AudioSystem() {
    // Close the device before the mixer goes: its thread reads the mixer until then.
    m_backend.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::openDefault() {
    auto system = std::make_unique<AudioSystem>(std::make_unique<SilentBackend>());
    std::string error;
    if (auto device = MixerBackend::open(*system->m_mixer, error)) {
        log().info("audio: playing through '{}'",
                   SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
        system->m_backend = std::move(device);
    } else {
        log().info("audio: no sound device ({}); playing silently", error);
    }
    return system;
}

std::unique_ptr<AudioSystem> AudioSystem::silent() {
    return std::make_unique<AudioSystem>(std::make_unique<SilentBackend>());
}

void AudioSystem::endFrame(World& world) {
    m_backend->frameDone(*m_mixer, double(world.unscaledDeltaTime()));
}

AudioMixer& AudioSystem::mixerFor(World& world) {
    if (AudioSystem* s = world.system<AudioSystem>()) {
        return s->mixer();
    }
    struct Fallback {
        AudioMixer mixer;
        const World* world = nullptr;
        int64_t frame = -1;
    };
    static Fallback fallback;
    // A static initialiser, so the reset callback is registered once per process and not on each
    // call.
    static const bool registered = (ProcessState::onReset([] {
                                        fallback.mixer.stopAll();
                                        fallback.world = nullptr;
                                    }),
                                    true);
    (void)registered;
    if (fallback.world != &world) {
        // Another world (a relaunch, the next test): nothing of the last one keeps sounding.
        fallback.mixer.stopAll();
        fallback.world = &world;
        // Counting starts at the current frame, so new voices are not charged for earlier time.
        fallback.frame = world.frameCount();
    } else if (world.frameCount() != fallback.frame) {
        // Frames in which no source asked are caught up at the current frame's duration: 3 frames
        // at 0.02 s move the voices on by 0.06 s. Further calls in the same frame add nothing.
        const int64_t frames = world.frameCount() - fallback.frame;
        fallback.mixer.advance(double(world.unscaledDeltaTime()) * double(frames));
        fallback.frame = world.frameCount();
    }
    return fallback.mixer;
}

} // namespace engine
