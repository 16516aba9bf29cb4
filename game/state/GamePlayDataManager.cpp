/*
 * Passes on the signal to redraw cash texts: updateCashOf() finds the scene's manager, whose
 * updateCash() raises a listener list shared by the whole process.
 */
#include "game/state/GamePlayDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

namespace game {
namespace {
// Initialising this constant is what registers the reset. The listener list outlives a scene, so a
// relaunch has to empty it.
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { GamePlayDataManager::onPurchaseCar().clear(); });
    return true;
}();
} // namespace

ENGINE_REFLECT(GamePlayDataManager) {
    r.field("cash", &GamePlayDataManager::cash);
    r.op("updateCash", &GamePlayDataManager::updateCash);
}

Notification<int>& GamePlayDataManager::onPurchaseCar() {
    static Notification<int> n;
    return n;
}

void GamePlayDataManager::updateCash() {
    if (!onPurchaseCar().empty()) {
        onPurchaseCar().raise(cash);
    }
}

void GamePlayDataManager::updateCashOf(const engine::World& world, const char* who) {
    if (auto* manager = world.findObjectOfType<GamePlayDataManager>(true)) {
        manager->updateCash();
        return;
    }
    engine::log().warn("{}: no GamePlayDataManager in the scene; the cash texts keep their value", who);
}

} // namespace game
