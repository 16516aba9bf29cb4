#pragma once
// The world's sound: the mixer and its output, and the way sources reach them.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

#include <memory>

namespace engine {

/// Owns the mixer and its output. Add one to the world (world.addSystem(AudioSystem::openDefault()))
/// for sound; a world without one still runs every AudioSource through a process-wide silent mixer,
/// so game logic sees the same isPlaying either way.
class AudioSystem final : public WorldSystem {
public:
    /// Tries SDL's default audio driver; when it cannot be opened, logs one line and plays silently.
    static std::unique_ptr<AudioSystem> openDefault();
    /// A system that never opens a device (tests, --headless).
    static std::unique_ptr<AudioSystem> silent();

    /// A system playing through `backend` (null: silent).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioMixer& mixer() { return *m_mixer; }
    const AudioBackend& backend() const { return *m_backend; }
    bool isSilent() const { return m_backend->silent(); }

    /// Step 7: moves a silent output on by the frame's real duration.
    void endFrame(World& world) override;

    /// The mixer sources of `world` play on: its AudioSystem's, else the process-wide silent one
    /// (moved on once per frame of `world`, by the frame's real duration, when a source asks).
    static AudioMixer& mixerFor(World& world);

private:
    // Created first, destroyed last: the device thread may pull from it until the backend closes.
    std::unique_ptr<AudioMixer> m_mixer;
    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace engine
