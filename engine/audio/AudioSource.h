#pragma once
// A speaker on an object: plays a clip once or looped, plus any number of one-shots over it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Plays sounds while enabled on a shown object. Disabling the component or hiding its object stops
/// everything it plays (the game silences a car by hiding its "All Audio Sources" child); with
/// playOnAwake and a clip, enabling starts the clip. Volume and pitch changes apply to the clip
/// playing from the next frame (the engine sound's pitch follows the car's speed this way).
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource, Component)

public:
    std::shared_ptr<AudioClip> clip; ///< what play() plays
    float volume = 1.0f;             ///< 0..1
    float pitch = 1.0f;              ///< playback speed; 2 is an octave up and twice as fast
    bool loop = false;               ///< the clip starts over at its end until stopped
    bool playOnAwake = true;         ///< play the clip whenever the source is enabled
    bool mute = false;               ///< keep playing, silently

    /// Starts `clip` from its beginning (restarting it if playing). Without a clip: a log line.
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Plays `oneShot` once at volume × `volumeScale`, alongside whatever else plays; it does not
    /// touch the clip, loop or isPlaying. Ignored while the source is disabled or hidden.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// True while `clip` plays (started by play(), not a one-shot) and has not ended.
    bool isPlaying() const;
    /// Seconds into `clip` (0 when not playing).
    float time() const;
    /// Number of one-shots still sounding.
    int oneShotsPlaying() const;

    /// The clip's name (empty without one); setting a built-in name ("engine", "coin", ...) picks
    /// that synthesised clip (unknown names are logged and leave the clip as it was).
    std::string clipName() const;
    void setClipName(std::string name);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    float effectiveVolume(float scale = 1.0f) const;

    int m_voice = 0;
    std::vector<int> m_oneShots;
    float m_sentVolume = -1.0f;
    float m_sentPitch = -1.0f;
};

} // namespace engine
