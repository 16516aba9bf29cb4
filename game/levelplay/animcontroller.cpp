#include "game/levelplay/animcontroller.h"


namespace game {

engine::Ref<animcontroller> animcontroller::instance;

ENGINE_REFLECT(animcontroller) {
    r.staticField("instance", &animcontroller::instance);
}

void animcontroller::awake() {
}

void animcontroller::onDestroy() {
}

void animcontroller::start() {
}

void animcontroller::fade() {
}

void animcontroller::camera2shift() {
}

void animcontroller::camera3shift() {
}

void animcontroller::cameraend() {
}

void animcontroller::skipanimation() {
}

} // namespace game
