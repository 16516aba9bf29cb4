/*
 * Registers a car's settings with reflection by name and derives the root's standing height from
 * its wheels and springs.
 */
#include "engine/vehicle/CarSpec.h"

namespace engine {

ENGINE_REFLECT_RECORD(CarSpec) {
    r.field("name", &CarSpec::name);
    r.field("tag", &CarSpec::tag);
    r.field("mass", &CarSpec::mass);
    r.field("bodySize", &CarSpec::bodySize);
    r.field("bodyCenter", &CarSpec::bodyCenter);
    r.field("wheelRadius", &CarSpec::wheelRadius);
    r.field("halfTrack", &CarSpec::halfTrack);
    r.field("frontAxle", &CarSpec::frontAxle);
    r.field("rearAxle", &CarSpec::rearAxle);
    r.field("wheelHeight", &CarSpec::wheelHeight);
    r.field("suspensionRestLength", &CarSpec::suspensionRestLength);
    r.field("suspensionStiffness", &CarSpec::suspensionStiffness);
    r.field("maxspeed", &CarSpec::maxspeed);
    r.field("engineForce", &CarSpec::engineForce);
    r.field("enginePower", &CarSpec::enginePower);
    r.field("brakeForce", &CarSpec::brakeForce);
    r.field("driveType", &CarSpec::driveType);
    r.field("playerInput", &CarSpec::playerInput);
}

float CarSpec::rideHeight() const {
    // Each spring carries a quarter of the car: it sits g / (4 k) below rest length.
    const float sag = 9.81f / (4.0f * suspensionStiffness);
    // Mass is absent because the formula treats stiffness as per unit of mass; it must be above
    // zero, being a divisor. Stiffness 20, radius 0.3 and wheelHeight -0.25 give a sag of 0.123
    // and a height of 0.427.
    return wheelRadius - (wheelHeight + sag);
}

} // namespace engine
