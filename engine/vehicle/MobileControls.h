#pragma once
// The on-screen driving controls: throttle, brake, left, right and handbrake buttons, and the
// steering wheel, shown to suit the mobile-control mode.
#include "engine/core/Component.h"

namespace engine {

class Button;
class GameObject;
class SteeringWheel;
class World;

/// Sits on the controls' canvas and names its buttons. Every frame it shows the left and right
/// buttons in touch-button mode and the steering wheel in wheel mode (neither in tilt mode: the
/// phone's tilt steers). CarInput reads it. A button's pressed state can be forced by code (the boost
/// holds the throttle).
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

    /// 1 while the button is pressed, else 0 (a missing button reads 0).
    float throttle() const;
    float brake() const;
    float handbrake() const;
    /// Steering from the left and right buttons: -1, 0 or 1.
    float buttonSteer() const;

    /// The on-screen controls enabled most recently (on a shown object), or null.
    static MobileControls* current();

    /// Shows the steering of the current mode every frame; enabled it becomes current().
    void update() override;
    void onEnable() override;
    void onDisable() override;

    /// Builds a canvas "Mobile Controls" (sort order 10) with the five buttons and the wheel laid out
    /// on the reference canvas, and this component on it wired to them. Every button lets go of a
    /// finger that slides off it; the two steering buttons also take a finger that slides onto them
    /// (the pedals do not); the wheel holds its finger wherever it goes.
    static MobileControls* build(World& world);

private:
    void showForMode(int mode);
    int m_shownMode = -1;
};

} // namespace engine
