#include "engine/vehicle/VehicleSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    int mobileControlMode = VehicleSettings::kTouchButtons;
    int handlingPreset = VehicleSettings::kSimulation;
};

State& state() {
    static State s;
    static const bool registered = [] {
        ProcessState::onReset([] { s = State{}; });
        return true;
    }();
    (void)registered;
    return s;
}

} // namespace

int VehicleSettings::mobileControlMode() {
    return state().mobileControlMode;
}

void VehicleSettings::setMobileControlMode(int mode) {
    if (mode < kTouchButtons || mode > kSteeringWheel) {
        log().warn("mobile-control mode {} is not 0 (buttons), 1 (tilt) or 2 (wheel); keeping {}", mode,
                   state().mobileControlMode);
        return;
    }
    state().mobileControlMode = mode;
}

int VehicleSettings::handlingPreset() {
    return state().handlingPreset;
}

void VehicleSettings::setHandlingPreset(int preset) {
    const int clamped = std::clamp(preset, kSimulation, kFun);
    if (clamped != preset) {
        log().warn("handling preset {} is outside 0..4; using {}", preset, clamped);
    }
    state().handlingPreset = clamped;
}

} // namespace engine
