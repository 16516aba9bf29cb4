#pragma once
// The on-screen steering wheel: drag it round to steer.
#include "engine/ui/Control.h"

namespace engine {

/// A round interface control. A pointer that goes down on it turns it as it moves round the
/// widget's centre (clockwise on screen is right); let go, it springs back to the middle. value() is
/// the steering, -1 (full left) .. 1 (full right). The object's local rotation about Z follows the
/// wheel, and so does every widget's drawn `rotation` on it, so a picture on it turns with it.
class SteeringWheel : public Control {
    ENGINE_COMPONENT(SteeringWheel, Control)
public:
    /// Wheel rotation for full lock, degrees.
    float maxAngle = 180.0f;
    /// How fast the released wheel returns to the middle, degrees per second of unscaled time.
    float returnSpeed = 540.0f;
    /// Shown while a pointer holds the wheel (its pressed glow), hidden otherwise; may be unset.
    Ref<GameObject> highlight;

    /// Current rotation in degrees, positive clockwise on screen.
    float angle() const { return m_angle; }
    /// Steering, -1..1.
    float value() const;
    /// True while a pointer holds the wheel.
    bool held() const { return m_held; }

    /// Springs back while released; disabled, it lets go and centres.
    void update() override;
    void onDisable() override;

protected:
    void pointerPressed(Vec2 canvasPoint, bool first) override;
    void pointerDragged(Vec2 canvasPoint) override;
    void pointerReleased(Vec2 canvasPoint, bool last, PointerRelease how) override;

private:
    float pointerAngle(Vec2 canvasPoint) const;
    void showAngle();
    void setHeld(bool held);

    float m_angle = 0.0f;
    float m_lastPointerAngle = 0.0f;
    bool m_held = false;
};

} // namespace engine
