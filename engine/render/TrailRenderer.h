#pragma once
// A ribbon left behind a moving object (exhaust streaks while boosting, skid lines).
#include "engine/core/Component.h"

#include <deque>

namespace engine {

/// Records its object's world position while `emitting` and draws a camera-facing ribbon through
/// the recent points. Points older than `time` seconds (scaled game time) fade out and drop; turning
/// emitting off stops adding points, so the ribbon shrinks away behind the object.
class TrailRenderer : public Component {
    ENGINE_COMPONENT(TrailRenderer, Component)

public:
    /// One recorded point.
    struct Point {
        Vec3 position{0.0f}; ///< world position, metres
        float born = 0.0f;   ///< game time in seconds when recorded
    };

    bool emitting = true;                    ///< adds points while true
    float time = 0.6f;                       ///< seconds a point lives
    float minVertexDistance = 0.2f;          ///< metres the object moves before a new point is added
    float startWidth = 0.25f;                ///< metres at the newest point
    float endWidth = 0.0f;                   ///< metres at the oldest point
    Vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f}; ///< at the newest point
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};   ///< at the oldest point
    bool additive = true;                    ///< glowing streak instead of alpha blending

    /// Drops every point.
    void clear() { m_points.clear(); }
    int positionCount() const { return static_cast<int>(m_points.size()); }
    const std::deque<Point>& points() const { return m_points; }
    /// Game time of the latest sample, for the renderer's fade.
    float now() const { return m_now; }

    /// Records the position at game time `now` (lateUpdate calls it) and drops old points.
    void sample(const Vec3& position, float now);

    void onDisable() override { clear(); }
    void lateUpdate() override;

private:
    std::deque<Point> m_points;
    float m_now = 0.0f;
};

} // namespace engine
