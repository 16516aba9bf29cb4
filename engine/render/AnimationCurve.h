#pragma once
// A value over time given by keyframes: animation tracks, and props that read a curve (spinners).
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {

/// One key of a curve.
struct Keyframe {
    ENGINE_RECORD(Keyframe)
    float time = 0.0f;  ///< seconds
    float value = 0.0f; ///< the value at that time
};

/// Keyframes in time order. Before the first key the curve holds the first value, after the last
/// the last value; an empty curve is 0. Between keys it eases (smooth, the default: a cubic through
/// the keys with flat ends) or runs straight (linear).
struct AnimationCurve {
    ENGINE_RECORD(AnimationCurve)
    std::vector<Keyframe> keys; ///< in time order
    bool smooth = true;         ///< ease between keys (false: straight lines)

    /// The value at `time` seconds.
    float evaluate(float time) const;
    /// Time of the last key (0 when empty).
    float duration() const;
    /// Adds a key, keeping keys in time order.
    void addKey(float time, float value);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// An eased move from (t0, v0) to (t1, v1).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// A flat value.
    static AnimationCurve constant(float value);
};

} // namespace engine
