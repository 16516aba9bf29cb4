#include "game/state/GamePlayDataManager.h"

#include "engine/core/World.h"

namespace game {
namespace {
const bool kResetRegistered = [] {
    engine::ProcessState::onReset([] { GamePlayDataManager::onPurchaseCar().clear(); });
    return true;
}();
} // namespace

Notification<int>& GamePlayDataManager::onPurchaseCar() {
    static Notification<int> n;
    return n;
}

int GamePlayDataManager::cash() {
    return 0;
}

void GamePlayDataManager::updateCash() {
    if (!onPurchaseCar().empty()) {
        onPurchaseCar().raise(cash());
    }
}

} // namespace game
