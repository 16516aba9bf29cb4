/*
 * Compares its parent with the current player car every frame and moves over only when they
 * differ, so a change of car is picked up by itself.
 */
#include "game/world/FollowPlayerCar.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/CarController.h"

namespace game {

ENGINE_REFLECT(FollowPlayerCar) {
    r.field("localPosition", &FollowPlayerCar::localPosition);
    r.field("localEuler", &FollowPlayerCar::localEuler);
}

void FollowPlayerCar::lateUpdate() {
    engine::CarController* car = engine::CarController::current();
    if (car == nullptr || gameObject().parent() == &car->gameObject()) {
        return;
    }
    gameObject().setParent(&car->gameObject(), false);
    // Set after the parenting, because the pose is relative to the new parent.
    transform().setLocalPosition(localPosition);
    transform().setLocalEulerAngles(localEuler);
}

} // namespace game
