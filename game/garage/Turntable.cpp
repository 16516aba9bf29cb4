/*
 * Rotates the object about the world's up axis by speed times frame time, so a tilted object still
 * turns upright.
 */
#include "game/garage/Turntable.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REFLECT(Turntable) {
    r.field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::update() {
    transform().rotate(engine::kUp, degreesPerSecond * engine::Time::deltaTime(), engine::Space::World);
}

} // namespace game
