/*
 * Holds the playing voices and moves them on in one of two ways: mix() renders them into a buffer,
 * while advance() only moves their positions by elapsed time. Callers refer to a voice by the id
 * from start(); once it has ended or been stopped, calls with that id do nothing or report
 * defaults. One mutex guards the voice list and output rate, so control calls and mixing may come
 * from different threads.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

int AudioMixer::start(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
    if (!clip || clip->sampleCount() == 0) {
        // 0 stands for "no voice". Refusing empty clips here also keeps the modulo in mix() and
        // the fmod in step() from dividing by zero.
        return 0;
    }
    std::lock_guard lock(m_mutex);
    Voice v;
    v.id = m_nextId++;
    v.clip = std::move(clip);
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    // The lower bound keeps every voice moving forwards, so one that doesn't loop does reach its
    // end.
    v.pitch = std::clamp(pitch, 0.01f, 8.0f);
    v.loop = loop;
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void AudioMixer::stop(int voice) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stopAll() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

void AudioMixer::set(int voice, float volume, float pitch) {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        if (v.id == voice) {
            v.volume = std::clamp(volume, 0.0f, 1.0f);
            v.pitch = std::clamp(pitch, 0.01f, 8.0f);
        }
    }
}

bool AudioMixer::playing(int voice) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

float AudioMixer::position(int voice) const {
    std::lock_guard lock(m_mutex);
    for (const Voice& v : m_voices) {
        if (v.id == voice) {
            return float(v.position / double(v.clip->sampleRate()));
        }
    }
    return 0.0f;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_voices.size());
}

void AudioMixer::setOutputRate(int rate) {
    std::lock_guard lock(m_mutex);
    m_rate = std::max(1, rate);
}

// Positions count clip samples, with a fraction. fmod copes with steps longer than the clip: in a
// 10-sample loop, 9.5 + 23 = 32.5 wraps to 2.5. The caller must hold the mutex.
void AudioMixer::step(Voice& v, double samples) const {
    v.position += samples;
    const auto n = double(v.clip->sampleCount());
    if (v.loop && v.position >= n) {
        v.position = std::fmod(v.position, n);
    }
}

// Adds to what `out` already holds, so the caller must clear it first; while paused it is left
// untouched.
void AudioMixer::mix(float* out, int frames, int channels) {
    if (AudioListener::pause()) {
        return;
    }
    const float master = AudioListener::volume();
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        const std::vector<float>& s = v.clip->samples();
        const size_t n = s.size();
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 and 44100 Hz output moves 0.5
        // a frame.
        const double rate = double(v.pitch) * double(v.clip->sampleRate()) / double(m_rate);
        const float gain = v.volume * master;
        for (int f = 0; f < frames; ++f) {
            if (!v.loop && v.position >= double(n)) {
                break;
            }
            // Linear interpolation between neighbouring samples: cheap and clean enough for pitch bends.
            const auto i = static_cast<size_t>(v.position);
            const float frac = float(v.position - double(i));
            const float a = s[i % n];
            // Past the last sample a loop blends into its first, while a one-shot fades towards
            // silence.
            const float b = (i + 1 < n) ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float value = (a + (b - a) * frac) * gain;
            for (int c = 0; c < channels; ++c) {
                out[size_t(f) * size_t(channels) + size_t(c)] += value;
            }
            step(v, rate);
        }
    }
    // Erased only after the loop, which still holds references into the vector.
    std::erase_if(m_voices,
                  [](const Voice& v) { return !v.loop && v.position >= double(v.clip->sampleCount()); });
}

void AudioMixer::advance(double seconds) {
    if (AudioListener::pause() || seconds <= 0.0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        step(v, seconds * double(v.pitch) * double(v.clip->sampleRate()));
    }
    std::erase_if(m_voices,
                  [](const Voice& v) { return !v.loop && v.position >= double(v.clip->sampleCount()); });
}

} // namespace engine
