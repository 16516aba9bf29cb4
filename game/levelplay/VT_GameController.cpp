#include "game/levelplay/VT_GameController.h"


namespace game {

engine::Ref<VT_GameController> VT_GameController::instance;

ENGINE_REFLECT(VT_GameController) {
    r.staticField("instance", &VT_GameController::instance);
}

void VT_GameController::awake() {
}

void VT_GameController::onDestroy() {
}

void VT_GameController::start() {
}

void VT_GameController::levelCompleted() {
}

void VT_GameController::NextBtn() {
}

void VT_GameController::mainMenu() {
}

void VT_GameController::restart() {
}

void VT_GameController::gamePause() {
}

void VT_GameController::resume() {
}

void VT_GameController::doubleRewardBtn() {
}

void VT_GameController::doubleTheReward() {
}

void VT_GameController::GameTimer() {
}

void VT_GameController::SetPlayerPosition(const std::string& Player, engine::GameObject* Position) {
    (void)Player;
    (void)Position;
}

void VT_GameController::ActivePlayer() {
}

void VT_GameController::ActiveLevel() {
}

void VT_GameController::activeLevelObjective() {
}

void VT_GameController::checkLevelReward() {
}

engine::Routine VT_GameController::completeDialogue() {
    co_return;
}

engine::Routine VT_GameController::failedDialogue() {
    co_return;
}

} // namespace game
