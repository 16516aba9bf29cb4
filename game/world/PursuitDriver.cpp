#include "game/world/PursuitDriver.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"

namespace game {

ENGINE_REFLECT(PursuitDriver) {
    r.field("chaseSpeed", &PursuitDriver::chaseSpeed);
}

void PursuitDriver::fixedUpdate() {
    auto* driver = gameObject().getComponent<engine::AiDriver>();
    engine::CarController* player = engine::CarController::current();
    if (driver == nullptr || player == nullptr) {
        return;
    }
    if (driver->mode != engine::AiDriver::Mode::TargetObject ||
        driver->targetObject.get() != &player->gameObject()) {
        driver->cruiseSpeed = chaseSpeed;
        driver->stopAtTarget = false;
        driver->setTargetObject(&player->gameObject());
    }
}

} // namespace game
