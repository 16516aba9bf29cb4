/*
 * Turns a component's settings into mixer voices, keeping only integer voice ids and asking the
 * world's mixer about their state. play() holds one main voice whose volume and pitch lateUpdate()
 * refreshes, while one-shots get theirs once, at the start. An id can outlive its sound, so the
 * queries ask the mixer instead of relying on a non-zero id. Disabling and destroying both go
 * through stop(), which ends the main voice and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT(AudioSource) {
    r.property("clip", &AudioSource::clipName, &AudioSource::setClipName);
    r.field("volume", &AudioSource::volume);
    r.field("pitch", &AudioSource::pitch);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("mute", &AudioSource::mute);
    r.op("Play", &AudioSource::play);
    r.op("Stop", &AudioSource::stop);
}

// Mute wins; otherwise the product is clamped, so volume 0.8 with scale 2 gives 1, not 1.6.
float AudioSource::effectiveVolume(float scale) const {
    return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f);
}

void AudioSource::play() {
    AudioMixer& mixer = AudioSystem::mixerFor(world());
    // The old voice ends even when a check below then refuses to start a new one.
    if (m_voice) {
        mixer.stop(m_voice);
        m_voice = 0;
    }
    if (!clip) {
        log().warn("audio source on '{}' has no clip to play", gameObject().path());
        return;
    }
    if (!isActiveAndEnabled()) {
        return;
    }
    m_voice = mixer.start(clip, effectiveVolume(), pitch, loop);
    m_sentVolume = effectiveVolume();
    m_sentPitch = pitch;
}

void AudioSource::stop() {
    AudioMixer& mixer = AudioSystem::mixerFor(world());
    if (m_voice) {
        mixer.stop(m_voice);
        m_voice = 0;
    }
    for (int v : m_oneShots) {
        mixer.stop(v);
    }
    m_oneShots.clear();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        log().warn("audio source on '{}' was given no clip for a one-shot", gameObject().path());
        return;
    }
    if (!isActiveAndEnabled()) {
        return;
    }
    AudioMixer& mixer = AudioSystem::mixerFor(world());
    // Ids of ended one-shots are dropped here, so the list does not grow with each sound played.
    std::erase_if(m_oneShots, [&](int v) { return !mixer.playing(v); });
    if (const int v = mixer.start(std::move(oneShot), effectiveVolume(volumeScale), pitch, false)) {
        m_oneShots.push_back(v);
    }
}

bool AudioSource::isPlaying() const {
    return m_voice != 0 && AudioSystem::mixerFor(world()).playing(m_voice);
}

float AudioSource::time() const {
    return m_voice ? AudioSystem::mixerFor(world()).position(m_voice) : 0.0f;
}

int AudioSource::oneShotsPlaying() const {
    AudioMixer& mixer = AudioSystem::mixerFor(world());
    return int(std::count_if(m_oneShots.begin(), m_oneShots.end(), [&](int v) { return mixer.playing(v); }));
}

std::string AudioSource::clipName() const {
    return clip ? clip->name() : std::string();
}

void AudioSource::setClipName(std::string name) {
    // Only the pointer changes: a voice already sounding keeps its old clip until the next play().
    if (auto c = ClipSynth::byName(name)) {
        clip = std::move(c);
    }
}

void AudioSource::onEnable() {
    // Testing the clip first avoids play()'s warning for a source enabled before it was given one.
    if (playOnAwake && clip) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::lateUpdate() {
    if (!m_voice) {
        return;
    }
    const float v = effectiveVolume();
    // The mixer is called only when a value differs from the last one sent.
    if (v != m_sentVolume || pitch != m_sentPitch) {
        AudioSystem::mixerFor(world()).set(m_voice, v, pitch);
        m_sentVolume = v;
        m_sentPitch = pitch;
    }
}

} // namespace engine
