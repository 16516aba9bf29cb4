#pragma once
// Where the mixed sound goes: a sound device, or nowhere (servers, CI).
#include <string>

namespace engine {

class AudioMixer;

/// An output for the mixer. The device backend pulls samples on its own thread; the silent one is
/// moved on by the frame loop so sounds still end on time.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "sdl-mixer" or "silent".
    virtual std::string name() const = 0;
    /// True when nothing is heard (no device).
    virtual bool silent() const = 0;
    /// Called at the end of every frame with its real duration in seconds.
    virtual void frameDone(AudioMixer& mixer, double realSeconds) = 0;
};

} // namespace engine
