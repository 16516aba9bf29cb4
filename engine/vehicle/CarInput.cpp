/*
 * Merges every input source into one throttle, brake, handbrake and steer value per physics step.
 * The values start at zero each step, sources are read in a fixed order, and the results are
 * written to the controller together at the end, so whatever else set those inputs is overwritten.
 * Pedals take the largest value, while steering passes to a later source only if the earlier ones
 * left it at exactly zero.
 */
#include "engine/vehicle/CarInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float key(const Input& in, SDL_Keycode a, SDL_Keycode b) {
    return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f;
}

// Rescales what lies beyond the zone so output starts at 0 at its edge instead of jumping, and
// full travel still gives 1. With zone 0.15, an input of -0.575 gives -(0.425 / 0.85) = -0.5. The
// zone must stay below 1.
float deadZone(float v, float zone) {
    const float a = std::abs(v);
    if (a <= zone) {
        return 0.0f;
    }
    return std::copysign((a - zone) / (1.0f - zone), v);
}

} // namespace

ENGINE_REFLECT(CarInput) {
    r.field("mobileControls", &CarInput::mobileControls);
    r.field("useKeyboard", &CarInput::useKeyboard);
    r.field("useGameController", &CarInput::useGameController);
    r.field("tiltSensitivity", &CarInput::tiltSensitivity);
    r.field("tiltDeadZone", &CarInput::tiltDeadZone);
    r.field("stickDeadZone", &CarInput::stickDeadZone);
}

// A null cached reference triggers a new lookup on each call, so a controller added after this
// component is still found.
CarController* CarInput::car() const {
    CarController* c = m_car.get();
    if (c == nullptr) {
        c = gameObject().getComponent<CarController>();
        m_car = c;
    }
    return c;
}

void CarInput::onEnable() {
    if (CarController* c = car()) {
        CarController::setCurrent(c);
    }
}

// An assigned but inactive object yields null; it does not fall back to the current one.
MobileControls* CarInput::controls() const {
    MobileControls* c = mobileControls ? mobileControls.get() : MobileControls::current();
    return (c && c->isActiveAndEnabled()) ? c : nullptr;
}

void CarInput::fixedUpdate() {
    CarController* c = car();
    if (c == nullptr) {
        return;
    }
    const Input& in = Input::current();
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    float steer = 0.0f;
    if (useKeyboard) {
        throttle = key(in, SDLK_UP, SDLK_w);
        brake = key(in, SDLK_DOWN, SDLK_s);
        handbrake = in.getKey(SDLK_SPACE) ? 1.0f : 0.0f;
        // Opposite keys cancel to exactly 0, which lets the stick or screen steer.
        steer = key(in, SDLK_RIGHT, SDLK_d) - key(in, SDLK_LEFT, SDLK_a);
    }
    if (useGameController) {
        throttle = std::max(throttle, in.controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        brake = std::max(brake, in.controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        if (in.controllerButton(SDL_CONTROLLER_BUTTON_X) ||
            in.controllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
            handbrake = 1.0f;
        }
        if (steer == 0.0f) {
            steer = deadZone(in.controllerAxis(SDL_CONTROLLER_AXIS_LEFTX), stickDeadZone);
        }
    }
    if (MobileControls* screen = controls()) {
        throttle = std::max(throttle, screen->throttle());
        brake = std::max(brake, screen->brake());
        handbrake = std::max(handbrake, screen->handbrake());
        if (steer == 0.0f) {
            switch (VehicleSettings::mobileControlMode()) {
            case VehicleSettings::kTouchButtons:
                steer = screen->buttonSteer();
                break;
            // With the default settings, a tilt 0.24 past the centre becomes 0.19 / 0.95 = 0.2,
            // then 0.5 after sensitivity; full lock comes at about 0.43.
            case VehicleSettings::kTilt:
                // Landscape phone: tilting it like a wheel moves gravity along the device's x axis,
                // measured from the tilt the player calibrated as straight ahead.
                steer =
                    std::clamp(deadZone(in.acceleration().x - VehicleSettings::tiltCentre(), tiltDeadZone) *
                                   tiltSensitivity,
                               -1.0f, 1.0f);
                break;
            case VehicleSettings::kSteeringWheel:
                // Without an active wheel, steer stays 0 and the car runs straight.
                if (screen->steeringWheel && screen->steeringWheel->isActiveAndEnabled()) {
                    steer = screen->steeringWheel->value();
                }
                break;
            default:
                break;
            }
        }
    }
    c->throttleInput = throttle;
    c->brakeInput = brake;
    c->handbrakeInput = handbrake;
    c->steerInput = std::clamp(steer, -1.0f, 1.0f);
}

// The controller keeps the last values written, so without this a pedal held at that moment would
// stay pressed.
void CarInput::onDisable() {
    if (CarController* c = car()) {
        c->throttleInput = c->brakeInput = c->handbrakeInput = c->steerInput = 0.0f;
    }
}

} // namespace engine
