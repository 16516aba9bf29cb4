#include "game/world/ScoreManager.h"


namespace game {

engine::Ref<ScoreManager> ScoreManager::instance;

ENGINE_REFLECT(ScoreManager) {
    r.staticField("instance", &ScoreManager::instance);
}

void ScoreManager::awake() {
}

void ScoreManager::onDestroy() {
}

void ScoreManager::update() {
}

void ScoreManager::wastescore() {
}

void ScoreManager::complete() {
}

void ScoreManager::fail() {
}

void ScoreManager::EndCounting() {
}

void ScoreManager::DropScore() {
}

void ScoreManager::IncreaseMultiplier() {
}

} // namespace game
