#pragma once
// The on-screen driving controls: throttle, brake, left, right and handbrake buttons, the steering
// wheel and the tilt hint, shown to suit the mobile-control mode.
#include "engine/core/Component.h"

namespace engine {

class Button;
class GameObject;
class SteeringWheel;
class World;

/// Sits on the controls' canvas and names its buttons. Every frame it shows the left and right
/// buttons in touch-button mode, the steering wheel in wheel mode and the tilt hint in tilt mode
/// (where the phone's tilt steers). CarInput reads it. A button's pressed state can be forced by code (the
/// boost holds the throttle).
class MobileControls : public Component {
    ENGINE_COMPONENT(MobileControls, Component)
public:
    /// The controls' widgets; any may be unset (it then reads as released).
    Ref<Button> throttleButton;
    Ref<Button> brakeButton;
    Ref<Button> leftButton;
    Ref<Button> rightButton;
    Ref<Button> handbrakeButton;
    Ref<SteeringWheel> steeringWheel;
    /// The tilt-steering hint (a tilting phone, a line of text and the calibrate button), shown in
    /// tilt mode only; may be unset.
    Ref<GameObject> tiltHint;

    /// 1 while the button is pressed, else 0 (a missing button reads 0).
    float throttle() const;
    float brake() const;
    float handbrake() const;
    /// Steering from the left and right buttons: -1, 0 or 1.
    float buttonSteer() const;

    /// Takes the phone's tilt now (Input's sideways acceleration) as straight ahead for tilt steering
    /// (VehicleSettings::setTiltCentre); the hint's calibrate button calls it.
    void calibrateTilt();

    /// Gives a boost button (an Image and a Button, with a Label, as the scenes build it) the nitro
    /// bottle, its label beside or under it, and the pressed look of the other controls.
    static void dressNitroButton(World& world, Button& button);

    /// The on-screen controls enabled most recently (on a shown object), or null.
    static MobileControls* current();

    /// Shows the steering of the current mode every frame; enabled it becomes current().
    void update() override;
    void onEnable() override;
    void onDisable() override;

    /// Builds a canvas "Mobile Controls" (sort order 10) with the five buttons, the wheel and the tilt
    /// hint laid out on the reference canvas, and this component on it wired to them. Each control
    /// shows its picture (ControlPictures) and, while held, lights up (its pressed colour) and shows
    /// its child "Pressed" glow (PressedLook). Every button lets go of a finger that slides off it;
    /// the two steering buttons also take a finger that slides onto them (the pedals do not); the
    /// wheel holds its finger wherever it goes.
    static MobileControls* build(World& world);

private:
    void showForMode(int mode);
    int m_shownMode = -1;
};

} // namespace engine
