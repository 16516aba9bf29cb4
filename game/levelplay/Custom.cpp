#include "game/levelplay/Custom.h"


namespace game {

engine::Ref<Custom> Custom::instance;

ENGINE_REFLECT(Custom) {
    r.staticField("instance", &Custom::instance);
}

void Custom::awake() {
}

void Custom::onDestroy() {
}

void Custom::start() {
}

void Custom::update() {
}

void Custom::Level_Completed() {
}

void Custom::Level_Failed() {
}

void Custom::continueif() {
}

void Custom::continuead() {
}

void Custom::continuefunc() {
}

void Custom::second11() {
}

void Custom::infinite_complete() {
}

void Custom::ohhyeah() {
}

void Custom::coinsoundd() {
}

void Custom::positionsoundd() {
}

void Custom::respawnner() {
}

void Custom::stuntmode1() {
}

void Custom::skipanimation() {
}

void Custom::delayStunt() {
}

void Custom::carkine() {
}

void Custom::thisfunc() {
}

void Custom::driftfail() {
}

void Custom::jump_to() {
}

void Custom::jumpto() {
}

void Custom::DoubleCash() {
}

void Custom::dbl_cash() {
}

void Custom::stering_controller() {
}

void Custom::tilt_controller() {
}

void Custom::arrow_controller() {
}

void Custom::rewardRespawnContinue() {
}

void Custom::PoliceRun() {
}

void Custom::SpawnPoliceCar() {
}

void Custom::StuntMode() {
}

void Custom::stuntPos() {
}

engine::Routine Custom::newfunction1() {
    co_return;
}

engine::Routine Custom::Death_Complete(float wait) {
    (void)wait;
    co_return;
}

engine::Routine Custom::Death_Delay(float wait) {
    (void)wait;
    co_return;
}

engine::Routine Custom::startgame() {
    co_return;
}

} // namespace game
