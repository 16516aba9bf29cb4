#pragma once
// The player's hands on the car: keyboard, game controller and the on-screen controls.
#include "engine/core/Component.h"

namespace engine {

class CarController;
class MobileControls;

/// Reads the active control sources every physics step and sets the CarController on its object:
/// - keyboard: Up/W throttle, Down/S brake and reverse, Left/A and Right/D steer, Space handbrake;
/// - game controller (SDL's mapping): left stick steers, right trigger throttle, left trigger brake,
///   X or the right shoulder handbrake;
/// - the on-screen controls (MobileControls): the pedal and handbrake buttons always; steering by the
///   mobile-control mode: touch buttons (0), the phone's tilt (1, from the calibrated centre,
///   VehicleSettings::tiltCentre) or the steering wheel (2).
/// The strongest pedal wins; steering comes from the keyboard, else the stick, else the screen.
/// When enabled it makes its car the current player car.
class CarInput : public Component {
    ENGINE_COMPONENT(CarInput, Component)
public:
    /// The on-screen controls; when unset, those enabled most recently (MobileControls::current()).
    Ref<MobileControls> mobileControls;
    bool useKeyboard = true;
    bool useGameController = true;
    /// Steering per g of sideways tilt, and the tilt ignored around level.
    float tiltSensitivity = 2.5f;
    float tiltDeadZone = 0.05f;
    /// Stick travel ignored around the centre.
    float stickDeadZone = 0.15f;

    /// Enabled it makes its car current; every physics step it sets the car's inputs; disabled it
    /// releases them.
    void onEnable() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    MobileControls* controls() const;
    CarController* car() const;
    mutable Ref<CarController> m_car;
};

} // namespace engine
