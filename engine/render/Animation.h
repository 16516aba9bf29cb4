#pragma once
// Plays keyframe clips on its object; named triggers switch clips (the chase camera's "zoomOut").
#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

/// A small animation state machine. While enabled on a shown object it advances the current clip
/// by the scaled frame duration in update() and writes the tracks' values. Enabling it starts
/// `defaultClip` from its beginning (when set); disabling it freezes the pose where it is.
/// A trigger that no transition takes stays set until a later transition takes it or
/// resetTrigger() clears it, as the phone engine's animator keeps unused triggers.
class Animation : public Component {
    ENGINE_COMPONENT(Animation, Component)

public:
    std::vector<AnimationClip> clips;             ///< by name
    std::vector<AnimationTransition> transitions; ///< which trigger starts which clip
    std::string defaultClip; ///< played when the component is enabled; empty: idle until triggered

    /// Sets a trigger: the first transition for it (from any clip, or from the current one) starts
    /// its clip at once and takes the trigger. Unknown triggers are simply held.
    void setTrigger(const std::string& trigger);
    /// Clears a held trigger.
    void resetTrigger(const std::string& trigger);
    bool isTriggerSet(const std::string& trigger) const { return m_triggers.contains(trigger); }
    /// Starts clip `name` from its beginning; an unknown name logs a line and changes nothing.
    void play(const std::string& name);
    /// Stops playing; the pose stays as it is.
    void stop();
    /// True while a clip runs (a non-looping clip stops at its end, holding its last pose).
    bool isPlaying() const { return m_playing; }
    /// Name of the clip played last (empty before any).
    const std::string& currentClip() const { return m_current; }
    /// Seconds into the current clip.
    float clipTime() const { return m_time; }
    /// Adds a clip and returns it for filling in.
    AnimationClip& addClip(std::string name, bool loop = false);
    /// Adds a transition: `trigger` starts `clip`.
    void addTransition(std::string trigger, std::string clip, std::string from = {});

    void onEnable() override;
    void update() override;

    /// Advances by `dt` seconds and applies the pose (update() passes the frame duration).
    void advance(float dt);

private:
    const AnimationClip* find(const std::string& name) const;
    bool takeTriggers();
    void apply(const AnimationClip& clip, float t);

    std::set<std::string> m_triggers;
    std::string m_current;
    float m_time = 0.0f;
    bool m_playing = false;
};

} // namespace engine
