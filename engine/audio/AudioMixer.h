#pragma once
// Mixes the playing voices into the output stream: per-voice volume, pitch (resampled), loop, and the
// listener's master volume and pause.
#include "engine/audio/AudioClip.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// The voices that are sounding. The main thread starts, changes and stops voices; the sound
/// device's thread (or, without a device, the main thread at the end of each frame) pulls samples
/// with mix() or advance(). All calls are thread-safe.
class AudioMixer {
public:
    /// Output sample rate the voices are resampled to.
    explicit AudioMixer(int outputRate = 44100) : m_rate(outputRate) {}

    /// Starts `clip` and returns the voice's id (> 0); 0 for a null clip. `pitch` scales speed and
    /// frequency together (0.01..8 after clamping); `volume` 0..1.
    int start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
    /// Stops a voice at once; unknown or finished ids are ignored.
    void stop(int voice);
    /// Changes a playing voice's volume and pitch.
    void set(int voice, float volume, float pitch);
    /// True while the voice has samples left (looping voices until stopped). Paused voices count.
    bool playing(int voice) const;
    /// Seconds into the clip of the voice (0 when not playing).
    float position(int voice) const;
    /// Number of voices sounding.
    int voiceCount() const;
    /// Stops every voice.
    void stopAll();

    /// Adds `frames` frames of `channels` interleaved floats into `out` (which the caller zeroes),
    /// moving every voice on. Master volume and pause come from AudioListener.
    void mix(float* out, int frames, int channels);
    /// Moves every voice on by `seconds` without producing sound (the silent output).
    void advance(double seconds);
    /// Output sample rate in Hz; the device backend sets what the device opened with.
    int outputRate() const { return m_rate; }
    void setOutputRate(int rate);

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; ///< in clip samples
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    void step(Voice& v, double samples) const;

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    int m_nextId = 1;
    int m_rate;
};

} // namespace engine
