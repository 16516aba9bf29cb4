/*
 * Keeps the driving settings in one static State that the getters read and the setters change
 * after checking the value. An unknown mode or a non-finite tilt leaves the old value in place,
 * while an out-of-range preset or finite tilt moves to the nearest limit.
 */
#include "engine/vehicle/VehicleSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct State {
    int mobileControlMode = VehicleSettings::kTouchButtons;
    int handlingPreset = VehicleSettings::kSimulation;
    float tiltCentre = 0.0f;
};

State& state() {
    static State s;
    // Initialised on the first call only, so the reset hook, which puts the defaults back, is
    // registered once however often state() runs.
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

float VehicleSettings::tiltCentre() {
    return state().tiltCentre;
}

void VehicleSettings::setTiltCentre(float x) {
    // Must come before the clamp, which would let NaN through and turn infinity into 1.
    if (!std::isfinite(x)) {
        log().warn("tilt centre {} is not a number; keeping {}", x, state().tiltCentre);
        return;
    }
    state().tiltCentre = std::clamp(x, -1.0f, 1.0f);
}

int VehicleSettings::handlingPreset() {
    return state().handlingPreset;
}

void VehicleSettings::setHandlingPreset(int preset) {
    // For example, 7 becomes 4 and -2 becomes 0.
    const int clamped = std::clamp(preset, kSimulation, kFun);
    if (clamped != preset) {
        log().warn("handling preset {} is outside 0..4; using {}", preset, clamped);
    }
    state().handlingPreset = clamped;
}

} // namespace engine
