#pragma once
// A named set of curves that move an object's pose or its camera's field of view.
#include "engine/render/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

/// What an animation track drives on its object.
enum class AnimatedProperty {
    PositionX, ///< local position, metres
    PositionY,
    PositionZ,
    RotationX, ///< local Euler angles, degrees
    RotationY,
    RotationZ,
    ScaleX, ///< local scale
    ScaleY,
    ScaleZ,
    FieldOfView, ///< the Camera on the same object, degrees
};

/// One curve applied to one property of the animated object or of a child found by path.
struct AnimationTrack {
    ENGINE_RECORD(AnimationTrack)
    AnimatedProperty property = AnimatedProperty::PositionY; ///< what the curve drives
    AnimationCurve curve;                                    ///< value over clip time, seconds
    std::string childPath; ///< empty: the animated object itself; else a path below it ("Pivot/Cam")
};

/// A clip: tracks played together. Its length is the latest key of any track.
struct AnimationClip {
    ENGINE_RECORD(AnimationClip)
    std::string name;                   ///< what play() and transitions call it
    std::vector<AnimationTrack> tracks; ///< played together
    bool loop = false;                  ///< wrap around at the end instead of holding the last pose
    float speed = 1.0f;                 ///< clip seconds per second of game time

    /// Seconds to the last key of any track.
    float length() const;
    /// Adds a track and returns the clip, for building clips in one expression.
    AnimationClip& track(AnimatedProperty property, AnimationCurve curve, std::string childPath = {});
};

/// Starts `clip` when `trigger` is set (from any clip, or only from `from` when it is not empty).
struct AnimationTransition {
    ENGINE_RECORD(AnimationTransition)
    std::string trigger; ///< the trigger's name ("zoomOut")
    std::string clip;    ///< the clip it starts
    std::string from;    ///< only from this clip; empty: from any
};

} // namespace engine
