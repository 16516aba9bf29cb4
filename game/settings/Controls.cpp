/*
 * Maps three button operations onto the mobile control mode of VehicleSettings. Each writes the
 * mode and nothing else, whereas the operations of the same names in graphics_chnager also redraw
 * the option looks.
 */
#include "game/settings/Controls.h"

#include "engine/vehicle/VehicleSettings.h"

namespace game {

using engine::VehicleSettings;

ENGINE_REFLECT(Controls) {
    r.op("stering_controller", &Controls::stering_controller);
    r.op("tilt_controller", &Controls::tilt_controller);
    r.op("arrow_controller", &Controls::arrow_controller);
}

void Controls::stering_controller() {
    VehicleSettings::setMobileControlMode(VehicleSettings::kSteeringWheel);
}

void Controls::tilt_controller() {
    VehicleSettings::setMobileControlMode(VehicleSettings::kTilt);
}

void Controls::arrow_controller() {
    VehicleSettings::setMobileControlMode(VehicleSettings::kTouchButtons);
}

} // namespace game
