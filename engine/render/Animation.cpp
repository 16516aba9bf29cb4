/*
 * Plays one clip at a time: play(), called directly or by a transition that matches a held
 * trigger, picks the clip, and advance() moves its clock and samples the curves into transforms
 * and cameras. The running clip is remembered by name and looked up again on each advance, so no
 * pointer into `clips` is kept between frames. Held triggers are matched only when a trigger is
 * set or the component is enabled, not when a clip ends.
 */
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

ENGINE_REFLECT(Animation) {
    r.field("clips", &Animation::clips);
    r.field("transitions", &Animation::transitions);
    r.field("defaultClip", &Animation::defaultClip);
    r.op("SetTrigger", &Animation::setTrigger);
    r.op("ResetTrigger", &Animation::resetTrigger);
    r.op("Play", &Animation::play);
    r.op("Stop", &Animation::stop);
}

// The reference points into `clips`, so adding another clip can invalidate it; finish filling one
// before adding the next.
AnimationClip& Animation::addClip(std::string name, bool loop) {
    AnimationClip c;
    c.name = std::move(name);
    c.loop = loop;
    clips.push_back(std::move(c));
    return clips.back();
}

void Animation::addTransition(std::string trigger, std::string clip, std::string from) {
    transitions.push_back({std::move(trigger), std::move(clip), std::move(from)});
}

const AnimationClip* Animation::find(const std::string& name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void Animation::setTrigger(const std::string& trigger) {
    m_triggers.insert(trigger);
    // This looks at all held triggers, so an older one whose transition is listed earlier can win
    // over the one just set.
    takeTriggers();
}

void Animation::resetTrigger(const std::string& trigger) {
    m_triggers.erase(trigger);
}

bool Animation::takeTriggers() {
    // A disabled animator does not run its state machine: the trigger waits for the next enable.
    if (!isActiveAndEnabled()) {
        return false;
    }
    // List order is the priority, and one call starts at most one clip. A transition whose clip
    // does not exist is passed over without using up its trigger.
    for (const AnimationTransition& t : transitions) {
        if (m_triggers.contains(t.trigger) && (t.from.empty() || t.from == m_current) && find(t.clip)) {
            m_triggers.erase(t.trigger);
            play(t.clip);
            return true;
        }
    }
    return false;
}

void Animation::play(const std::string& name) {
    const AnimationClip* clip = find(name);
    if (!clip) {
        log().warn("animation on '{}' has no clip called '{}'", gameObject().path(), name);
        return;
    }
    m_current = name;
    m_time = 0.0f;
    m_playing = true;
    // Pose the start of the clip now instead of leaving the old pose until the next update().
    apply(*clip, 0.0f);
}

void Animation::stop() {
    m_playing = false;
}

void Animation::onEnable() {
    if (!defaultClip.empty()) {
        play(defaultClip);
    }
    // Runs after the default clip has started, so a trigger held while disabled can replace it,
    // and transitions whose `from` names the default clip can match.
    takeTriggers();
}

void Animation::update() {
    advance(world().deltaTime());
}

void Animation::advance(float dt) {
    if (!m_playing) {
        return;
    }
    const AnimationClip* clip = find(m_current);
    if (!clip) {
        m_playing = false;
        return;
    }
    m_time += dt * clip->speed;
    const float len = clip->length();
    float t = m_time;
    // Only the sample time wraps, m_time keeps growing: 5 s into a 2 s loop samples t = 1. A loop
    // of zero length takes the other branch, which avoids fmod by zero, and stops after one pose.
    if (clip->loop && len > 0.0f) {
        t = std::fmod(m_time, len);
    } else if (m_time >= len) {
        t = len;
        m_playing = false;
    }
    apply(*clip, t);
}

void Animation::apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target =
            track.childPath.empty() ? &gameObject() : gameObject().findChild(track.childPath);
        if (!target) {
            continue;
        }
        const float v = track.curve.evaluate(t);
        Transform& tr = target->transform();
        // Read afresh for each track, so an X track and a Y track on one object add up instead of
        // undoing each other.
        Vec3 p = tr.localPosition();
        Vec3 s = tr.localScale();
        switch (track.property) {
        case AnimatedProperty::PositionX:
            p.x = v;
            tr.setLocalPosition(p);
            break;
        case AnimatedProperty::PositionY:
            p.y = v;
            tr.setLocalPosition(p);
            break;
        case AnimatedProperty::PositionZ:
            p.z = v;
            tr.setLocalPosition(p);
            break;
        case AnimatedProperty::ScaleX:
            s.x = v;
            tr.setLocalScale(s);
            break;
        case AnimatedProperty::ScaleY:
            s.y = v;
            tr.setLocalScale(s);
            break;
        case AnimatedProperty::ScaleZ:
            s.z = v;
            tr.setLocalScale(s);
            break;
        case AnimatedProperty::RotationX:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::RotationZ: {
            Vec3 e = tr.localEulerAngles();
            // Relies on the three rotation enumerators being consecutive in X, Y, Z order:
            // RotationZ gives index 2.
            const int axis = static_cast<int>(track.property) - static_cast<int>(AnimatedProperty::RotationX);
            e[axis] = v;
            tr.setLocalEulerAngles(e);
            break;
        }
        case AnimatedProperty::FieldOfView:
            if (auto* cam = target->getComponent<Camera>()) {
                cam->fieldOfView = v;
            }
            break;
        }
    }
}

} // namespace engine
