#pragma once
// Moves a prop (a bus, a boat, a scripted car) along a loop of waypoints at a steady speed,
// turning towards each one with an eased turn.
#include "engine/core/Component.h"

#include <vector>

namespace game {

class WaypointController : public engine::Component {
    ENGINE_COMPONENT(WaypointController, engine::Component)

    std::vector<engine::Ref<engine::GameObject>> waypoints; ///< the path, visited in order, then again
    int targetWaypointIndex = 0;                            ///< the waypoint headed for
    engine::Ref<engine::GameObject> targetWaypoint;         ///< set when it starts and at each arrival
    int lastWaypointIndex = 0;                              ///< waypoints.size() - 1, set when it starts
    float minDistance = 0.1f;                               ///< arrival radius, metres
    float movementSpeed = 5.0f;                             ///< metres per second
    float rotationSpeed = 2.0f;                             ///< turn weight per second

    /// Takes the path. An empty path, or a start index outside it, is logged and the mover stays put.
    void start() override;
    /// Turn towards the target, switch target on arrival, then move towards the (new) target.
    void update() override;
    /// Moves on to the next waypoint, wrapping to the first after the last.
    void UpdateTargetWaypoint();
    /// The arrival test of one frame for a given distance: within minDistance moves on.
    void CheckDistanceToWaypoint(float currentDistance);

private:
    bool m_ready = false;
};

} // namespace game
