#include "game/world/GameTriggers.h"


namespace game {

engine::Ref<GameTriggers> GameTriggers::instance;

ENGINE_REFLECT(GameTriggers) {
    r.staticField("instance", &GameTriggers::instance);
}

void GameTriggers::awake() {
}

void GameTriggers::onDestroy() {
}

void GameTriggers::start() {
}

void GameTriggers::fixedUpdate() {
}

void GameTriggers::onTriggerEnter(engine::Collider& other) {
    (void)other;
}

void GameTriggers::onTriggerStay(engine::Collider& other) {
    (void)other;
}

void GameTriggers::onTriggerExit(engine::Collider& other) {
    (void)other;
}

void GameTriggers::onCollisionEnter(const engine::Collision& collision) {
    (void)collision;
}

void GameTriggers::respawner1() {
}

void GameTriggers::levelfailed() {
}

void GameTriggers::cameraanim() {
}

void GameTriggers::stopanim() {
}

void GameTriggers::rewardRespawn() {
}

engine::Routine GameTriggers::whattodo() {
    co_return;
}

engine::Routine GameTriggers::respawner() {
    co_return;
}

engine::Routine GameTriggers::thisfunc() {
    co_return;
}

} // namespace game
