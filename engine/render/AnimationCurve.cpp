/*
 * Evaluates keyframe curves and builds the common shapes. evaluate() finds the two keys around a
 * time by binary search, which depends on the time order that addKey() maintains; code that fills
 * `keys` directly must keep that order itself. The factories go through addKey(), so their end
 * points may be given in either order.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

ENGINE_REFLECT_RECORD(Keyframe) {
    r.field("time", &Keyframe::time);
    r.field("value", &Keyframe::value);
}

ENGINE_REFLECT_RECORD(AnimationCurve) {
    r.field("keys", &AnimationCurve::keys);
    r.field("smooth", &AnimationCurve::smooth);
}

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    // The early returns leave t strictly between the first and last key time, so `next` is neither
    // the first key nor the end, and both indices are valid.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    const size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    // Fraction of the way from a to b. From (0 s, 10) to (2 s, 20), t = 0.5 gives u = 0.25: 12.5
    // on a straight line, about 11.56 when smooth with flat ends.
    const float u = (t - a.time) / span;
    if (!smooth) {
        return a.value + (b.value - a.value) * u;
    }
    // Cubic Hermite with Catmull-Rom slopes; the end keys get flat slopes so moves settle.
    auto slope = [&](size_t i) {
        if (i == 0 || i + 1 >= keys.size()) {
            return 0.0f;
        }
        const float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / dt : 0.0f;
    };
    // Slopes are in value per second; multiplying by the span converts them to value per unit of
    // u, which the Hermite formula needs.
    const float m0 = slope(i0) * span;
    const float m1 = slope(i1) * span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * m1;
}

float AnimationCurve::duration() const {
    return keys.empty() ? 0.0f : keys.back().time;
}

void AnimationCurve::addKey(float time, float value) {
    // A key at an already used time goes after the existing one, so between other keys the curve
    // jumps to the newer value there.
    const auto at = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float x, const Keyframe& k) { return x < k.time; });
    keys.insert(at, Keyframe{time, value});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.smooth = false;
    c.addKey(t0, v0);
    c.addKey(t1, v1);
    return c;
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.addKey(t0, v0);
    c.addKey(t1, v1);
    return c;
}

// One key is enough, since evaluate() holds it on both sides. The duration is 0, so this track
// does not lengthen a clip.
AnimationCurve AnimationCurve::constant(float value) {
    AnimationCurve c;
    c.addKey(0.0f, value);
    return c;
}

} // namespace engine
