#pragma once
// The camera rig that follows the player's car.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Moves its own object behind and above the followed car and turns it to look at the car, easing
/// towards that pose every frame (late, after the cars moved). It follows `target` when set, else
/// the current player car (CarController::current()). The camera itself (field of view, drawing)
/// is another component on the same object. Disable it to hold the camera still or hand it to a
/// cutscene; enabled again, it eases back from where the camera is.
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

    /// Jumps to the follow pose at once (a respawn, the first frame).
    void snap();

    /// Snaps behind the car on its first frame, then eases after it every (late) frame.
    void start() override;
    void lateUpdate() override;

private:
    GameObject* followed() const;
    /// Where the camera wants to be and the point it looks at; false with nothing to follow.
    bool desiredPose(Vec3& position, Vec3& focus) const;
};

} // namespace engine
