#pragma once
// The menu camera's orbit: a drag on open screen space turns the view around the car on show.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// Orbits its object (a camera) around `target`. When enabled it takes its distance, height angle
/// and heading from where the camera stands, so turning it on never makes the view jump. While a
/// finger (or the mouse) that went down on no interface control drags sideways, the heading follows
/// it; otherwise the view drifts round at `idleSpin`.
class MenuOrbitCamera : public engine::Component {
    ENGINE_COMPONENT(MenuOrbitCamera, engine::Component)

    engine::Ref<engine::GameObject> target;      ///< the point looked at (the turntable)
    engine::Vec3 targetOffset{0.0f, 0.7f, 0.0f}; ///< looked-at point above the target, metres
    float dragDegreesPerPixel = 0.3f;            ///< heading change per canvas pixel dragged
    float idleSpin = 6.0f;                       ///< degrees per second while nobody drags
    float minPitch = 5.0f;                       ///< lowest height angle, degrees
    float maxPitch = 40.0f;                      ///< highest height angle, degrees

    /// Current orbit: heading and height angle in degrees, distance in metres.
    float yaw = 0.0f;
    float pitch = 15.0f;
    float distance = 7.0f;

    void onEnable() override;
    void lateUpdate() override;

private:
    engine::Vec3 focus() const;
    void place();

    int m_dragId = -1;
    engine::Vec2 m_lastPoint{0.0f};
};

} // namespace game
