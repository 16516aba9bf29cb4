#pragma once
// A computer driver for a car: follows waypoints or chases a point or an object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class CarController;
class GameObject;

/// Drives the CarController on its object every physics step by setting its inputs:
/// - along `waypoints` (world positions on the road, driven in order, looping or stopping at the
///   last), or towards a target point or object (which may move), steering by pure pursuit;
/// - at `cruiseSpeed`, slowing for corners ahead, and for the car ahead: a ray ahead (every few steps)
///   and reportObstacle() (the traffic manager) give the gap; it keeps a speed it can stop from
///   before stopDistance, and stops and holds there;
/// - recovering: stuck (pushing but not moving for stuckTime) it reverses for reverseTime with the
///   wheels turned one way, then drives off turned the other way as long before aiming again;
///   flipped (on its side or roof for flipTime) it is set back on its wheels where it lies.
class AiDriver : public Component {
    ENGINE_COMPONENT(AiDriver, Component)
public:
    /// What the driver is doing.
    enum class Mode {
        Idle,         ///< holds the car still
        Waypoints,    ///< follows `waypoints`
        TargetPoint,  ///< drives to `targetPoint`
        TargetObject, ///< drives to `targetObject` wherever it goes
    };

    /// What it does now (the setters below choose it).
    Mode mode = Mode::Idle;
    /// The road to follow (world positions) and whether it closes into a loop.
    std::vector<Vec3> waypoints;
    bool loopWaypoints = true;
    /// Index of the waypoint being driven to.
    int currentWaypoint = 0;
    /// The destination in TargetPoint mode, and the object chased in TargetObject mode.
    Vec3 targetPoint{0.0f};
    Ref<GameObject> targetObject;

    /// Wanted speed on the straight, and through a right-angle corner, km/h.
    float cruiseSpeed = 60.0f;
    float cornerSpeed = 25.0f;
    /// Within this distance (metres) of a target or the last waypoint it counts as arrived.
    float arriveDistance = 5.0f;
    /// Brake to a stop at the target (else drive on into it: a pursuer rams).
    bool stopAtTarget = false;
    /// A waypoint counts as passed within this distance, metres.
    float waypointRadius = 4.0f;
    /// The gap (metres) it stops at behind what is ahead, and the braking (m/s²) it plans with:
    /// it never drives faster than it could stop in the gap left.
    float stopDistance = 6.0f;
    float followDeceleration = 3.5f;
    /// Look ahead with a ray, how far (metres) and every how many steps (0: never).
    bool sensorEnabled = true;
    float sensorRange = 40.0f;
    int sensorInterval = 5;
    /// Where the ray starts, in the car's axes (its front bumper).
    Vec3 sensorOffset{0.0f, 0.2f, 2.2f};
    /// Recovery timings, seconds.
    float stuckTime = 3.0f;
    float reverseTime = 1.5f;
    float flipTime = 3.0f;

    /// True once the target or the last waypoint is reached (cleared by a new target).
    bool reachedTarget = false;
    /// The gap to what is ahead as last judged, metres (sensorRange or more: clear road).
    float obstacleDistance = 1e9f;
    /// Times the car was set back on its wheels or reversed out of trouble.
    int recoveries = 0;

    /// Follows `points` (world positions), driving to `startAt` first, or (-1) to the end of the
    /// stretch nearest the car that runs the way it faces.
    void setWaypoints(std::vector<Vec3> points, bool loop, int startAt = -1);
    /// Drives to a fixed point.
    void setTargetPoint(const Vec3& point);
    /// Drives to an object, following it as it moves.
    void setTargetObject(GameObject* object);
    /// Stops and holds the car (Idle).
    void stop();
    /// Someone who knows the road reports something `distance` metres ahead for this step.
    void reportObstacle(float distance);

    /// Drives every physics step; disabled, it lets go of the pedals and the wheel.
    void fixedUpdate() override;
    void onDisable() override;

private:
    CarController* car() const;
    bool aimPoint(const Vec3& position, float lookahead, Vec3& aim, float& speedLimit);
    void startAtNearestWaypoint();
    float sense(const CarController& car);
    void recoverFlip(CarController& car);

    mutable Ref<CarController> m_car; ///< found once, looked up again if it goes
    Vec3 m_lastTarget{0.0f};          ///< where the target object was last step, for its speed
    bool m_hasLastTarget = false;
    float m_reported = 1e9f;
    float m_sensed = 1e9f;
    float m_stuckFor = 0.0f;
    float m_reversingFor = 0.0f;
    float m_detourFor = 0.0f;
    float m_side = 1.0f;
    float m_flippedFor = 0.0f;
    int m_stepCounter = 0;
    bool m_needStart = false;
};

} // namespace engine
