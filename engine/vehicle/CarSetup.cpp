/*
 * Registers each car setting with reflection under its member's name, and works out from wheel
 * size, wheel position and spring stiffness how high the root stands.
 */
#include "engine/vehicle/CarSetup.h"

namespace engine {

ENGINE_REFLECT_RECORD(CarSetup) {
    r.field("name", &CarSetup::name);
    r.field("tag", &CarSetup::tag);
    r.field("mass", &CarSetup::mass);
    r.field("bodySize", &CarSetup::bodySize);
    r.field("bodyCenter", &CarSetup::bodyCenter);
    r.field("wheelRadius", &CarSetup::wheelRadius);
    r.field("halfTrack", &CarSetup::halfTrack);
    r.field("frontAxle", &CarSetup::frontAxle);
    r.field("rearAxle", &CarSetup::rearAxle);
    r.field("wheelHeight", &CarSetup::wheelHeight);
    r.field("suspensionRestLength", &CarSetup::suspensionRestLength);
    r.field("suspensionStiffness", &CarSetup::suspensionStiffness);
    r.field("maxspeed", &CarSetup::maxspeed);
    r.field("engineForce", &CarSetup::engineForce);
    r.field("enginePower", &CarSetup::enginePower);
    r.field("brakeForce", &CarSetup::brakeForce);
    r.field("driveType", &CarSetup::driveType);
    r.field("playerInput", &CarSetup::playerInput);
}

float CarSetup::rideHeight() const {
    // Each spring carries a quarter of the car: it sits g / (4 k) below rest length.
    const float sag = 9.81f / (4.0f * suspensionStiffness);
    // Sag moves the wheel centres up towards the root, so it is added to wheelHeight. With the
    // defaults it is 9.81 / 120 = 0.082, giving 0.34 - (-0.29 + 0.082), about 0.548 m.
    return wheelRadius - (wheelHeight + sag);
}

} // namespace engine
