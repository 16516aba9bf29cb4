#pragma once
// A sound held in memory: mono samples at a sample rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Mono PCM in floats (-1..1). Shared between sources (std::shared_ptr); never changed once made.
class AudioClip {
public:
    /// A clip of `samples` at `sampleRate` Hz (at least 1). Null, with a log line, for no samples.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate,
                                                  std::vector<float> samples);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    const std::vector<float>& samples() const { return m_samples; }
    size_t sampleCount() const { return m_samples.size(); }
    /// Length in seconds at normal pitch.
    float length() const { return float(m_samples.size()) / float(m_sampleRate); }

    /// Prefer fromSamples(), which refuses empty clips.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples)
        : m_name(std::move(name)), m_sampleRate(sampleRate), m_samples(std::move(samples)) {}

private:
    std::string m_name;
    int m_sampleRate;
    std::vector<float> m_samples;
};

} // namespace engine
