#pragma once
// The camera rig that follows the player's car.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Moves its own object behind and above the followed car and turns it to look at the car, easing
/// towards that pose every frame (late, after the cars moved). It follows `target` when set, else
/// the current player car (CarController::current()). At speed the camera sits a little further
/// back and lower, and asks for a wider view (fieldOfViewWidening(); the camera itself, field of
/// view and drawing, is another component on the same object, which a lens component widens).
/// A spring arm keeps the car in sight: when a ray from the car's look point to the camera meets
/// the world (a static or kinematic collider; not triggers, the followed car or the cars and props
/// the simulation moves, which cross the line for a moment only), the camera comes in to just before
/// the hit at once, and goes back out, eased, once the way has been clear for `armHoldTime`.
/// When what it follows changes, or jumps further in a frame than a car drives (placed on a start,
/// put back at a save point), the camera snaps behind it instead of sweeping across the map.
/// Disable it to hold the camera still or hand it to a cutscene; enabled again, it eases back from
/// where the camera is.
class ChaseCamera : public Component {
    ENGINE_COMPONENT(ChaseCamera, Component)
public:
    /// What to follow instead of the current car, when set.
    Ref<GameObject> target;
    /// Metres behind and above the car, and the height on the car it looks at.
    float distance = 6.5f;
    float height = 2.3f;
    float lookHeight = 1.0f;
    /// How fast position and rotation close the gap, 1/s (larger is stiffer).
    float positionDamping = 5.0f;
    float rotationDamping = 8.0f;

    /// The car's speed (m/s) at which the view is widest; below it the change grows with the speed.
    float fastSpeed = 40.0f;
    /// At fastSpeed: metres added behind, metres taken off the height, degrees added to the view.
    float fastExtraDistance = 1.2f;
    float fastHeightDrop = 0.35f;
    float fastFieldOfView = 10.0f;
    /// How fast the speed's effect follows the speed, 1/s (slow, so a bump does not breathe).
    float speedDamping = 1.5f;

    /// Metres kept between the camera and what the arm hit, and the shortest the arm gets.
    float armMargin = 0.4f;
    float armMinLength = 1.0f;
    /// Seconds the way must stay clear before the arm goes back out, and how fast it does, 1/s.
    float armHoldTime = 0.3f;
    float armReturnDamping = 3.0f;

    /// Jumps to the follow pose at once (a respawn, the first frame).
    void snap();
    /// Degrees the rig wants added to the camera's field of view now (0 at a standstill).
    float fieldOfViewWidening() const { return m_speedBlend * fastFieldOfView; }
    /// The point on the followed car the camera looks at; false with nothing to follow.
    bool lookPoint(Vec3& focus) const;

    /// Enabled again, the rig eases on from where the camera stands.
    void onEnable() override;
    /// Snaps behind the car on its first frame, then eases after it every (late) frame.
    void start() override;
    void lateUpdate() override;

private:
    GameObject* followed() const;
    /// 0 .. 1: how far the followed car's speed is towards fastSpeed.
    float speedShare() const;
    /// Where the camera wants to be without obstruction and the point it looks at; false with
    /// nothing to follow.
    bool desiredPose(Vec3& position, Vec3& focus) const;
    /// How far from `focus` towards `wanted` the world leaves room for the camera.
    float clearLength(const Vec3& focus, const Vec3& wanted) const;
    /// Notes what is followed now and where, for telling a placement from a drive next frame.
    void remember();
    /// Places the camera on the arm from `focus` towards the unobstructed `m_free`.
    void place(const Vec3& focus, float rotationBlend);

    Vec3 m_free{0.0f};              ///< the eased position the camera would have with nothing in the way
    float m_arm = 1e9f;             ///< allowed arm length, metres
    float m_clearFor = 0.0f;        ///< seconds the full arm has been clear
    float m_speedBlend = 0.0f;      ///< 0 at a standstill .. 1 at fastSpeed, eased
    bool m_placed = false;          ///< m_free holds a position (after the first snap)
    Ref<GameObject> m_lastFollowed; ///< what the last frame followed
    Vec3 m_lastFollowedAt{0.0f};    ///< where it stood then
    bool m_easingIn = false;        ///< enabled again: the next frame eases from where it stands
};

} // namespace engine
