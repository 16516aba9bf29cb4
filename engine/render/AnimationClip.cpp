/*
 * Registers the fields of the clip records, measures a clip by its tracks and appends tracks to
 * it.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT_RECORD(AnimationTrack) {
    r.field("property", &AnimationTrack::property);
    r.field("curve", &AnimationTrack::curve);
    r.field("childPath", &AnimationTrack::childPath);
}

ENGINE_REFLECT_RECORD(AnimationClip) {
    r.field("name", &AnimationClip::name);
    r.field("tracks", &AnimationClip::tracks);
    r.field("loop", &AnimationClip::loop);
    r.field("speed", &AnimationClip::speed);
}

ENGINE_REFLECT_RECORD(AnimationTransition) {
    r.field("trigger", &AnimationTransition::trigger);
    r.field("clip", &AnimationTransition::clip);
    r.field("from", &AnimationTransition::from);
}

// Starts from 0, so a clip without tracks, or with only empty curves, has length 0. Tracks ending
// at 1.5 s and 2 s give 2; the shorter one holds its last value meanwhile.
float AnimationClip::length() const {
    float len = 0.0f;
    for (const AnimationTrack& t : tracks) {
        len = std::max(len, t.curve.duration());
    }
    return len;
}

AnimationClip& AnimationClip::track(AnimatedProperty property, AnimationCurve curve, std::string childPath) {
    tracks.push_back({property, std::move(curve), std::move(childPath)});
    return *this;
}

} // namespace engine
