#pragma once
// One lane of city traffic: a loop (or line) of points on the road that traffic cars follow.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

/// A lane. Its points are `points` in this object's axes, or, when that list is empty, the
/// positions of its child objects in child order (level designers place markers). Cars drive the
/// points in order at up to `speedLimit`, back to the first when `loop`.
class TrafficLane : public Component {
    ENGINE_COMPONENT(TrafficLane, Component)
public:
    /// The lane's points in this object's axes (empty: the children's positions).
    std::vector<Vec3> points;
    /// Whether the last point leads back to the first.
    bool loop = true;
    /// km/h.
    float speedLimit = 50.0f;

    /// The lane's points in world space (fewer than two: not a usable lane).
    std::vector<Vec3> worldPoints() const;
    /// Length of the lane in metres (the closing segment included when it loops).
    float length() const;
    /// The point `distance` metres along the lane from its first point, and the lane's direction
    /// there (a loop wraps round). `segment` receives the index of the point ahead.
    Vec3 pointAt(float distance, Vec3* direction = nullptr, int* segment = nullptr) const;
    /// Shortest distance on the ground from `p` to the lane.
    float distanceTo(const Vec3& p) const;

    /// Every lane enabled on a shown object, in the order they were enabled (any world). Kept by the
    /// lanes themselves, so spawners never walk the scene.
    static const std::vector<TrafficLane*>& enabledLanes();

    /// Keep enabledLanes() up to date.
    void onEnable() override;
    void onDisable() override;
    ~TrafficLane() override;
};

} // namespace engine
