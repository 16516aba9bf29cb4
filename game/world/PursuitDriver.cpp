/*
 * Keeps the car's AiDriver aimed at the current player car and maintains one shared list of
 * enabled pursuers. fixedUpdate gives the orders; onEnable and onDisable add and remove the
 * component, and onDuty exposes the list. A process-state reset empties it.
 */
#include "game/world/PursuitDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/vehicle/AiDriver.h"
#include "engine/vehicle/CarController.h"

namespace game {
namespace {

std::vector<engine::Ref<PursuitDriver>>& duty() {
    static std::vector<engine::Ref<PursuitDriver>> cars;
    return cars;
}

const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { duty().clear(); });
    return true;
}();

} // namespace

ENGINE_REFLECT(PursuitDriver) {
    r.field("chaseSpeed", &PursuitDriver::chaseSpeed);
}

void PursuitDriver::fixedUpdate() {
    auto* driver = gameObject().getComponent<engine::AiDriver>();
    engine::CarController* player = engine::CarController::current();
    if (driver == nullptr || player == nullptr) {
        return;
    }
    // Orders are given only when the mode or target differs, so a cruiseSpeed changed elsewhere
    // holds until the driver needs retargeting.
    if (driver->mode != engine::AiDriver::Mode::TargetObject ||
        driver->targetObject.get() != &player->gameObject()) {
        driver->cruiseSpeed = chaseSpeed;
        driver->stopAtTarget = false;
        driver->setTargetObject(&player->gameObject());
    }
}

void PursuitDriver::onEnable() {
    // Entries of destroyed cars are dropped here too, which keeps the list from growing with dead
    // references.
    std::erase_if(duty(), [](const engine::Ref<PursuitDriver>& p) { return !p; });
    duty().emplace_back(this);
}

void PursuitDriver::onDisable() {
    std::erase_if(duty(), [this](const engine::Ref<PursuitDriver>& p) { return !p || p.get() == this; });
}

const std::vector<engine::Ref<PursuitDriver>>& PursuitDriver::onDuty() {
    return duty();
}

} // namespace game
