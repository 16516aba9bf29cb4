/*
 * Each frame turns the object part of the way towards its waypoint, tests for arrival, then steps
 * towards whichever waypoint is current after that test. An arrival raises the index, and
 * UpdateTargetWaypoint() turns the index into a target, returning to 0 past the end. Nothing moves
 * until start() has accepted the path and set m_ready.
 */
#include "game/world/WaypointController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_REFLECT(WaypointController) {
    r.field("waypoints", &WaypointController::waypoints);
    r.field("targetWaypointIndex", &WaypointController::targetWaypointIndex);
    r.field("targetWaypoint", &WaypointController::targetWaypoint);
    r.field("lastWaypointIndex", &WaypointController::lastWaypointIndex);
    r.field("minDistance", &WaypointController::minDistance);
    r.field("movementSpeed", &WaypointController::movementSpeed);
    r.field("rotationSpeed", &WaypointController::rotationSpeed);
    r.op("UpdateTargetWaypoint", &WaypointController::UpdateTargetWaypoint);
    r.op("CheckDistanceToWaypoint", &WaypointController::CheckDistanceToWaypoint);
}

void WaypointController::start() {
    // The cast comes before the subtraction, so an empty path gives -1 instead of wrapping round
    // as an unsigned size would.
    lastWaypointIndex = static_cast<int>(waypoints.size()) - 1;
    if (waypoints.empty() || targetWaypointIndex < 0 || targetWaypointIndex > lastWaypointIndex) {
        engine::log().warn(
            "WaypointController on '{}': start index {} is outside its {} waypoints; it stays put",
            gameObject().path(), targetWaypointIndex, waypoints.size());
        return;
    }
    targetWaypoint = waypoints[static_cast<size_t>(targetWaypointIndex)];
    m_ready = true;
}

void WaypointController::update() {
    if (!m_ready || !targetWaypoint) {
        return;
    }
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    const engine::Vec3 position = t.position();
    const engine::Vec3 direction = targetWaypoint->transform().position() - position;
    // Standing on the waypoint gives no direction to face; keep the heading rather than snap to none.
    if (glm::dot(direction, direction) > 1e-12f) {
        // The weight is a share of the remaining angle: 2 per second over a 0.02 s frame turns 4%
        // of it, so the turn slows as the heading lines up.
        t.setRotation(engine::slerp(t.rotation(), engine::lookRotation(direction), rotationSpeed * dt));
    }
    // This may change targetWaypoint or set it to null, so it is tested again and its position
    // read afresh below.
    CheckDistanceToWaypoint(glm::length(direction));
    if (!targetWaypoint) {
        return;
    }
    const engine::Vec3 target = targetWaypoint->transform().position();
    const engine::Vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    const float step = movementSpeed * dt;
    // At speed 5 and 0.02 s the step is 0.1: from 2 away it covers 5% of the vector, from 0.05
    // away it lands exactly on the target instead of overshooting. The zero test prevents a
    // division by zero even if a negative speed makes step negative.
    t.setPosition(distance <= step || distance <= 0.0f ? target : position + toTarget * (step / distance));
}

void WaypointController::UpdateTargetWaypoint() {
    // With 4 waypoints the last index is 3, so 4 wraps to 0.
    if (targetWaypointIndex > lastWaypointIndex) {
        targetWaypointIndex = 0;
    }
    // Checked against the real size because lastWaypointIndex was taken in start(); if the path
    // has since shrunk, the target becomes null and update() stands still.
    if (targetWaypointIndex < 0 || targetWaypointIndex >= static_cast<int>(waypoints.size())) {
        targetWaypoint = nullptr;
        return;
    }
    targetWaypoint = waypoints[static_cast<size_t>(targetWaypointIndex)];
}

void WaypointController::CheckDistanceToWaypoint(float currentDistance) {
    // One call advances by at most one waypoint, so waypoints closer together than minDistance are
    // passed one per frame.
    if (currentDistance <= minDistance) {
        ++targetWaypointIndex;
        UpdateTargetWaypoint();
    }
}

} // namespace game
