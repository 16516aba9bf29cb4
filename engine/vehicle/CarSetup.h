#pragma once
// What a car built by buildCar looks like to the physics: body, wheels, engine.
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/vehicle/CarController.h"

#include <string>

namespace engine {

/// The make-up of one car. The defaults are a 1200 kg hatchback that reaches 100 km/h in about
/// seven seconds. Positions are in the car root's axes; the root is the centre of mass, about
/// rideHeight() above the road when the car stands.
struct CarSetup {
    /// The root's name and tag.
    std::string name = "Car";
    std::string tag = "Untagged";
    /// kg.
    float mass = 1200.0f;
    /// The body's box collider: full size and centre.
    Vec3 bodySize{1.8f, 1.3f, 4.2f};
    Vec3 bodyCenter{0.0f, 0.3f, 0.0f};
    /// Wheel radius, metres.
    float wheelRadius = 0.34f;
    /// Half the distance between the left and right wheels; the axles' forward positions; the wheel
    /// centres' height with the springs at rest length.
    float halfTrack = 0.78f;
    float frontAxle = 1.3f;
    float rearAxle = -1.3f;
    float wheelHeight = -0.29f;
    /// Copied to the CarController (see its fields for units).
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30.0f;
    float maxspeed = 180.0f;
    float engineForce = 6500.0f;
    float enginePower = 110000.0f;
    float brakeForce = 11000.0f;
    DriveType driveType = DriveType::Rear;
    /// Adds a CarInput (the player's car; it becomes CarController::current() when enabled).
    bool playerInput = false;

    /// Height of the root above flat road with the car standing on its wheels, metres.
    float rideHeight() const;

    ENGINE_RECORD(CarSetup)
};

} // namespace engine
