/*
 * Hands the static type of each vehicle component listed below to the type registry, which finds
 * kinds by name; a new component kind in this module needs its own line here.
 */
#include "engine/vehicle/VehicleKinds.h"

#include "engine/core/Reflection.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarInput.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/SteeringWheel.h"

namespace engine {

void registerVehicleKinds() {
    TypeRegistry::add(AiDriver::staticType());
    TypeRegistry::add(CarController::staticType());
    TypeRegistry::add(CarInput::staticType());
    TypeRegistry::add(ChaseCamera::staticType());
    TypeRegistry::add(MobileControls::staticType());
    TypeRegistry::add(SteeringWheel::staticType());
}

} // namespace engine
