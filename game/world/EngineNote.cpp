/*
 * Copies the speed and the limit every frame, so a maxspeed changed while driving reaches the
 * sound too.
 */
#include "game/world/EngineNote.h"

namespace game {

ENGINE_REFLECT(EngineNote) {
    r.field("car", &EngineNote::car);
    r.field("sound", &EngineNote::sound);
}

void EngineNote::update() {
    if (car && sound) {
        sound->setSpeed(car->speed());
        sound->topSpeed = car->maxspeed;
    }
}

} // namespace game
