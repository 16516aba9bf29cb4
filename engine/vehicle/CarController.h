#pragma once
// A drivable car on Bullet's raycast vehicle: engine, brakes, steering, handbrake, boost.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/vehicle/HandlingPreset.h"

#include <array>
#include <functional>
#include <memory>

class btRaycastVehicle;

namespace engine {

class GameObject;
class Rigidbody;
class VehicleRaycaster;

/// Which wheels the engine drives.
enum class DriveType {
    Front, ///< front-wheel drive
    Rear,  ///< rear-wheel drive (drifts with power)
    All,   ///< all four
};

/// The car controller. Sits on the car's root object next to its Rigidbody; the four wheels are
/// suspension rays hanging from `wheelPositions` (FL, FR, RL, RR, in the root's axes). Every physics
/// step it turns the inputs (set by CarInput for the player, AiDriver for computer cars) into drive,
/// brake and steering, applies the handling preset's aids and enforces the top speed; every frame it
/// places the wheel objects for drawing.
///
/// Inputs: throttle 0..1, brake 0..1 (held at a standstill it reverses), steer -1 (left) .. 1
/// (right), handbrake 0..1 (locks and loosens the rear wheels). Without `canControl` the inputs are
/// ignored and the brakes held; without `engineRunning` there is no drive and the car coasts.
/// Disabling the component keeps the car on its wheels, coasting with centred steering.
class CarController : public Component {
    ENGINE_COMPONENT(CarController, Component)
public:
    /// A car with the default make-up (buildCar sets it from a CarSetup).
    CarController();
    ~CarController() override;

    /// The player's car (what the chase camera follows and the boost drives), or null. Set by
    /// CarInput when it is enabled, or by setCurrent; reads null once that car is destroyed.
    static CarController* current();
    static void setCurrent(CarController* car);

    // ---- driving state ----
    /// Top speed in km/h: drive fades out just below it and the car is never faster on its own.
    float maxspeed = 180.0f;
    /// Off: no drive force; the car rolls on and slows by itself.
    bool engineRunning = true;
    /// Off: inputs are ignored and the brakes are held.
    bool canControl = true;
    /// The driver's inputs (see the class comment); values outside their range are clamped.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;

    /// Speed in km/h (the body's speed in m/s × 3.6, never negative).
    float speed() const;
    /// Sets the body's velocity to `kmh` along the car's forward axis (tests, scripted starts).
    void setSpeed(float kmh);
    /// Speed along the car's forward axis in km/h (negative when reversing).
    float forwardSpeed() const;
    /// True while at least one wheel touches the ground.
    bool isGrounded() const;
    /// Steering angle of the front wheels now, degrees (positive right).
    float steerAngle() const { return m_steerAngle; }
    /// The largest steering angle at the current speed, degrees.
    float maxSteerAngleNow() const;
    /// Distance between the front and rear axles, metres.
    float wheelbase() const;

    // ---- boost ----
    /// Nitrous left, 0..1.
    float nitrousAmount = 1.0f;
    /// Extra forward drive while boosting, newtons.
    float boostForce = 6000.0f;
    /// Nitrous spent per second of boosting, and refilled per second when not boosting.
    float nitrousDrainPerSecond = 0.25f;
    float nitrousRefillPerSecond = 0.05f;
    /// Called once per frame while the player boosts (the boost button): spends nitrous for `dt`
    /// seconds and pushes the car forward with boostForce until the frame after the last call. With
    /// no nitrous left it does nothing.
    void boost(float dt);
    /// True from a boost() call until the first frame without one.
    bool isBoosting() const { return m_boosting; }
    /// The boost sound's switch: called with true when a boost starts and false when it ends.
    std::function<void(bool boosting)> onBoostSound;

    // ---- the car's make-up (set before it first drives; read when the vehicle is built) ----
    /// Wheel centres with the suspension at rest length, in the root's axes: FL, FR, RL, RR.
    std::array<Vec3, 4> wheelPositions{Vec3(-0.78f, -0.29f, 1.3f), Vec3(0.78f, -0.29f, 1.3f),
                                       Vec3(-0.78f, -0.29f, -1.3f), Vec3(0.78f, -0.29f, -1.3f)};
    /// Objects drawn as the wheels (FL, FR, RL, RR); placed every frame. May be unset.
    std::array<Ref<GameObject>, 4> wheels;
    /// Wheel radius and spring rest length, metres.
    float wheelRadius = 0.34f;
    float suspensionRestLength = 0.3f;
    /// Spring rate per kg of car (Bullet's convention), and the damping on compression and rebound.
    float suspensionStiffness = 30.0f;
    float suspensionCompression = 3.0f;
    float suspensionRelaxation = 4.0f;
    /// Largest spring force of one wheel, newtons; how far a wheel travels from rest, metres.
    float maxSuspensionForce = 60000.0f;
    float suspensionTravel = 0.2f;
    /// Which wheels the engine drives.
    DriveType driveType = DriveType::Rear;
    /// Largest drive force (newtons) and engine power (watts): drive is the smaller of the force
    /// and power / speed.
    float engineForce = 6500.0f;
    float enginePower = 110000.0f;
    /// Braking force of all wheels together, and of the handbrake on the rear wheels, newtons.
    float brakeForce = 11000.0f;
    float handbrakeForce = 6000.0f;
    /// Top speed in reverse, km/h.
    float maxReverseSpeed = 25.0f;
    /// Air drag (newtons per (m/s)²) and rolling resistance (share of the car's weight).
    float aeroDrag = 0.4f;
    float rollingResistance = 0.015f;
    /// Engine braking with the throttle released, newtons.
    float engineBraking = 500.0f;
    /// The handling preset to use; -1 follows the global VehicleSettings::handlingPreset().
    int handlingOverride = -1;

    /// The car's body, or null when the object has none.
    Rigidbody* rigidbody() const;
    /// The handling in force now.
    const HandlingPreset& handling() const { return m_handling; }

    /// Drives every physics step, places the wheels and settles the boost every frame; disabled it
    /// lets the car roll to rest on its wheels; destroyed it takes its vehicle out of the physics.
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void ensureVehicle();
    void releaseVehicle();
    void applyHandling();
    void placeWheels();

    mutable Ref<Rigidbody> m_body; ///< found once, looked up again if it goes
    std::unique_ptr<VehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
    HandlingPreset m_handling;
    int m_appliedPreset = -1;
    float m_steerAngle = 0.0f;
    bool m_boosting = false;
    int64_t m_lastBoostFrame = -1;
    bool m_warnedNoBody = false;
};

} // namespace engine
